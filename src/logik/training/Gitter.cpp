/*
 * Places the training grid's pictures and row labels and estimates a run's length. Every result is
 * computed only from the settings and the screen size; nothing is stored between calls.
 */
#include "logik/training/Gitter.h"

#include <cmath>

#include "core/Rundung.h"

namespace {
double aufVierStellen(double x) {
    return rundenGerade(x * 10000.0) / 10000.0;
}
}  // namespace

Zellenlage zellenLage(int k, const Optionen& o, double W, double H) {
    // Example: with AnzahlX 4, cell 6 is in column 2, row 2. With W 12000, its centre lies at
    // 12000 / 5 × 2 = 4800 twips.
    const int spalte = (k - 1) % o.AnzahlX + 1;
    const int zeile = (k - 1) / o.AnzahlX + 1;
    double links = W / (o.AnzahlX + 1) * spalte - o.ZellenBreite / 2.0;
    const double oben = H * 0.9 / (o.AnzahlY + 1) * zeile - o.ZellenHoehe / 2.0;
    // The position is a 32-bit float before it is mirrored, as every stored position is.
    if (o.Laufrichtung == 2)
        links = W - bildBreite(o) - static_cast<float>(links);
    return {static_cast<float>(links), static_cast<float>(oben)};
}

float bildBreite(const Optionen& o) {
    return static_cast<float>(o.ZellenBreite - o.RandBreite);
}

float bildHoehe(const Optionen& o) {
    return static_cast<float>(o.ZellenHoehe - o.RandHoehe);
}

Zeilenlabellage zeilenlabelLage(const Zellenlage& bild, double bildBreiteTwips,
                                double bildHoeheTwips, const Optionen& o, double W) {
    Zeilenlabellage l;
    l.hoehe = static_cast<float>(bildHoeheTwips);
    l.oben = static_cast<float>(bild.oben + bildHoeheTwips / 2.0 - o.RandBreite / 2.0);
    if (o.Laufrichtung == 2)
        l.links = static_cast<float>(bild.links / 6.0);
    else
        l.links = static_cast<float>(bild.links + bildBreiteTwips +
                                     (W - bild.links - bildBreiteTwips) / 6.0);
    // Example: a picture 1200 twips wide gives a 10-point font.
    l.schriftPunkte = bildBreiteTwips / 120.0;
    return l;
}

int Dauerschaetzung(const Optionen& o) {
    const double reize = static_cast<double>(o.AnzahlSeiten) * o.AnzahlX * o.AnzahlY;
    const double zeilen = static_cast<double>(o.AnzahlSeiten) * o.AnzahlY;
    const double p = aufVierStellen((static_cast<double>(o.PauseMax) + o.PauseMin) * 0.5 / 1000.0);
    const double z = aufVierStellen(o.PauseZwischenZeilen / 1000.0);
    // Example: 2 pages of 5 × 4 in adaptive mode, pauses 1000 to 2000 ms and a row pause of 2000
    // ms. This gives 40 × 1.5 + 8 × 2 + 12 = 88 seconds.
    const double d =
        o.SollzeitModus == ModusFix
            ? aufVierStellen(o.Sollzeit / 1000.0 * o.AnzahlX * o.AnzahlY * o.AnzahlSeiten)
            : aufVierStellen(o.AnzahlX * 0.3 * o.AnzahlY * o.AnzahlSeiten);
    // A sum that is a whole number of seconds must not fall a hair short of it through the
    // binary fractions of the amounts.
    return static_cast<int>(intAbrunden(reize * p + zeilen * z + d + 1e-9));
}
