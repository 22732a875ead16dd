/*
 * Holds one description row per settings box, including its record field, default text, limits,
 * messages and visibility, and answers every per-box question by looking that row up by the box's
 * enum value. A variant of member pointers lets one set of functions read, write, range-check and
 * format whichever int16_t, int32_t or float field a box is bound to. Box text is parsed into an
 * empty, numeric or non-numeric value before it is checked against the field's limits. The file
 * also holds the derived values a run needs: the stimulus count, the rows per row length, the
 * picture ratio and cell shape, the success increment and the starting target time.
 */
#include "logik/settings/Feldregeln.h"

#include <algorithm>
#include <cfloat>
#include <type_traits>

#include "core/Dateinamen.h"
#include "core/Rundung.h"

namespace {

const QString bitteZahl1bis30 = QStringLiteral("Bitte geben Sie eine Zahl zwischen 1 und 30 ein.");
const QString bitteZahl1bis20 = QStringLiteral("Bitte geben Sie eine Zahl zwischen 1 und 20 ein.");
const QString bitteZahl = QStringLiteral("Bitte geben Sie eine Zahl ein.");
// For the fields without an upper limit of their own, a number too large for the field.
const QString zahlZuGross =
    QStringLiteral("Diese Zahl ist zu groß. Bitte geben Sie höchstens 32767 ein.");

// The limits of the int16_t record fields and the lowest int32_t value, kept as doubles so that
// they compare directly with parsed box values.
constexpr double kurzMin = -32768.0;
constexpr double kurzMax = 32767.0;
constexpr double langMin = -2147483648.0;

// Rows in the order of Feld.
const std::array<Feldbeschreibung, alleFelder.size()> beschreibungen = {{
    {Feld::AnzahlX, "txtAnzahlX", &Optionen::AnzahlX, QString::number(Vorgabe::AnzahlX), 1, 30,
     bitteZahl1bis30, std::nullopt, bitteZahl1bis30, Sichtbarkeit::Immer, nullptr, nullptr},
    {Feld::AnzahlY, "txtAnzahlY", &Optionen::AnzahlY, QString::number(Vorgabe::AnzahlY), 1, 20,
     bitteZahl1bis20, std::nullopt, bitteZahl1bis20, Sichtbarkeit::Immer, nullptr, nullptr},
    {Feld::Startwert, "txtStartwert", &Optionen::Startwert, QString::number(Vorgabe::Sollzeit),
     -FLT_MAX, 60000,
     QStringLiteral("Der Wert für die maximale Darbietungszeit des ersten Reizes darf 60000 nicht "
                    "überschreiten (= 60 Sekunden)."),
     std::nullopt,
     QStringLiteral("Bitte geben Sie einen Wert für die maximale Darbietungszeit "
                    "des ersten Reizes an."),
     Sichtbarkeit::NurAdaptiv, "txtStartwertMask", "Startwert"},
    {Feld::PausenMax, "txtPausenMax", &Optionen::PauseMax, QString::number(Vorgabe::PauseMax),
     -FLT_MAX, 60000,
     QStringLiteral("Der Wert für die maximale Pausendauer darf 60000 nicht überschreiten "
                    "(= 60 Sekunden)."),
     std::nullopt,
     QStringLiteral("Bitte geben Sie einen Wert für die maximale Pausendauer "
                    "zwischen den Reizdarbietungen an."),
     Sichtbarkeit::Immer, nullptr, nullptr},
    {Feld::PausenMin, "txtPausenMin", &Optionen::PauseMin, QString::number(Vorgabe::PauseMin),
     -FLT_MAX, 60000,
     QStringLiteral("Der Wert für die minimale Pausendauer darf 60000 nicht überschreiten "
                    "(= 60 Sekunden)."),
     std::nullopt,
     QStringLiteral("Bitte geben Sie einen Wert für die minimale Pausendauer "
                    "zwischen den Reizdarbietungen an."),
     Sichtbarkeit::Immer, nullptr, nullptr},
    {Feld::Tol, "txtTol", &Optionen::Toleranz, QString::number(Vorgabe::Toleranz), kurzMin, kurzMax,
     zahlZuGross, std::nullopt,
     QStringLiteral("Bitte geben Sie einen Wert für die unterste Schranke "
                    "akzeptierter Reaktionszeiten an!"),
     Sichtbarkeit::Immer, nullptr, nullptr},
    // No upper limit of its own: the 900 stimuli are checked on leaving the box.
    {Feld::AnzahlSeiten, "txtAnzahlSeiten", &Optionen::AnzahlSeiten,
     QString::number(Vorgabe::AnzahlSeiten), 1, kurzMax, bitteZahl, std::nullopt, bitteZahl,
     Sichtbarkeit::Immer, nullptr, nullptr},
    {Feld::ErfolgBeginn, "txtErfolgBeginn", &Optionen::ErfolgBeginn,
     QString::number(Vorgabe::ErfolgBeginn), kurzMin, 99,
     QStringLiteral("Prozentangaben für Erfolgswahrscheinlichkeiten bitte innerhalb der Grenzen "
                    "10 bis 99."),
     10,
     QStringLiteral("Bitte geben Sie einen Prozentwert als "
                    "Erfolgswahrscheinlichkeit zu Beginn der Übung an."),
     Sichtbarkeit::NurAdaptiv, "txtErfolgBeginnMask", "Erfolgswahrscheinlichkeit zu Beginn"},
    {Feld::ErfolgEnde, "txtErfolgEnde", &Optionen::ErfolgEnde, QString::number(Vorgabe::ErfolgEnde),
     kurzMin, 100,
     QStringLiteral("Prozentangaben für Erfolgswahrscheinlichkeiten bitte innerhalb der Grenzen "
                    "10 bis 100."),
     10,
     QStringLiteral("Bitte geben Sie einen Prozentwert als "
                    "Erfolgswahrscheinlichkeit gegen Ende der Übung an."),
     Sichtbarkeit::NurAdaptiv, "txtErfolgEndeMask", "Erfolgswahrscheinlichkeit zu Ende"},
    {Feld::PauseZwischenZeilen, "txtPauseZwischenZeilen", &Optionen::PauseZwischenZeilen,
     QString::number(Vorgabe::PauseZwischenZeilen), langMin, 10000,
     QStringLiteral("Der Wert für die Pausendauer zwischen den Zeilen darf 10000 nicht "
                    "überschreiten (= 10 Sekunden)."),
     std::nullopt,
     QStringLiteral("Bitte geben Sie einen Wert für die zusätzliche Pausendauer "
                    "beim Zeilenwechsel an."),
     Sichtbarkeit::Immer, nullptr, nullptr},
    {Feld::Soll, "txtSoll", &Optionen::Sollzeit, QString::number(Vorgabe::Sollzeit), kurzMin,
     kurzMax, zahlZuGross, std::nullopt, QStringLiteral("Bitte geben Sie einen Sollwert an."),
     Sichtbarkeit::NurFix, "txtSollMask", "Sollzeit fix"},
}};

}  // namespace

