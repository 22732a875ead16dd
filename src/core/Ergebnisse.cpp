#include "core/Ergebnisse.h"

#include <algorithm>
#include <cmath>

#include "core/Bytefolge.h"

namespace {

constexpr int16_t typDatum = 7;  // type tag of a date value in the results file
constexpr double sekundenProTag = 86400.0;

QDate nullpunkt() {
    return QDate(1899, 12, 30);
}

template <typename T>
void nullen(std::vector<T>& feld) {
    std::fill(feld.begin(), feld.end(), T{});
}

// A damaged file may hold NaN or infinity in a float field; such a value means nothing and
// would poison every computation with it, so it reads as 0.
double endlichOderNull(double wert) {
    return std::isfinite(wert) ? wert : 0.0;
}

int16_t begrenzt(int wert, int hoechstens) {
    return static_cast<int16_t>(std::clamp(wert, 0, hoechstens));
}

void laufSchreiben(ByteSchreiber& s, const Ergebnisse& e, int k) {
    s.int16(typDatum);
    s.float64(e.Datum[k]);
    s.int16(typDatum);
    s.float64(e.Uhrzeit[k]);
    s.int16(e.Median[k]);
    s.int16(e.NaechsteSollzeit[k]);
    s.int16(e.Reservewert[k]);
    s.float64(e.Mittelwert[k]);
    s.float64(e.Standardabweichung[k]);
    // The count in the record must match the times that follow, or every later record is lost.
    const int16_t n = begrenzt(e.AnzahlGueltigerReaktionen[k], Ergebnisse::MaxReaktionen);
    s.int16(n);
    s.int16(e.Auslassungen[k]);
    s.int16(e.Fehlerrueckmeldungen[k]);
    for (int i = 1; i <= n; ++i)
        s.int16(e.Reaktionszeiten(k, i));
}

// The date fields are tagged values. The program only ever writes tag 7 (a date as an 8-byte
// float); whatever the tag says, the 8 bytes after it are read as that float, so that the
// following fields are found where the program put them.
double datumswertLesen(ByteLeser& l) {
    l.int16();
    return endlichOderNull(l.float64());
}

void laufLesen(ByteLeser& l, Ergebnisse& e, int k) {
    e.Datum[k] = datumswertLesen(l);
    e.Uhrzeit[k] = datumswertLesen(l);
    e.Median[k] = l.int16();
    e.NaechsteSollzeit[k] = l.int16();
    e.Reservewert[k] = l.int16();
    e.Mittelwert[k] = endlichOderNull(l.float64());
    e.Standardabweichung[k] = endlichOderNull(l.float64());
    const int imSatz = l.int16();
    const int16_t n = begrenzt(imSatz, Ergebnisse::MaxReaktionen);
    e.AnzahlGueltigerReaktionen[k] = n;
    e.Auslassungen[k] = l.int16();
    e.Fehlerrueckmeldungen[k] = l.int16();
    for (int i = 1; i <= n; ++i)
        e.Reaktionszeiten(k, i) = l.int16();
    // Times beyond the capacity are skipped, so that the next record is found where it starts.
    if (imSatz > n)
        l.ueberspringen(2 * static_cast<qsizetype>(imSatz - n));
}

}  // namespace

void Ergebnisse::leeren() {
    AnzahlMessungen = 0;
    nullen(Datum);
    nullen(Uhrzeit);
    nullen(Median);
    nullen(NaechsteSollzeit);
    nullen(Reservewert);
    nullen(Mittelwert);
    nullen(Standardabweichung);
    nullen(AnzahlGueltigerReaktionen);
    nullen(Auslassungen);
    nullen(Fehlerrueckmeldungen);
    nullen(zeiten_);
}

double datumAlsTage(const QDate& d) {
    if (!d.isValid())
        return 0;
    return static_cast<double>(nullpunkt().daysTo(d));
}

// A run's time of day is kept to the second.
double uhrzeitAlsTagesbruchteil(const QTime& t) {
    if (!t.isValid())
        return 0;
    const int sekunden = t.hour() * 3600 + t.minute() * 60 + t.second();
    return sekunden / sekundenProTag;
}

QDate tageAlsDatum(double tage) {
    // Beyond the years 100 to 9999 a date value means nothing any more.
    constexpr double grenze = 3'000'000.0;
    if (!std::isfinite(tage) || std::abs(tage) > grenze)
        return {};
    return nullpunkt().addDays(static_cast<qint64>(std::trunc(tage)));
}

QTime tagesbruchteilAlsUhrzeit(double bruchteil) {
    if (!std::isfinite(bruchteil))
        return {};
    const double anteil = std::abs(bruchteil - std::trunc(bruchteil));
    // A fraction just below a whole day rounds to 24:00:00, which is no time of day.
    const int sekunden = std::min(static_cast<int>(std::lround(anteil * sekundenProTag)),
                                  static_cast<int>(sekundenProTag) - 1);
    return QTime(0, 0).addSecs(sekunden);
}

QByteArray ergebnisseKodieren(const Ergebnisse& e) {
    ByteSchreiber s;
    const int16_t anzahl = begrenzt(e.AnzahlMessungen, Ergebnisse::Kapazitaet);
    qsizetype groesse = 2;
    for (int k = 1; k <= anzahl; ++k)
        groesse += 48 + 2 * begrenzt(e.AnzahlGueltigerReaktionen[k], Ergebnisse::MaxReaktionen);
    s.reservieren(groesse);
    s.int16(anzahl);
    for (int k = 1; k <= anzahl; ++k)
        laufSchreiben(s, e, k);
    return s.bytes();
}

void ergebnisseDekodieren(const QByteArray& daten, Ergebnisse& e) {
    e.leeren();
    ByteLeser l(daten);
    const int angegeben = begrenzt(l.int16(), Ergebnisse::Kapazitaet);
    // A damaged count may promise more runs than the file holds; a run whose record would start
    // beyond the end is not there at all and is not made up from zeros.
    int k = 0;
    while (k < angegeben && !l.amEnde()) {
        ++k;
        laufLesen(l, e, k);
    }
    e.AnzahlMessungen = static_cast<int16_t>(k);
}
