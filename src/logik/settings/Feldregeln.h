#pragma once

#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <variant>

#include "core/ProgrammZustand.h"

// The eleven number boxes of the settings screen, each bound to one field of the settings record,
// in the order the screen fills them (a change of AnzahlX derives AnzahlY).
enum class Feld {
    AnzahlX,
    AnzahlY,
    Startwert,
    PausenMax,
    PausenMin,
    Tol,
    AnzahlSeiten,
    ErfolgBeginn,
    ErfolgEnde,
    PauseZwischenZeilen,
    Soll,
};

constexpr std::array<Feld, 11> alleFelder = {
    Feld::AnzahlX,      Feld::AnzahlY,
    Feld::Startwert,    Feld::PausenMax,
    Feld::PausenMin,    Feld::Tol,
    Feld::AnzahlSeiten, Feld::ErfolgBeginn,
    Feld::ErfolgEnde,   Feld::PauseZwischenZeilen,
    Feld::Soll,
};

// The field of the settings record behind a box.
using Datensatzfeld = std::variant<int16_t Optionen::*, int32_t Optionen::*, float Optionen::*>;

// The target-time modes in which a box is in view; in the others a disabled "***" box stands in
// its place.
enum class Sichtbarkeit { Immer, NurFix, NurAdaptiv };

// Everything about one number box, one row per box; the rules and the screen both read it.
struct Feldbeschreibung {
    Feld feld;
    const char* name;  // the box's objectName
    Datensatzfeld datensatz;
    QString vorgabe;  // the text the box gets back when a check of its value fails
    // A typed value below `untergrenze` or above `obergrenze` is refused with `grenzmeldung`
    // (AnzahlX, Tol and Soll apply them in rules of their own, see Optionsregeln).
    double untergrenze;
    double obergrenze;
    QString grenzmeldung;
    // Checked only when the focus leaves the box, so that "5" may become "50" (with obergrenze
    // and grenzmeldung); none for most boxes.
    std::optional<double> untergrenzeBeimVerlassen;
    QString leermeldung;  // the focus left the box empty
    Sichtbarkeit sichtbarkeit;
    // The stand-in's objectName and what screen readers call it, where the box is not always in
    // view.
    const char* maske;
    const char* maskenzweck;
};

// The row of a box.
const Feldbeschreibung& beschreibung(Feld f);

// Whether the box is in view in the target-time mode `modus` (SollzeitModi).
bool imModusSichtbar(Feld f, int16_t modus);

// The record field's value, and a value put into it (converted to the field's type).
double wertImDatensatz(const Optionen& o, Feld f);
void inDatensatzSchreiben(Optionen& o, Feld f, double wert);
// The record field's value as the box shows it.
QString datensatzText(const Optionen& o, Feld f);

// The text a box gets back when a check of its value fails ("7" for AnzahlX, ...).
QString standardtext(Feld f);

// The message for a number too large for the record field of a box without a limit of its own.
QString zahlZuGrossText();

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
