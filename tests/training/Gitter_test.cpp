/*
 * Checks the run duration estimate and the cell geometry against numbers worked out by hand for
 * the default 1024 x 768 screen, given in twips. The duration cases vary mode, pages and pauses.
 * The geometry cases cover rows running left to right, mirrored rows, and the percentage label
 * beside a row.
 */
#include <gtest/gtest.h>

#include "core/Optionen.h"
#include "logik/training/Gitter.h"
#include "tests/support/Fallname.h"

namespace {

// 15 twips per pixel: 1024 x 15 = 15360 and 768 x 15 = 11520.
constexpr double W = 15360;  // 1024 x 768 pixels
constexpr double H = 11520;

// Defaults fitted to that screen, which is what fixes ZellenBreite and RandBreite.
Optionen standardOptionen() {
    Optionen o;
    OptionenZuruecksetzen(o, Standardwerte::fuerBildschirm(W, H));
    return o;
}

struct Dauerfall {
    const char* name;
    int16_t modus;
    int16_t sollzeit;
    int erwartet;
};

class DauerschaetzungNachModus : public ::testing::TestWithParam<Dauerfall> {};

TEST_P(DauerschaetzungNachModus, MitStandardwerten) {
    Optionen o = standardOptionen();
    o.SollzeitModus = GetParam().modus;
    o.Sollzeit = GetParam().sollzeit;
    EXPECT_EQ(Dauerschaetzung(o), GetParam().erwartet);
}

// The figures below use 28 pictures with a mean pause of 2.25 s and 4 row pauses of 2 s. Each
// picture adds 0.3 s in the adaptive modes whatever Sollzeit is, and Sollzeit itself in fix. The
// sum is cut down to whole seconds.
INSTANTIATE_TEST_SUITE_P(, DauerschaetzungNachModus,
                         ::testing::Values(
                             // 28 x 2.25 + 4 x 2 + 8.4 = 79.4
                             Dauerfall{"adaptiv", ModusAdaptiv, 350, 79},
                             Dauerfall{"adaptiv +", ModusAdaptivPlus, 350, 79},
                             // 63 + 8 + 28 x 0.35 = 80.8
                             Dauerfall{"fix 350", ModusFix, 350, 80}),
                         NachName());

// The mean pause is (461 + 2839) / 2 = 1650 ms over 8 x 4 x 2 = 64 pictures. Cutting the slightly
// low binary sum directly would give 149.
TEST(Dauerschaetzung, GanzeSekundenFallenNichtDarunter) {
    // 64 x 1.65 + 8 x 3.15 + 19.2 = 150 exactly; summed in binary fractions it is a hair below.
    Optionen o = standardOptionen();
    o.AnzahlX = 8;
    o.AnzahlSeiten = 2;
    o.PauseMin = 461;
    o.PauseMax = 2839;
    o.PauseZwischenZeilen = 3150;
    EXPECT_EQ(Dauerschaetzung(o), 150);
}

// Two pages double both counts: 56 pictures and 8 row pauses.
TEST(Dauerschaetzung, MehrereSeitenUndRundungAufVierStellen) {
    Optionen o = standardOptionen();
    o.AnzahlSeiten = 2;
    o.PauseMin = 1000;
    o.PauseMax = 1001;  // mean pause 1.0005 s
    o.PauseZwischenZeilen = 1234;
    // 56 x 1.0005 + 8 x 1.234 + 56 x 0.3 = 56.028 + 9.872 + 16.8 = 82.7
    EXPECT_EQ(Dauerschaetzung(o), 82);
}

TEST(Gitter, ZellenAufDemStandardbildschirm) {
    const Optionen o = standardOptionen();
    ASSERT_EQ(o.ZellenBreite, 1920);
    ASSERT_EQ(o.RandBreite, 213);

    // Columns start half a cell in and step by 1920, so 960 + 6 x 1920 + 1920 + 960 = 15360; rows
    // step by 2073.6.
    const float links[] = {960, 2880, 4800, 6720, 8640, 10560, 12480};
    const float oben[] = {1113.6f, 3187.2f, 5260.8f, 7334.4f};
    for (int zeile = 1; zeile <= 4; ++zeile) {
        for (int spalte = 1; spalte <= 7; ++spalte) {
            const int k = (zeile - 1) * 7 + spalte;
            const Zellenlage lage = zellenLage(k, o, W, H);
            EXPECT_FLOAT_EQ(lage.links, links[spalte - 1]) << "cell " << k;
            EXPECT_FLOAT_EQ(lage.oben, oben[zeile - 1]) << "cell " << k;
        }
    }
    // The picture side is ZellenBreite 1920 minus RandBreite 213, which is 1707.
    EXPECT_FLOAT_EQ(bildBreite(o), 1707);
    EXPECT_FLOAT_EQ(bildHoehe(o), 1707);
}

TEST(Gitter, VonRechtsNachLinksGespiegelt) {
    Optionen o = standardOptionen();
    o.Laufrichtung = 2;
    // Cell 1 is the rightmost of the top row, cell 7 the leftmost; rows keep their tops.
    EXPECT_FLOAT_EQ(zellenLage(1, o, W, H).links, 12693);
    // Mirroring takes W minus the picture width minus the left edge: 15360 - 1707 - 960 = 12693
    // for cell 1, and 1173 for cell 7.
    EXPECT_FLOAT_EQ(zellenLage(7, o, W, H).links, 15360 - 1707 - 12480);
    EXPECT_FLOAT_EQ(zellenLage(8, o, W, H).links, 12693);
    EXPECT_FLOAT_EQ(zellenLage(8, o, W, H).oben, 3187.2f);
}

TEST(Gitter, ProzentlabelNebenDerZeile) {
    Optionen o = standardOptionen();
    const double b = bildBreite(o);
    const double h = bildHoehe(o);

    // Rows to the right: a sixth of the way into the free space right of the last picture.
    const Zeilenlabellage rechts = zeilenlabelLage(zellenLage(7, o, W, H), b, h, o, W);
    // The free space right of the last picture is 15360 - 14187 = 1173 twips, so the label starts
    // 195.5 in. Its top lies half a picture down, less half of RandBreite.
    EXPECT_FLOAT_EQ(rechts.links, 12480 + 1707 + (15360 - 12480 - 1707) / 6.0f);
    EXPECT_FLOAT_EQ(rechts.oben, 1113.6f + 1707 / 2.0f - 213 / 2.0f);
    EXPECT_DOUBLE_EQ(rechts.schriftPunkte, 1707 / 120.0);

    // Rows to the left: the row ends with its leftmost picture.
    o.Laufrichtung = 2;
    // In mirrored order, cell 14 is the leftmost picture of row 2, where that row ends.
    const Zellenlage letzte = zellenLage(14, o, W, H);
    const Zeilenlabellage links = zeilenlabelLage(letzte, b, h, o, W);
    EXPECT_FLOAT_EQ(links.links, letzte.links / 6.0f);
    EXPECT_FLOAT_EQ(links.oben, 3187.2f + 1707 / 2.0f - 213 / 2.0f);
}

}  // namespace
