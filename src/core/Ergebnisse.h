#pragma once

#include <QByteArray>
#include <QDateTime>
#include <cstdint>
#include <vector>

// All stored runs of the current person. Run k sits at position k (1..AnzahlMessungen);
// position 0 holds no run and reads as 0.
struct Ergebnisse {
    static constexpr int Kapazitaet = 1000;     // runs
    static constexpr int MaxReaktionen = 1000;  // valid times per run

    int16_t AnzahlMessungen = 0;
    std::vector<double> Datum = std::vector<double>(Kapazitaet + 1);
    std::vector<double> Uhrzeit = std::vector<double>(Kapazitaet + 1);
    std::vector<int16_t> Median = std::vector<int16_t>(Kapazitaet + 1);
    std::vector<int16_t> NaechsteSollzeit = std::vector<int16_t>(Kapazitaet + 1);
    std::vector<int16_t> Reservewert = std::vector<int16_t>(Kapazitaet + 1);
    std::vector<double> Mittelwert = std::vector<double>(Kapazitaet + 1);
    std::vector<double> Standardabweichung = std::vector<double>(Kapazitaet + 1);
    std::vector<int16_t> AnzahlGueltigerReaktionen = std::vector<int16_t>(Kapazitaet + 1);
    std::vector<int16_t> Auslassungen = std::vector<int16_t>(Kapazitaet + 1);
    std::vector<int16_t> Fehlerrueckmeldungen = std::vector<int16_t>(Kapazitaet + 1);

    // Reaktionszeiten(k, i): the i-th valid time of run k, 1 <= i <= AnzahlGueltigerReaktionen(k).
    int16_t& Reaktionszeiten(int k, int i) { return zeiten_[index(k, i)]; }
    int16_t Reaktionszeiten(int k, int i) const { return zeiten_[index(k, i)]; }

    // Empties the store (every field 0), as for a person without runs.
    void leeren();

private:
    static size_t index(int k, int i) {
        return static_cast<size_t>(k) * (MaxReaktionen + 1) + static_cast<size_t>(i);
    }
    std::vector<int16_t> zeiten_ =
        std::vector<int16_t>((Kapazitaet + 1) * static_cast<size_t>(MaxReaktionen + 1));
};

// Date values: days since 30 December 1899; the whole part is the date, the fraction the time.
double datumAlsTage(const QDate& d);
double uhrzeitAlsTagesbruchteil(const QTime& t);
QDate tageAlsDatum(double tage);
QTime tagesbruchteilAlsUhrzeit(double bruchteil);

// Bytes of the results file: count, then one record per run.
QByteArray ergebnisseKodieren(const Ergebnisse& e);

// Reads a results file. Never trusts the file: the count and each record's number of times
// are clamped to 0..1000, fields beyond the end read as 0, and a run whose record would begin
// beyond the end is not counted. The store is emptied first.
void ergebnisseDekodieren(const QByteArray& daten, Ergebnisse& e);
