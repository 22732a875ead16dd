/*
 * Builds the German message texts the navigation screens share. Those about unreadable files
 * insert lesefehlerText of the failure, and personendatenUnlesbarText chooses its closing sentence
 * by whether the failure concerns the database.
 */
#include "logik/navigation/Texte.h"

#include <QDir>

#include "core/ProgrammZustand.h"

QString herstelleradresse() {
    return QStringLiteral("Torvink Therapieprogramme\r\nAm Mühlbach 7\r\n72074 Tübingen");
}

// The file and cause come from z.personenlisteFehler, so the text describes the failure of the
// most recent list load.
QString personenlisteUnlesbarText(const ProgrammZustand& z) {
    return QStringLiteral(
               "Die Personenliste konnte nicht gelesen werden.\r\n%1\r\n"
               "Bis sie wieder gelesen werden kann, werden keine Personen angezeigt, angelegt oder "
               "gelöscht, und die Liste wird nicht überschrieben.")
        .arg(lesefehlerText(z.personenlisteFehler));
}

QString personenlisteWiederLesbarText() {
    return QStringLiteral(
        "Die Personenliste kann wieder gelesen werden; die Personen werden jetzt angezeigt.\r\n"
        "Bitte prüfen Sie die gewählte Person und wählen Sie die Aktion noch einmal.");
}

// The identifier fills both %1 places, in the first sentence and in the one saying nothing was
// changed.
QString nichtMehrGelistetText(const QString& kennung) {
    return QStringLiteral(
               "%1 steht nicht mehr in der Personenliste: Der Datensatz wurde inzwischen "
               "gelöscht, wohl an einem anderen Trainingscomputer. Für %1 wurde hier nichts "
               "verändert.\r\nBitte wählen Sie eine Person aus der Liste oder geben Sie eine "
               "neue Kennung ein.")
        .arg(kennung);
}

// The person named is z.personen.Personenkennung, so this must be called while the person whose
// data failed is still current.
QString personendatenUnlesbarText(const ProgrammZustand& z, const Dateiergebnis& fehler) {
    // A database failure promises nothing changed there; a file failure promises that file is not
    // written over.
    const QString schutz =
        betrifftDatenbank(fehler)
            ? QStringLiteral(
                  "In der Datenbank ist nichts verändert worden; bitte versuchen Sie "
                  "es erneut, sobald sie wieder erreichbar ist.")
            : QStringLiteral("Damit nichts verloren geht, wird diese Datei nicht überschrieben.");
    return QStringLiteral("Die Daten von %1 konnten nicht gelesen werden.\r\n%2\r\n%3")
        .arg(z.personen.Personenkennung, lesefehlerText(fehler), schutz);
}

QString ungueltigerListeneintragText(const QString& kennung) {
    return QStringLiteral(
               "Die Personenliste enthält die Kennung „%1“, die nicht Teil eines Dateinamens sein "
               "kann. Zu ihr werden keine Daten gelesen oder gespeichert.\r\n"
               "Mit „Datensatz löschen“ können Sie sie aus der Liste entfernen.")
        .arg(kennung);
}
