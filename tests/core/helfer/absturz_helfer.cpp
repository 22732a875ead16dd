// Saves runs of one person without end, as the save screen does, until it is killed:
//   absturz_helfer <program folder> <identifier>
// Writes "bereit" once it has started, then after each completed save the new number of runs,
// one line each, to stdout. Exits with 3 when the store is full, with 1 when a file fails.
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include "core/Datenablage.h"
#include "core/ProgrammZustand.h"
#include "tests/core/helfer/Absturzlauf.h"

namespace {

// Unbuffered, so that a line is in the pipe before the next save begins.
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
    z.personen.Personenkennung = QString::fromLocal8Bit(argv[2]);
    if (!melden("bereit"))
        return 1;
    while (true) {
        if (!ErgebnisseLaden(z))
            return 1;
        const int k = z.ergebnisse.AnzahlMessungen + 1;
        if (k > Ergebnisse::Kapazitaet)
            return 3;
        absturzlaufFuellen(z.ergebnisse, k);
        z.ergebnisse.AnzahlMessungen = static_cast<int16_t>(k);
        if (!ErgebnisseSpeichern(z))
            return 1;
        if (!melden(QByteArray::number(k)))
            return 1;
    }
}
