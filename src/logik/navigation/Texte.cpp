#include "logik/navigation/Texte.h"

#include <QDir>

#include "core/ProgrammZustand.h"

QString herstelleradresse() {
    return QStringLiteral("Torvink Therapieprogramme\r\nAm Mühlbach 7\r\n72074 Tübingen");
}

QString personenlisteUnlesbarText(const ProgrammZustand& z) {
    return QStringLiteral(
               "Die Personenliste konnte nicht gelesen werden.\r\n%1\r\n"
               "Bis sie wieder gelesen werden kann, werden keine Personen angezeigt, angelegt oder "
               "gelöscht, und die Liste wird nicht überschrieben.")
        .arg(lesefehlerText(z.personenlisteFehler));
}

QString personendatenUnlesbarText(const ProgrammZustand& z, const Dateiergebnis& fehler) {
    return QStringLiteral(
               "Die Daten von %1 konnten nicht gelesen werden.\r\n%2\r\n"
               "Damit nichts verloren geht, wird diese Datei nicht überschrieben.")
        .arg(z.personen.Personenkennung, lesefehlerText(fehler));
}

QString ungueltigerListeneintragText(const QString& kennung) {
    return QStringLiteral(
               "Die Personenliste enthält die Kennung „%1“, die nicht Teil eines Dateinamens sein "
               "kann. Zu ihr werden keine Daten gelesen oder gespeichert.\r\n"
               "Mit „Datensatz löschen“ können Sie sie aus der Liste entfernen.")
        .arg(kennung);
}
