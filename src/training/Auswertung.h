#pragma once

#include <QDateTime>
#include <QStringList>

#include "core/ProgrammZustand.h"

// Appending a finished run to the results store of the current person.
struct Anhaengeergebnis {
    bool angehaengt = false;  // false: the store already holds its 1000 runs, nothing changed
    QStringList meldungen;    // the messages to show, in order (full store, next target time)
};

// Computes the run's statistics from the run state and appends it as run AnzahlMessungen + 1:
// date and time from `jetzt`, median, mean, standard deviation, omissions (with `zelle`, the
// cell whose turn it was when the run ended), error feedbacks, the single times and the next
// target time with its rules. The caller has loaded the store before and saves it afterwards.
Anhaengeergebnis laufAnhaengen(ProgrammZustand& z, int zelle, const QDateTime& jetzt);
