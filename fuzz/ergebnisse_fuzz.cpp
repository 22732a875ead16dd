// Results file: whatever the bytes, reading gives a store within the limits, writing it and
// reading that back gives the same store, and a file as the program writes it is written back
// byte for byte.

#include <QByteArray>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Pruefen.h"
#include "core/Ergebnisse.h"

namespace {

constexpr int kapazitaet = Ergebnisse::Kapazitaet;
constexpr int maxReaktionen = Ergebnisse::MaxReaktionen;

// Little-endian fields one after the other; bytes beyond the end read as 0.
class Felder {
public:
    Felder(const uint8_t* daten, size_t groesse) : daten_(daten), groesse_(groesse) {}

    int16_t int16() {
        const auto wert = static_cast<uint16_t>(byte(0) | byte(1) << 8);
        position_ += 2;
        return static_cast<int16_t>(wert);
    }
    double float64() {
        uint64_t wert = 0;
        for (size_t i = 0; i < 8; ++i)
            wert |= uint64_t{byte(i)} << (8 * i);
        position_ += 8;
        return std::bit_cast<double>(wert);
    }
    void ueberspringen(size_t anzahl) { position_ += anzahl; }
    size_t position() const { return position_; }

private:
    unsigned byte(size_t i) const { return position_ + i < groesse_ ? daten_[position_ + i] : 0u; }
    const uint8_t* daten_;
    size_t groesse_;
    size_t position_ = 0;
};

struct Aufbau {
    int laeufe = 0;               // records that begin before the end of the file
    bool wieGeschrieben = false;  // exactly what the program writes
};

// Walks the records of a results file: how many runs a reader finds, and whether the bytes are
// what the program itself writes (count and every time count within 0..1000, tag 7 before each
// date, finite floats, whole records, nothing after the last).
Aufbau aufbauLesen(const uint8_t* daten, size_t groesse) {
    Felder f(daten, groesse);
    const int angegeben = f.int16();
    const int gesucht = std::clamp(angegeben, 0, kapazitaet);
    bool wieGeschrieben = angegeben == gesucht;
    int laeufe = 0;
    while (laeufe < gesucht && f.position() < groesse) {
        ++laeufe;
        for (int datumswert = 0; datumswert < 2; ++datumswert) {
            wieGeschrieben &= f.int16() == 7;
            wieGeschrieben &= std::isfinite(f.float64());
        }
        f.ueberspringen(3 * 2);  // median, next target time, reserved
        wieGeschrieben &= std::isfinite(f.float64());
        wieGeschrieben &= std::isfinite(f.float64());
        const int zeiten = f.int16();
        wieGeschrieben &= zeiten >= 0 && zeiten <= maxReaktionen;
        f.ueberspringen(2 * 2 + 2 * static_cast<size_t>(std::max(zeiten, 0)));
    }
    wieGeschrieben &= laeufe == gesucht && f.position() == groesse;
    return {laeufe, wieGeschrieben};
}

Aufbau aufbauLesen(const QByteArray& b) {
    return aufbauLesen(reinterpret_cast<const uint8_t*>(b.constData()), b.size());
}

// Floats compare by their bits: 0.0 and -0.0 are different values in a file.
bool gleich(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

void laufGleich(const Ergebnisse& a, const Ergebnisse& b, int k) {
    PRUEFEN(gleich(a.Datum[k], b.Datum[k]));
    PRUEFEN(gleich(a.Uhrzeit[k], b.Uhrzeit[k]));
    PRUEFEN(a.Median[k] == b.Median[k]);
    PRUEFEN(a.NaechsteSollzeit[k] == b.NaechsteSollzeit[k]);
    PRUEFEN(a.Reservewert[k] == b.Reservewert[k]);
    PRUEFEN(gleich(a.Mittelwert[k], b.Mittelwert[k]));
    PRUEFEN(gleich(a.Standardabweichung[k], b.Standardabweichung[k]));
    PRUEFEN(a.AnzahlGueltigerReaktionen[k] == b.AnzahlGueltigerReaktionen[k]);
    PRUEFEN(a.Auslassungen[k] == b.Auslassungen[k]);
    PRUEFEN(a.Fehlerrueckmeldungen[k] == b.Fehlerrueckmeldungen[k]);
}

// Every field of every position; the times of the runs present (the rest is 0, see below).
void gleicherSpeicher(const Ergebnisse& a, const Ergebnisse& b) {
    PRUEFEN(a.AnzahlMessungen == b.AnzahlMessungen);
    for (int k = 0; k <= kapazitaet; ++k) {
        laufGleich(a, b, k);
        if (k >= 1 && k <= a.AnzahlMessungen)
            for (int i = 1; i <= maxReaktionen; ++i)
                PRUEFEN(a.Reaktionszeiten(k, i) == b.Reaktionszeiten(k, i));
    }
}

// Position 0, the positions beyond the count and the times beyond a run's count hold 0; counts
// stay within 0..1000; a float that was NaN or infinite in the file reads as 0. Of the times of
// positions without a run only the last is looked at: there the store was made dirty.
void inDenGrenzen(const Ergebnisse& e) {
    PRUEFEN(e.AnzahlMessungen >= 0 && e.AnzahlMessungen <= kapazitaet);
    for (int k = 0; k <= kapazitaet; ++k) {
        const int n = e.AnzahlGueltigerReaktionen[k];
        PRUEFEN(n >= 0 && n <= maxReaktionen);
        PRUEFEN(std::isfinite(e.Datum[k]) && std::isfinite(e.Uhrzeit[k]));
        PRUEFEN(std::isfinite(e.Mittelwert[k]) && std::isfinite(e.Standardabweichung[k]));
        if (k == 0 || k > e.AnzahlMessungen) {
            PRUEFEN(e.Datum[k] == 0 && e.Uhrzeit[k] == 0 && e.Median[k] == 0);
            PRUEFEN(e.NaechsteSollzeit[k] == 0 && e.Reservewert[k] == 0);
            PRUEFEN(e.Mittelwert[k] == 0 && e.Standardabweichung[k] == 0 && n == 0);
            PRUEFEN(e.Auslassungen[k] == 0 && e.Fehlerrueckmeldungen[k] == 0);
            PRUEFEN(e.Reaktionszeiten(k, maxReaktionen) == 0);
        } else {
            PRUEFEN(e.Reaktionszeiten(k, 0) == 0);
            for (int i = n + 1; i <= maxReaktionen; ++i)
                PRUEFEN(e.Reaktionszeiten(k, i) == 0);
        }
    }
}

// Leftovers a reader must not let through: it empties the store first.
void beschmutzen(Ergebnisse& e) {
    e.AnzahlMessungen = 7;
    for (int k = 0; k <= kapazitaet; ++k) {
        e.Datum[k] = e.Uhrzeit[k] = e.Mittelwert[k] = e.Standardabweichung[k] = -1.5;
        e.Median[k] = e.NaechsteSollzeit[k] = e.Reservewert[k] = -1;
        e.AnzahlGueltigerReaktionen[k] = e.Auslassungen[k] = e.Fehlerrueckmeldungen[k] = -1;
        e.Reaktionszeiten(k, maxReaktionen) = -1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    // About 2 MB each: made once, every reading empties them.
    static Ergebnisse gelesen;
    static Ergebnisse wiedergelesen;

    const QByteArray datei(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));
    beschmutzen(gelesen);
    ergebnisseDekodieren(datei, gelesen);
    inDenGrenzen(gelesen);

    const Aufbau aufbau = aufbauLesen(daten, groesse);
    PRUEFEN(gelesen.AnzahlMessungen == aufbau.laeufe);

    const QByteArray geschrieben = ergebnisseKodieren(gelesen);
    const Aufbau neu = aufbauLesen(geschrieben);
    PRUEFEN(neu.wieGeschrieben && neu.laeufe == gelesen.AnzahlMessungen);
    if (aufbau.wieGeschrieben)
        PRUEFEN(geschrieben == datei);

    beschmutzen(wiedergelesen);
    ergebnisseDekodieren(geschrieben, wiedergelesen);
    inDenGrenzen(wiedergelesen);
    gleicherSpeicher(gelesen, wiedergelesen);
    return 0;
}
