#include "logik/training/SollzeitAnpassen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/Rundung.h"

namespace {

// The valid times of the run, longest first, read from position 1 like the program's arrays.
class SortierteZeiten {
public:
    explicit SortierteZeiten(const Laufzustand& l) {
        const int n = std::clamp<int>(l.AnzahlGueltig, 0, Laufzustand::MaxZeiten);
        zeiten_.assign(l.Einzelzeiten.begin() + 1, l.Einzelzeiten.begin() + 1 + n);
        std::sort(zeiten_.begin(), zeiten_.end(), std::greater<>());
    }

    int anzahl() const { return static_cast<int>(zeiten_.size()); }

    // S(i) for 1 <= i <= anzahl(); a position outside is moved to the nearest valid time.
    // Only for a list with at least one time.
    double S(double i) const {
        const double position = std::clamp(i, 1.0, static_cast<double>(anzahl()));
        return zeiten_[static_cast<size_t>(position) - 1];
    }

private:
    std::vector<int16_t> zeiten_;
};

double median(const SortierteZeiten& s) {
    const int n = s.anzahl();
    if (n % 2 == 0)
        return (s.S(n / 2) + s.S(n / 2 + 1)) / 2;
    return s.S((n + 1) / 2);
}

// The time with the aimed success share at or below it. Returns false when the aimed share has
// reached 100 %: the position is then 0 or below and holds no time, so the target time keeps
// its value.
bool perzentilZiel(const SortierteZeiten& s, int16_t erfolgBeginn, double erfolgAnstieg,
                   double& ziel) {
    const double q = ((100.0 - erfolgBeginn) - erfolgAnstieg) * s.anzahl() / 100.0;
    if (!std::isfinite(q))
        return false;
    if (q == std::floor(q)) {
        if (q < 1)
            return false;
        ziel = (s.S(q) + s.S(q + 1)) / 2;
        return true;
    }
    const double position = intAbrunden(q + 1);
    if (position < 1)
        return false;
    ziel = s.S(position);
    return true;
}

}  // namespace

void SollzeitAnpassen(ProgrammZustand& z, double erfolgAnstieg) {
    Laufzustand& l = z.lauf;
    const Optionen& o = z.optionen;

    if (l.AnzahlGueltig > 0 && l.AnzahlGueltig <= Laufzustand::MaxZeiten &&
        l.Einzelzeiten[static_cast<size_t>(l.AnzahlGueltig)] < o.Toleranz) {
        --l.AnzahlGueltig;
    }

    const SortierteZeiten s(l);
    if (s.anzahl() > 0) {
        // With fewer valid times than AnzahlY / 2, or a single row, the position is moved into
        // the list, so that a stored run never proposes a target time of 0 ms.
        l.SollzeitVorschlag = s.S(intAbrunden(o.AnzahlY / 2.0));
        l.AktuellerMedian = median(s);
    }

    if (o.SollzeitModus == ModusFix) {
        l.AktuelleSollzeit = o.Sollzeit;
    } else if (o.SollzeitModus == ModusAdaptivPlus) {
        // A stored run without a usable next target time (0 ms, as older results files may
        // hold) leaves the target time in force.
        const int letzter =
            std::clamp<int>(z.ergebnisse.AnzahlMessungen, 0, Ergebnisse::Kapazitaet);
        const int16_t gespeichert = z.ergebnisse.NaechsteSollzeit[static_cast<size_t>(letzter)];
        if (gespeichert > 0)
            l.AktuelleSollzeit = gespeichert;
    } else {
        double ziel = 0;
        if (s.anzahl() > 0 && perzentilZiel(s, o.ErfolgBeginn, erfolgAnstieg, ziel))
            l.AktuelleSollzeit = ziel;
    }
}
