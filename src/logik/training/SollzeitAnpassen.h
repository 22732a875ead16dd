#pragma once

#include "core/ProgrammZustand.h"

// Runs after every first press of a stimulus, right after its time was stored in Einzelzeiten
// at position AnzahlGueltig:
//  - an anticipation (a time below Toleranz) is taken back out of the valid times;
//  - the valid times are sorted longest first;
//  - the running median (AktuellerMedian) and the proposal for the next run's target time
//    (SollzeitVorschlag, the time at position AnzahlY / 2 of the sorted list) are updated;
//  - the target time (AktuelleSollzeit) becomes, in mode adaptiv, the time below which the
//    aimed share ErfolgBeginn + erfolgAnstieg percent of the valid times lies; in mode fix it is
//    Sollzeit, in mode adaptiv + the next target time of the last stored run.
//
// As long as the run has no valid time, median, proposal and the adaptive target time keep
// their values: a target of 0 ms would end every following presentation at once.
void SollzeitAnpassen(ProgrammZustand& z, double erfolgAnstieg);
