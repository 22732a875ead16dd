#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <initializer_list>

class QAbstractButton;
class QLabel;
class QPushButton;
class QWidget;
class Bildschirmmass;
struct ProgrammZustand;

// Small helpers every screen uses to follow the program's look and its twips layout.

// A label named `name` (its objectName). Its text is always shown as written, never as markup:
// a person's identifier such as "<b>Anna</b>" appears with its angle brackets.
QLabel* neueBeschriftung(QWidget* eltern, const char* name, const QString& text = {});

// A push button named `name`.
QPushButton* neuerKnopf(QWidget* eltern, const char* name, const QString& text);

// A text written with Windows line breaks (CR LF) as a label shows it: a label breaks at LF only.
QString zeilenumbrueche(QString text);

// Where the dialogs for a PDF file or an export start: the documents folder, or the home folder
// where there is none.
QString dokumentenordner();

// Places a widget at a rectangle given in twips (relative to its parent).
void setzeTwips(QWidget* w, const Bildschirmmass& m, double links, double oben, double breite,
                double hoehe);
void verschiebeTwips(QWidget* w, const Bildschirmmass& m, double links, double oben);

// Size of a widget in twips.
double breiteTwips(const QWidget* w, const Bildschirmmass& m);
double hoeheTwips(const QWidget* w, const Bildschirmmass& m);

// A font by its Windows name (mapped to Liberation fonts), size in points.
QFont schrift(const QString& name, double punkte, bool fett = false, bool kursiv = false);

// Sets the background colour of a widget (and, for buttons, their face).
void hintergrundSetzen(QWidget* w, const QColor& farbe);

// Makes `fenster` a top-level window filling the primary screen with the given caption (the
// window title) and background: full-screen without decoration, without system menu or
// minimise/maximise/close functions, not movable; `Taskleiste::ohne` keeps it out of the task bar.
enum class Taskleiste { mit, ohne };
void alsVollbild(QWidget* fenster, const QString& titel, const QColor& hintergrund,
                 Taskleiste taskleiste = Taskleiste::mit);

// The column of buttons at the bottom right of a screen, in order from top to bottom: left
// edges at 90 % of the width, the last button's top at 90 % of the height and each one before it
// 8 % higher; KnopfBreite wide and `hoehe` times KnopfHoehe high.
struct Spaltenknopf {
    QWidget* knopf;
    double hoehe = 1.0;
};
void knopfspalteAnordnen(const Bildschirmmass& m, const ProgrammZustand& z,
                         std::initializer_list<Spaltenknopf> knoepfe);

// Whether a button's caption fits inside its frame (or beside its check box) at its size.
bool beschriftungPasst(const QAbstractButton* knopf);

// Names a box for screen readers. Under Linux (AT-SPI) a combo box is announced by its value and
// by the label whose buddy it is ("labelled by"), not by its accessible name: a box that has no
// such label beside it gets one that is not shown. The accessible name is set as well.
void zugaenglichBenennen(QWidget* box, const QString& name);

// Installs the font substitutions for the Windows font names (once, at program start).
void schriftersatzEinrichten();