// Indexes by the enum's numeric value, so the rows of beschreibungen must stay in Feld order; a
// row out of place would describe a different box.
const Feldbeschreibung& beschreibung(Feld f) {
    return beschreibungen[static_cast<size_t>(f)];
}

// The trailing return true is reached only for a Sichtbarkeit value outside the three cases.
bool imModusSichtbar(Feld f, int16_t modus) {
    switch (beschreibung(f).sichtbarkeit) {
        case Sichtbarkeit::Immer:
            return true;
        case Sichtbarkeit::NurFix:
            return modus == ModusFix;
        case Sichtbarkeit::NurAdaptiv:
            return modus == ModusAdaptiv;
    }
    return true;
}

// std::visit instantiates the lambda for whichever member-pointer type the row holds; int16_t,
// int32_t and float values all convert to double without loss.
double wertImDatensatz(const Optionen& o, Feld f) {
    return std::visit([&o](auto feld) { return static_cast<double>(o.*feld); },
                      beschreibung(f).datensatz);
}

void inDatensatzSchreiben(Optionen& o, Feld f, double wert) {
    std::visit(
        [&o, wert](auto feld) {
            using Typ = std::remove_reference_t<decltype(o.*feld)>;
            // Integer fields truncate toward zero, so 12.9 becomes 12; the value must already be
            // within the field's range, as checked by passtInsFeld, because an out-of-range
            // double-to-integer conversion is undefined.
            o.*feld = static_cast<Typ>(wert);
        },
        beschreibung(f).datensatz);
}

QString datensatzText(const Optionen& o, Feld f) {
    // Float fields are formatted through alsText so that they show no decimal part (350.0f gives
    // "350"); the integer fields go through qint64.
    if (const auto* gleitend = std::get_if<float Optionen::*>(&beschreibung(f).datensatz))
        return alsText(o.*(*gleitend));
    return QString::number(static_cast<qint64>(wertImDatensatz(o, f)));
}

QString standardtext(Feld f) {
    return beschreibung(f).vorgabe;
}

QString zahlZuGrossText() {
    return zahlZuGross;
}

// Accepts only an optional leading minus followed by ASCII digits, with no plus sign, spaces or
// separators. Empty text gives Leer, and a lone "-" or any other character gives KeineZahl. For
// "-42", pos starts at 1, wert becomes 4 and then 42, and the result is Zahl -42.
Feldwert feldwertLesen(const QString& text) {
    if (text.isEmpty())
        return {};
    qsizetype pos = 0;
    const bool negativ = text.front() == QLatin1Char('-');
    if (negativ)
        pos = 1;
    if (pos == text.size())
        return {Feldwert::Art::KeineZahl, 0};
    double wert = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {Feldwert::Art::KeineZahl, 0};
        wert = wert * 10 + (c.unicode() - '0');
    }
    return {Feldwert::Art::Zahl, negativ ? -wert : wert};
}

