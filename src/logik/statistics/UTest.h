#pragma once

#include <QString>
#include <cstdint>

#include "core/Ergebnisse.h"

// The Mann-Whitney U comparison of two stored runs, as the statistics screen's frame shows it.
struct UTestErgebnis {
    int Messung1 = 0;
    int Messung2 = 0;
    int N1 = 0;  // valid times of Messung1
    int N2 = 0;  // valid times of Messung2

    // Rank sums and U statistics are whole or half numbers; they are kept doubled, so exact.
    int64_t T1Halbe = 0;
    int64_t T2Halbe = 0;
    int64_t U1Halbe = 0;
    int64_t U2Halbe = 0;
    double T1() const { return static_cast<double>(T1Halbe) / 2; }
    double T2() const { return static_cast<double>(T2Halbe) / 2; }

    double Bindungskorrektur = 0;
    double S = 0;
    // z is undefined when S is 0: when a run has no values, or when every value of both runs is
    // the same. Both runs then show no difference at all (U1 equals its expectation), so z is
    // taken as 0 and zDefiniert is false.
    bool zDefiniert = false;
    int64_t ZWert = 0;  // z in ten-thousandths, rounded halves to even
    int BessereMessung = 0;

    // The texts of the frame's labels.
    QString lblN1;     // "N1 = 12"
    QString lblN2;     // "N2 = 10"
    QString lblT1;     // "T1 = 7,5"
    QString lblT2;     // "T2 = 7,5"
    QString lblU;      // U2: "1,5"
    QString lblZ;      // "z-Wert: "
    QString lblZWert;  // "-3,1809"
    QString lblInterpretationsergebnis;
};

// Compares run `messung1` with run `messung2` of the store: ranks from the longest time (rank 1),
// tied times sharing the mean of their ranks, rank sums with the ranks reversed, U, z with the tie
// correction, the better run and the decision at the 5 % level (|z| >= 1.96, at least 10 values
// in each run). Only times 1 to AnzahlGueltigerReaktionen of each run take part. A run number
// outside 1 to 1000 counts as a run without values; so does run 0.
UTestErgebnis UTestRechnen(const Ergebnisse& e, int messung1, int messung2);

// Half-units as the labels write them: "7" or "7,5".
QString halbeAlsText(int64_t halbe);

// z in ten-thousandths as the label writes it: decimal comma, up to four decimals without
// trailing zeros, a minus sign when negative, 0 as "0".
QString zWertAlsText(int64_t zehntausendstel);

// ---- The two run selection boxes of the comparison ----

// The message for a run number outside 1 to AnzahlMessungen.
QString messungsbereichMeldung(int anzahlMessungen);

// The run numbers the boxes show when the screen opens: the last but one and the last run (the
// last one twice when there is only one).
struct Anfangsauswahl {
    int messung1 = 0;
    int messung2 = 0;
};
Anfangsauswahl anfangsauswahl(int anzahlMessungen);

// Whether a typed character reaches a box: only the digits 0 to 9 and Backspace.
bool auswahlzeichenErlaubt(QChar zeichen);

// The run number a box's text spells: the value of a text of digits (surrounding blanks
// ignored), 0 for any other text, and a large number stays large (never wraps to a valid one).
int64_t auswahlwert(const QString& text);

// What the screen does with a box's text after an event.
struct Auswahlfolge {
    QString meldung;            // empty: no message
    bool textErsetzen = false;  // the box's text becomes `neuerText`
    QString neuerText;
    bool rechnen = false;       // compute the test (the box's number is auswahlwert of its text)
    bool fokusZurueck = false;  // the focus goes back into the box
};

// A key was released in a box holding `text`: nothing for an empty text; a number outside 1 to
// AnzahlMessungen gives the message and the box is set to AnzahlMessungen; then the test is
// computed for the box's (new) number.
Auswahlfolge nachTastendruck(const QString& text, int anzahlMessungen);

// A box lost the focus: an empty text or one that is no number above 0 ("0") gives the message, the
// box is set to AnzahlMessungen and gets the focus back; no computation.
Auswahlfolge nachFokusverlust(const QString& text, int anzahlMessungen);
