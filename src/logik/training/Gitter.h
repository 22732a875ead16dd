#pragma once

#include "core/Optionen.h"

// Geometry of the training grid and the duration estimate on the start button, as pure
// functions of the settings and the screen size (W, H in twips). Positions are 32-bit float
// twips, top left corner of the element.

struct Zellenlage {
    float links = 0;
    float oben = 0;
};

// Picture and frame of cell k (1..AnzahlX*AnzahlY): columns spread evenly over the full width,
// rows over the upper 90 % of the height; mirrored when the rows run from right to left
// (Laufrichtung 2), so that cell 1 is the rightmost cell of the top row.
Zellenlage zellenLage(int k, const Optionen& o, double W, double H);

// Size of the picture (and frame) of every cell: the cell less its margins.
float bildBreite(const Optionen& o);
float bildHoehe(const Optionen& o);

// Place and font of the percentage label beside the last picture of a row, given that
// picture's place and size in twips.
struct Zeilenlabellage {
    float links = 0;
    float oben = 0;
    float hoehe = 0;
    double schriftPunkte = 0;
};
Zeilenlabellage zeilenlabelLage(const Zellenlage& bild, double bildBreiteTwips,
                                double bildHoeheTwips, const Optionen& o, double W);

// Estimated length of a run in whole seconds: stimuli times the mean random pause, rows times
// the row pause, and the presentation time (0.3 s per stimulus in the adaptive modes).
int Dauerschaetzung(const Optionen& o);