// Control characters are not printable and so pass, as do digits; empty text passes too.
bool tastentextErlaubt(const QString& text) {
    for (const QChar c : text) {
        const bool ziffer = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!ziffer && c.isPrint())
            return false;
    }
    return true;
}

// The type of the bound field picks the range, with int16_t taken when the other two do not match.
// For example, 40000 fails for Tol, which is int16_t, but passes for PauseZwischenZeilen, which is
// int32_t.
bool passtInsFeld(Feld f, double wert) {
    const Datensatzfeld& feld = beschreibung(f).datensatz;
    if (std::holds_alternative<float Optionen::*>(feld))
        return wert >= -FLT_MAX && wert <= FLT_MAX;
    if (std::holds_alternative<int32_t Optionen::*>(feld))
        return wert >= langMin && wert <= 2147483647.0;
    return wert >= kurzMin && wert <= kurzMax;
}

// Fixed notation with zero decimals, so 1500.0 gives "1500" rather than exponent notation.
QString alsText(double wert) {
    return QString::number(wert, 'f', 0);
}

// Each factor is widened before multiplying. For example, 7 x 5 x 10 gives 350, which the leave
// rule compares with 900.
int64_t anzahlDerReize(const Optionen& o) {
    return int64_t{o.AnzahlX} * int64_t{o.AnzahlY} * int64_t{o.AnzahlSeiten};
}

// For anzahlX = 8 on a 19200 x 14400 screen, 14400 x 0.9 / 19200 x 8 = 5.4 goes to intAbrunden. A
// count below 4 always yields one row.
int reihenZurReihenlaenge(int anzahlX, double W, double H) {
    if (anzahlX < 4)
        return 1;
    return static_cast<int>(intAbrunden(H * 0.9 / W * anzahlX));
}

// The ratio stays 1 when either side of the measured size is zero or negative. The two stock
// pictures are recognised by comparing the full path, and their fixed ratios override whatever was
// measured.
float bildverhaeltnisBestimmen(const QString& pfad, QSize groesse, const ProgrammZustand& z) {
    float verhaeltnis = 1.0f;
    if (groesse.width() > 0 && groesse.height() > 0)
        verhaeltnis = static_cast<float>(groesse.width()) / static_cast<float>(groesse.height());
    if (pfad == z.bilddatei(Dateinamen::Orang))
        verhaeltnis = 0.9f;
    if (pfad == z.bilddatei(Dateinamen::Herzchen))
        verhaeltnis = 1.0f;
    return verhaeltnis;
}

void zellenformAnpassen(Optionen& o, float bildverhaeltnis) {
    // A wide picture (ratio >= 1) shrinks the height, and a tall one shrinks the width. For
    // example, a height of 90 with a ratio of 1.5 gives 60.
    if (bildverhaeltnis >= 1.0f)
        o.ZellenHoehe = alsInt16(rundenGerade(o.ZellenHoehe / double{bildverhaeltnis}));
    else
        o.ZellenBreite = alsInt16(rundenGerade(o.ZellenBreite * double{bildverhaeltnis}));
    // The margins are derived after the cell change so that they follow the new size; a cell width
    // of 90 gives 10.
    o.RandBreite = alsInt16(rundenGerade(o.ZellenBreite / 9.0));
    o.RandHoehe = alsInt16(rundenGerade(o.ZellenHoehe / 9.0));
}

// For example, a start of 50, an end of 80 and 300 stimuli give 0.1 percentage points per
// stimulus; a falling end value gives a negative increment.
double erfolgZuwachsBerechnen(const Optionen& o) {
    const int64_t reize = anzahlDerReize(o);
    if (reize == 0)
        return 0;  // the change rules never let a count be 0; no division by it
    return (static_cast<double>(o.ErfolgEnde) - o.ErfolgBeginn) / static_cast<double>(reize);
}

// Plain adaptiv, and any mode other than fix or adaptiv +, starts from Startwert.
double anfangsSollzeit(const Optionen& o, const Ergebnisse& e) {
    double sollzeit = o.Startwert;
    if (o.SollzeitModus == ModusFix)
        sollzeit = o.Sollzeit;
    if (o.SollzeitModus == ModusAdaptivPlus) {
        // AnzahlMessungen is clamped into 0..Kapazitaet, so a negative count reads slot 0 and an
        // oversized one reads slot Kapazitaet.
        const int letzter = std::clamp<int>(e.AnzahlMessungen, 0, Ergebnisse::Kapazitaet);
        sollzeit = e.NaechsteSollzeit[static_cast<size_t>(letzter)];
    }
    return sollzeit;
}
