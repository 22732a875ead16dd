/*
 * Builds user messages shared by the navigation screens: a fixed address block and the texts shown
 * when the person list or one person's files cannot be read, each naming the data folder with
 * native separators.
 */
#include "navigation/Texte.h"

#include <QDir>

#include "core/ProgrammZustand.h"

QString herstelleradresse() {
    return QStringLiteral("Torvink Therapieprogramme\r\nAm Mühlbach 7\r\n72074 Tübingen");
}

QString personenlisteUnlesbarText(const ProgrammZustand& z) {
    return QStringLiteral(
               "Die Personenliste konnte nicht gelesen werden.\r\n"
               "Bitte prüfen Sie die Dateien init.dat und list.dat im Ordner\r\n%1\r\n"
               "(Zugriffsrechte, Datenträger).\r\n"
               "Bis sie wieder gelesen werden kann, werden keine Personen angezeigt, angelegt oder "
               "gelöscht, und die Liste wird nicht überschrieben.")
        .arg(QDir::toNativeSeparators(z.datenordner()));
}

QString personendatenUnlesbarText(const ProgrammZustand& z) {
    const QString& kennung = z.personen.Personenkennung;
    // %1 appears twice in the template; QString::arg replaces every occurrence of the
    // lowest-numbered marker, so the identifier fills both the sentence and the two file names.
    return QStringLiteral(
               "Die Daten von %1 konnten nicht gelesen werden.\r\n"
               "Bitte prüfen Sie die Dateien %1_Opt.dat und %1_Stats.dat im Ordner\r\n%2\r\n"
               "(Zugriffsrechte, Datenträger).\r\n"
               "Damit nichts verloren geht, werden sie nicht überschrieben.")
        .arg(kennung, QDir::toNativeSeparators(z.datenordner()));
}
