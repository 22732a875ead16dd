#pragma once

#include <QDateTime>
#include <QStringList>

#include "core/ProgrammZustand.h"

// Appending a finished run to the results store of the current person.
struct Anhaengeergebnis {
    bool angehaengt = false;  // false: nothing changed (store full, or too few valid times)
    QStringList meldungen;    // the messages to show, in order (refusal, next target time)
};

// A stored run needs at least this many valid reaction times.
constexpr int MindestzahlGueltigerReaktionen = 4;

// Computes the run's statistics from the run state and appends it as run AnzahlMessungen + 1:
// date and time from `jetzt`, median, mean, standard deviation, omissions (with `zelle`, the
// cell whose turn it was when the run ended), error feedbacks, the single times and the next
// target time with its rules. The caller has loaded the store before and saves it afterwards.
//
// Refused, with the store untouched and the reason as the one message: a store that already
// holds its 1000 runs, and a run with fewer than 4 valid times (the save screen checks that
// first; the check here keeps every stored run fit for its statistics).
Anhaengeergebnis laufAnhaengen(ProgrammZustand& z, int zelle, const QDateTime& jetzt);
