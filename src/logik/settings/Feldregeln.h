#pragma once

#include <QSize>
#include <QString>
#include <array>
#include <cstdint>

#include "core/ProgrammZustand.h"

// The eleven number boxes of the settings screen, each bound to one field of the settings record.
enum class Feld {
    AnzahlX,
    AnzahlY,
    AnzahlSeiten,
    PausenMax,
    PausenMin,
    PauseZwischenZeilen,
    Startwert,
    Tol,
    Soll,
    ErfolgBeginn,
    ErfolgEnde,
};

constexpr std::array<Feld, 11> alleFelder = {
    Feld::AnzahlX,      Feld::AnzahlY,    Feld::AnzahlSeiten,
    Feld::PausenMax,    Feld::PausenMin,  Feld::PauseZwischenZeilen,
    Feld::Startwert,    Feld::Tol,        Feld::Soll,
    Feld::ErfolgBeginn, Feld::ErfolgEnde,
};

// The text a box gets back when a check of its value fails ("7" for AnzahlX, ...).
QString standardtext(Feld f);

// The number a box's text spells. Only digits can be typed, but the program also shows what a
// damaged settings file holds, so a leading minus sign is read too.
struct Feldwert {
    enum class Art { Leer, Zahl, KeineZahl };
    Art art = Art::Leer;
    double wert = 0;  // exact for every whole number up to 2^53; beyond that only "very large"

    bool leer() const { return art == Art::Leer; }
    bool zahl() const { return art == Art::Zahl; }
};
Feldwert feldwertLesen(const QString& text);

// Whether a typed text may reach a number box: control characters (backspace, shortcuts) and
// digits do, every other printable character does not.
bool tastentextErlaubt(const QString& text);

// Whether a number fits the record field behind the box: 16-bit fields up to 32767,
// PauseZwischenZeilen up to 2147483647, the float fields up to the largest float.
bool passtInsFeld(Feld f, double wert);

// Record values as the boxes show them: plain decimal digits, floats without a decimal part.
QString alsText(double wert);

// Stimuli of a run, AnzahlX x AnzahlY x AnzahlSeiten, computed wide enough never to wrap.
int64_t anzahlDerReize(const Optionen& o);

// The rows that go with a number per row on a screen of W x H twips, so that the cells come out
// roughly square: 1 below four per row, else Int(H x 0.9 / W x AnzahlX).
int reihenZurReihenlaenge(int anzahlX, double W, double H);

// Width / height of the stimulus picture. The two stock pictures in the program's Bilder folder
// have fixed proportions (Orang.bmp 0.9, Herzchen.bmp 1) whatever their files measure; any other
// picture has its measured ones (1 when it has no size).
float bildverhaeltnisBestimmen(const QString& pfad, QSize groesse, const ProgrammZustand& z);

// The cell takes the picture's proportions (a wide picture makes it lower, a tall one narrower),
// and the margins become a ninth of the cell; all rounded halves to even.
void zellenformAnpassen(Optionen& o, float bildverhaeltnis);

// Change of the aimed success probability per stimulus, in percentage points.
double erfolgZuwachsBerechnen(const Optionen& o);

// The target time a run starts with: Startwert in mode adaptiv, Sollzeit in mode fix, and the
// proposal stored with the last run in mode adaptiv +.
double anfangsSollzeit(const Optionen& o, const Ergebnisse& e);
