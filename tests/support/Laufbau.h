#pragma once

#include <cstdint>
#include <vector>

#include "core/Ergebnisse.h"

// Test data for a results store, run by run. What a test does not give stays 0.
struct Testlauf {
    double datum = 0;    // days since 30.12.1899
    double uhrzeit = 0;  // fraction of the day
    int16_t median = 0;
    double mittelwert = 0;
    double standardabweichung = 0;
    std::vector<int16_t> zeiten = {};  // the valid reaction times, in order
    int16_t auslassungen = 0;
    int16_t fehlerrueckmeldungen = 0;
    // The record's fields that no screen shows; a test of the file format sets them to see them
    // come back.
    int16_t naechsteSollzeit = 0;
    int16_t reservewert = 0;
};

// Stores `lauf` as run k (from 1) of `e`; the number of runs grows to k where it is smaller. (A
// test that needs data beyond the stored runs sets AnzahlMessungen back afterwards.)
inline void laufEintragen(Ergebnisse& e, int k, const Testlauf& lauf) {
    const auto kk = static_cast<size_t>(k);
    if (e.AnzahlMessungen < k)
        e.AnzahlMessungen = static_cast<int16_t>(k);
    e.Datum[kk] = lauf.datum;
    e.Uhrzeit[kk] = lauf.uhrzeit;
    e.Median[kk] = lauf.median;
    e.Mittelwert[kk] = lauf.mittelwert;
    e.Standardabweichung[kk] = lauf.standardabweichung;
    e.AnzahlGueltigerReaktionen[kk] = static_cast<int16_t>(lauf.zeiten.size());
    e.Auslassungen[kk] = lauf.auslassungen;
    e.Fehlerrueckmeldungen[kk] = lauf.fehlerrueckmeldungen;
    e.NaechsteSollzeit[kk] = lauf.naechsteSollzeit;
    e.Reservewert[kk] = lauf.reservewert;
    for (size_t i = 0; i < lauf.zeiten.size(); ++i)
        e.Reaktionszeiten(k, static_cast<int>(i) + 1) = lauf.zeiten[i];
}

// The store holds runs 1 to `anzahl`, run k as `bauplan(k)` makes it.
template <typename Bauplan>
void laeufeEintragen(Ergebnisse& e, int anzahl, Bauplan bauplan) {
    for (int k = 1; k <= anzahl; ++k)
        laufEintragen(e, k, bauplan(k));
    e.AnzahlMessungen = static_cast<int16_t>(anzahl);
}

// `anzahl` reaction times, time i (from 1) as `zeit(i)` gives it.
template <typename Zeit>
std::vector<int16_t> zeitenAus(int anzahl, Zeit zeit) {
    std::vector<int16_t> zeiten;
    for (int i = 1; i <= anzahl; ++i)
        zeiten.push_back(static_cast<int16_t>(zeit(i)));
    return zeiten;
}
