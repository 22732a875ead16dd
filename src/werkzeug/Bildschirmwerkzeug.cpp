/*
 * Helpers that build and lay out the program's screens. Geometry given in twips passes through a
 * Bildschirmmass's pixel rounding, and the right-hand button column takes its button size from the
 * program state. Other helpers set fonts, background colours and the full-screen setup, check
 * whether a button's caption fits, and give boxes accessible names.
 */
#include "werkzeug/Bildschirmwerkzeug.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <cmath>

#include "core/ProgrammZustand.h"
#include "dienste/Dienste.h"
#include "werkzeug/Fensterfokus.h"

QLabel* neueBeschriftung(QWidget* eltern, const char* name, const QString& text) {
    auto* l = new QLabel(text, eltern);
    l->setObjectName(QString::fromUtf8(name));
    // Plain text, so a caption holding '<' is never taken for rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton* neuerKnopf(QWidget* eltern, const char* name, const QString& text) {
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(QString::fromUtf8(name));
    return k;
}

QString zeilenumbrueche(QString text) {
    // Only CR LF pairs become LF; a lone CR stays as it is.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString dokumentenordner() {
    const QString ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the platform names no documents folder or that folder
    // does not exist.
    return !ordner.isEmpty() && QDir(ordner).exists() ? ordner : QDir::homePath();
}

void setzeTwips(QWidget* w, const Bildschirmmass& m, double links, double oben, double breite,
                double hoehe) {
    w->setGeometry(m.pixelX(links), m.pixelY(oben), m.pixelX(breite), m.pixelY(hoehe));
}

void verschiebeTwips(QWidget* w, const Bildschirmmass& m, double links, double oben) {
    w->move(m.pixelX(links), m.pixelY(oben));
}

double breiteTwips(const QWidget* w, const Bildschirmmass& m) {
    return m.twipsX(w->width());
}

double hoeheTwips(const QWidget* w, const Bildschirmmass& m) {
    return m.twipsY(w->height());
}

QFont schrift(const QString& name, double punkte, bool fett, bool kursiv) {
    QFont f(name);
    f.setPointSizeF(punkte);
    f.setBold(fett);
    f.setItalic(kursiv);
    return f;
}

void hintergrundSetzen(QWidget* w, const QColor& farbe) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, farbe);
    p.setColor(QPalette::Button, farbe);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void alsVollbild(QWidget* fenster, const QString& titel, const QColor& hintergrund,
                 Taskleiste taskleiste) {
    // A normal window (window managers make only those full-screen) with a caption but no system
    // menu and no buttons: the screens are left only through their own buttons. Full-screen, the
    // window manager draws no decoration and does not let it be moved.
    fenster->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    fenster->setWindowTitle(titel);
    hintergrundSetzen(fenster, hintergrund);
    // Without a window manager a full-screen window keeps its old size: give it the screen's
    // geometry first.
    if (QScreen* s = QGuiApplication::primaryScreen())
        fenster->setGeometry(s->geometry());
    fenster->setWindowState(Qt::WindowFullScreen);
    // Any value other than ohne leaves the window as it is here.
    if (taskleiste == Taskleiste::ohne)
        ausDerTaskleiste(fenster);
}

void knopfspalteAnordnen(const Bildschirmmass& m, const ProgrammZustand& z,
                         std::initializer_list<Spaltenknopf> knoepfe) {
    const double W = m.breiteTwips();
    const double H = m.hoeheTwips();
    // The last button's top at 90 % of the height, each one before it 8 % higher.
    double oben = 0.9 - 0.08 * (static_cast<double>(knoepfe.size()) - 1);
    for (const Spaltenknopf& k : knoepfe) {
        // The left edge sits at 90 % of the screen width. The step between tops is fixed and does
        // not grow with a button's height factor k.hoehe.
        setzeTwips(k.knopf, m, 0.9 * W, oben * H, z.KnopfBreite, k.hoehe * z.KnopfHoehe);
        oben += 0.08;
    }
}

bool beschriftungPasst(const QAbstractButton* knopf) {
    QStyleOptionButton opt;
    opt.initFrom(knopf);
    opt.text = knopf->text();
    // The style's text area differs by kind: for check and radio boxes it leaves out the
    // indicator.
    QStyle::SubElement raum = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(knopf))
        raum = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(knopf))
        raum = QStyle::SE_RadioButtonContents;
    const QRect platz = knopf->style()->subElementRect(raum, &opt, knopf);
    // TextShowMnemonic measures the caption as shown, with '&' markers turned into underlines
    // rather than counted as characters.
    const QSize noetig = knopf->fontMetrics().size(Qt::TextShowMnemonic, knopf->text());
    return noetig.width() <= platz.width() && noetig.height() <= platz.height();
}

void zugaenglichBenennen(QWidget* box, const QString& name) {
    box->setAccessibleName(name);
    QWidget* eltern = box->parentWidget();
    if (!eltern)
        return;
    // Only direct children are searched, so a buddy label further down the tree is not seen and a
    // second label is made.
    const QList<QLabel*> beschriftungen = eltern->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (const QLabel* l : beschriftungen)
        if (l->buddy() == box)
            return;
    auto* l = new QLabel(name, eltern);
    l->setObjectName(box->objectName() + QStringLiteral("_Name"));
    l->setTextFormat(Qt::PlainText);
    l->setBuddy(box);
    // Hidden, so the screen's look is unchanged while the box still has a label naming it.
    l->hide();
}

void schriftersatzEinrichten() {
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}
