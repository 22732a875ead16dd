#pragma once

#include <cstdint>

#include "core/Ergebnisse.h"

// Run k as the crash helper appends it: every field follows from k alone, so a test can build
// the file any number of saves should have left. The number of times varies from 0 to 1000, so
// that the file soon passes 16 KiB and a save writes anything from a few bytes to 2 KiB more.
inline void absturzlaufFuellen(Ergebnisse& e, int k) {
    const int zeiten = k % 9 == 4 ? 0 : (k * 389) % (Ergebnisse::MaxReaktionen + 1);
    e.Datum[k] = 45000.0 + k;
    e.Uhrzeit[k] = (k * 997 % 86400) / 86400.0;
    e.Median[k] = static_cast<int16_t>(180 + k % 300);
    e.NaechsteSollzeit[k] = static_cast<int16_t>(400 + k % 200);
    e.Reservewert[k] = static_cast<int16_t>(k % 3);
    e.Mittelwert[k] = 250.5 + k / 8.0;
    e.Standardabweichung[k] = 30.25 + k / 16.0;
    e.AnzahlGueltigerReaktionen[k] = static_cast<int16_t>(zeiten);
    e.Auslassungen[k] = static_cast<int16_t>(k % 7);
    e.Fehlerrueckmeldungen[k] = static_cast<int16_t>(k % 5);
    for (int i = 1; i <= zeiten; ++i)
        e.Reaktionszeiten(k, i) = static_cast<int16_t>(100 + (k * 31 + i * 17) % 900);
}
