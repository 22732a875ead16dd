// Deletes one person as "Ja" on the delete screen does, and waits to be killed:
//   loesch_helfer <program folder> <identifier>
// Writes "bereit" right before the deletion and "fertig" (or the message) after it, one line
// each, to stdout; then waits, so that a kill after the deletion is a kill too.
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include "core/Datenablage.h"
#include "core/ProgrammZustand.h"
#include "logik/navigation/PersonLoeschen.h"

namespace {

// Unbuffered, so that the line is in the pipe before the deletion begins.
bool melden(const QByteArray& zeile) {
    const QByteArray mitEnde = zeile + '\n';
    return ::write(STDOUT_FILENO, mitEnde.constData(), static_cast<size_t>(mitEnde.size())) ==
           mitEnde.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    ProgrammZustand z(QString::fromLocal8Bit(argv[1]));
    if (!PersonenzahlLaden(z) || !PersonenlisteLaden(z))
        return 1;
    z.personen.Personenkennung = QString::fromLocal8Bit(argv[2]);
    if (!melden("bereit"))
        return 1;
    const QString meldung = personLoeschen(z);
    if (!melden(meldung.isEmpty() ? QByteArray("fertig") : meldung.toUtf8()))
        return 1;
    for (;;)
        ::pause();
}
