#include "navigation/Texte.h"

#include <QDir>

#include "core/ProgrammZustand.h"

QString herstelleradresse() {
    return QStringLiteral("Torvink Therapieprogramme\r\nAm Mühlbach 7\r\n72074 Tübingen");
}

QString speicherfehlerText(const ProgrammZustand& z) {
    return QStringLiteral(
               "Die Daten konnten nicht gespeichert werden.\r\n"
               "Bitte prüfen Sie, ob der Ordner\r\n%1\r\nvorhanden und beschreibbar ist.")
        .arg(QDir::toNativeSeparators(z.datenordner()));
}
