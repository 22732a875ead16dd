#include "werkzeug/Textanpassung.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QStringList>
#include <algorithm>

namespace {

// One line without breaks, broken into pieces no wider than `breite`.
QStringList zeileBrechen(const QString& zeile, const QFontMetricsF& fm, qreal breite) {
    QStringList stuecke;
    QString rest = zeile;
    while (fm.horizontalAdvance(rest) > breite) {
        // The longest start that fits, at least one character so that the loop always ends.
        qsizetype passt = 1;
        while (passt < rest.size() && fm.horizontalAdvance(rest.left(passt + 1)) <= breite)
            ++passt;
        // Never between the two halves of a surrogate pair.
        if (passt < rest.size() && rest.at(passt).isLowSurrogate())
            passt += passt > 1 ? -1 : 1;
        // A single character wider than the line stays as it is.
        if (passt >= rest.size())
            break;
        const qsizetype blank = rest.left(passt + 1).lastIndexOf(u' ');
        if (blank > 0) {
            stuecke << rest.left(blank);
            rest = rest.mid(blank + 1);
        } else {
            stuecke << rest.left(passt);
            rest = rest.mid(passt);
        }
    }
    stuecke << rest;
    return stuecke;
}

}  // namespace

QString zeilenEinpassen(const QString& text, const QFont& schrift, int breitePx) {
    const QFontMetricsF fm(schrift);
    // New breaks take the form the text already has.
    const QString umbruch =
        text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList ergebnis;
    for (const QString& zeile : text.split(umbruch))
        ergebnis << zeileBrechen(zeile, fm, breitePx);
    return ergebnis.join(umbruch);
}

void beschriftungEinpassen(QLabel* l, const QString& text, int breitePx, int hoehePx) {
    l->setWordWrap(false);
    QFont f = l->font();
    for (;;) {
        l->setFont(f);
        l->setText(zeilenEinpassen(text, f, breitePx));
        l->adjustSize();
        if (l->height() <= hoehePx || f.pointSizeF() <= 6)
            break;
        f.setPointSizeF(std::max(6.0, f.pointSizeF() - 1));
    }
}

void schriftEinpassen(QLabel* l) {
    QFont f = l->font();
    while (l->heightForWidth(l->width()) > l->height() && f.pointSizeF() > 6) {
        f.setPointSizeF(std::max(6.0, f.pointSizeF() - 0.25));
        l->setFont(f);
    }
}
