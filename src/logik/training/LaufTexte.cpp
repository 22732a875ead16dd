/*
 * Builds the texts a training run shows: German-notation numbers, a row's hit percentage and the
 * repeated-press warning.
 */
#include "logik/training/LaufTexte.h"

#include <QLocale>

QString zahlAlsText(double wert) {
    QLocale deutsch(QLocale::German, QLocale::Germany);
    deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
    return deutsch.toString(wert, 'g', 15);
}

QString zeilenProzentText(int treffer, int anzahlX) {
    if (anzahlX <= 0)
        return QStringLiteral("0%");
    // Integer division rounds down: 5 hits of 7 give 500 / 7 = 71, so "71%".
    return QString::number(treffer * 100 / anzahlX) + QStringLiteral("%");
}

QString tastenkontrollText() {
    return QStringLiteral("\r\n").repeated(9) +
           QStringLiteral("  Bitte nur einmal kurz drücken, sobald das Bild erscheint!\r\n");
}
