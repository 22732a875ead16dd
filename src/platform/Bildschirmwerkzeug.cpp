/*
 * Helpers that place, size and style widgets in twips, the unit of the screen measure
 * Bildschirmmass, and set up the program's full-screen windows and font substitutions. Positions
 * and sizes go in as twips and become whole pixels through the measure's pixelX and pixelY. Widget
 * sizes come back as twips through twipsX and twipsY.
 */
#include "platform/Bildschirmwerkzeug.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "platform/Dienste.h"

int Bildschirmmass::pixelX(double twips) const {
    // Rounds to the nearest pixel: with 15 twips per pixel, 1440 twips give 96 pixels and 100
    // twips give 7 (6.67 rounded).
    return static_cast<int>(std::lround(twips / twipsProPixelX()));
}

int Bildschirmmass::pixelY(double twips) const {
    return static_cast<int>(std::lround(twips / twipsProPixelY()));
}

void setzeTwips(QWidget* w, const Bildschirmmass& m, double links, double oben, double breite,
                double hoehe) {
    // Each value is rounded on its own, so the right edge can differ by a pixel from rounding left
    // plus width.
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
    // Needed for the Window colour to be painted at all.
    w->setAutoFillBackground(true);
}

void alsVollbild(QWidget* fenster, const QString& titel, const QColor& hintergrund) {
    // A title bar with the caption but no system menu and no buttons: the screens are left only
    // through their own buttons.
    fenster->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    fenster->setWindowTitle(titel);
    hintergrundSetzen(fenster, hintergrund);
    // Without a window manager a full-screen window keeps its old size: give it the screen's
    // geometry first.
    if (QScreen* s = QGuiApplication::primaryScreen())
        fenster->setGeometry(s->geometry());
    fenster->setWindowState(Qt::WindowFullScreen);
}

QColor farbe3DHell() {
    return QColor(227, 227, 227);
}

void schriftersatzEinrichten() {
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QFont::insertSubstitution("Courier New", "Liberation Mono");
}
