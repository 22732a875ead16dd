#pragma once

// What the benchmarks share: the largest results store and the figures of a series of times.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/Ergebnisse.h"

// The most a person can have: 1000 runs of 1000 valid times each, values varying from run to run.
inline void vollFuellen(Ergebnisse& e) {
    e.AnzahlMessungen = Ergebnisse::Kapazitaet;
    for (int k = 1; k <= Ergebnisse::Kapazitaet; ++k) {
        e.Datum[k] = 45000.0 + k / 3;
        e.Uhrzeit[k] = (k * 613 % 86400) / 86400.0;
        e.Median[k] = static_cast<int16_t>(250 + k % 200);
        e.NaechsteSollzeit[k] = static_cast<int16_t>(500 + k % 100);
        e.Mittelwert[k] = 260.25 + k % 190;
        e.Standardabweichung[k] = 40.5 + k % 30;
        e.AnzahlGueltigerReaktionen[k] = Ergebnisse::MaxReaktionen;
        e.Auslassungen[k] = static_cast<int16_t>(k % 11);
        e.Fehlerrueckmeldungen[k] = static_cast<int16_t>(k % 4);
        for (int i = 1; i <= Ergebnisse::MaxReaktionen; ++i)
            e.Reaktionszeiten(k, i) = static_cast<int16_t>(150 + (k * 7 + i * 13) % 700);
    }
}

struct Kennzahlen {
    double median = 0;
    double p90 = 0;
    double max = 0;
};

inline Kennzahlen auswerten(std::vector<double> ms) {
    if (ms.empty())
        return {};
    std::sort(ms.begin(), ms.end());
    const auto rang = [&ms](double anteil) {
        return ms[std::min(ms.size() - 1,
                           static_cast<size_t>(anteil * static_cast<double>(ms.size() - 1) + 0.5))];
    };
    return {rang(0.5), rang(0.9), ms.back()};
}
