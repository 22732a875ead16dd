// The rules of the settings screen that need no window.
#include <gtest/gtest.h>

#include "core/ProgrammZustand.h"
#include "logik/settings/Feldregeln.h"
#include "tests/support/Fallname.h"

namespace {

// One case of reading a box's text: the kind it must yield, and the number it must yield, which is
// checked only when the kind is Zahl.
struct Text {
    const char* name;
    const char* text;
    Feldwert::Art art;
    double wert;
};

class DerWertEinesTextes : public ::testing::TestWithParam<Text> {};

// The case text is taken as Latin-1 bytes, and a number is compared exactly as a double, so
// 3000000000 must come back whole and not clipped to a 32-bit int.
TEST_P(DerWertEinesTextes, Feldregeln) {
    const Text& fall = GetParam();
    const Feldwert w = feldwertLesen(QString::fromLatin1(fall.text));
    EXPECT_EQ(w.art, fall.art);
    if (fall.art == Feldwert::Art::Zahl) {
        EXPECT_EQ(w.wert, fall.wert);
    }
}

// An empty text is Leer, not KeineZahl. Leading zeros are dropped ("007" gives 7). A lone minus, a
// trailing letter, a decimal comma or a leading space each make the whole text KeineZahl.
INSTANTIATE_TEST_SUITE_P(
    , DerWertEinesTextes,
    ::testing::Values(Text{"leer", "", Feldwert::Art::Leer, 0},
                      Text{"Null", "0", Feldwert::Art::Zahl, 0},
                      Text{"fuehrende_Nullen", "007", Feldwert::Art::Zahl, 7},
                      Text{"32768", "32768", Feldwert::Art::Zahl, 32768},
                      Text{"3000000000", "3000000000", Feldwert::Art::Zahl, 3000000000.0},
                      // only a damaged file puts a sign there
                      Text{"negativ", "-5", Feldwert::Art::Zahl, -5},
                      Text{"nur_Minus", "-", Feldwert::Art::KeineZahl, 0},
                      Text{"Buchstabe_dahinter", "12a", Feldwert::Art::KeineZahl, 0},
                      Text{"Dezimalkomma", "1,5", Feldwert::Art::KeineZahl, 0},
                      Text{"Leerzeichen_davor", " 1", Feldwert::Art::KeineZahl, 0}),
    NachName());

}  // namespace

// Sixty nines make 10^60 - 1, so a value above 1e59 shows that the text is still read as a number
// and not refused as too long.
TEST(Feldregeln, FremdeZiffernUndSehrLangeZahlen) {
    // Digits of other scripts are no digits here.
    EXPECT_EQ(feldwertLesen(QStringLiteral("\u0663")).art, Feldwert::Art::KeineZahl);
    // Far beyond every field: still read, as a very large number.
    EXPECT_GT(feldwertLesen(QString(60, QLatin1Char('9'))).wert, 1e59);
}

// The cases sit just either side of 32767 and 2147483647, the largest 16-bit and 32-bit signed
// values, so a limit that is one too tight or one too loose fails here.
TEST(Feldregeln, WasInEinFeldPasst) {
    EXPECT_TRUE(passtInsFeld(Feld::Tol, 32767));
    EXPECT_FALSE(passtInsFeld(Feld::Tol, 32768));
    EXPECT_FALSE(passtInsFeld(Feld::AnzahlSeiten, 99999));
    EXPECT_TRUE(passtInsFeld(Feld::PauseZwischenZeilen, 2147483647.0));
    EXPECT_FALSE(passtInsFeld(Feld::PauseZwischenZeilen, 2147483648.0));
    EXPECT_TRUE(passtInsFeld(Feld::PausenMax, 1e30));
    EXPECT_FALSE(passtInsFeld(Feld::Startwert, 1e39));
}

namespace {

struct Tastentext {
    const char* name;
    const char* text;
    bool erlaubt;
};

class NurZiffernUndSteuerzeichenSindTastbar : public ::testing::TestWithParam<Tastentext> {};

TEST_P(NurZiffernUndSteuerzeichenSindTastbar, Feldregeln) {
    EXPECT_EQ(tastentextErlaubt(QString::fromLatin1(GetParam().text)), GetParam().erlaubt);
}

INSTANTIATE_TEST_SUITE_P(
    , NurZiffernUndSteuerzeichenSindTastbar,
    ::testing::Values(Tastentext{"Ziffer_0", "0", true}, Tastentext{"Ziffer_9", "9", true},
                      Tastentext{"Rueckschritt", "\b", true},
                      Tastentext{"Einfuegen_Strg_V", "\x16", true}, Tastentext{"leer", "", true},
                      Tastentext{"Buchstabe", "a", false}, Tastentext{"Leerzeichen", " ", false},
                      Tastentext{"Komma", ",", false}, Tastentext{"Punkt", ".", false},
                      Tastentext{"Minus", "-", false}, Tastentext{"Plus", "+", false},
                      Tastentext{"Ziffer_und_Buchstabe", "1a", false}),
    NachName());

}  // namespace

// 30 x 20 x 32767 = 19660200, which is far beyond a 16-bit count, so the product must be formed in
// a wider type. The result is compared as int64_t.
TEST(Feldregeln, DieAnzahlDerReizeLaeuftNichtUeber) {
    Optionen o;
    o.AnzahlX = 30;
    o.AnzahlY = 20;
    o.AnzahlSeiten = 32767;
    EXPECT_EQ(anzahlDerReize(o), int64_t{19660200});
}

namespace {

// One screen shape: the number of stimuli per row, the screen width and height in twips, and the
// number of rows expected.
struct Reihenlaenge {
    int anzahlX;
    double W, H;
    int reihen;
};

class DieReihenFolgenDenProportionenDesBildschirms : public ::testing::TestWithParam<Reihenlaenge> {
};

TEST_P(DieReihenFolgenDenProportionenDesBildschirms, Feldregeln) {
    const Reihenlaenge& fall = GetParam();
    EXPECT_EQ(reihenZurReihenlaenge(fall.anzahlX, fall.W, fall.H), fall.reihen);
}

// 15360 x 11520 twips is a 4:3 screen. There 3 per row give 1 row and 30 per row give 20 rows; the
// other two shapes show that the row count follows the screen's proportions.
INSTANTIATE_TEST_SUITE_P(
    , DieReihenFolgenDenProportionenDesBildschirms,
    ::testing::Values(Reihenlaenge{3, 15360, 11520, 1}, Reihenlaenge{4, 15360, 11520, 2},
                      Reihenlaenge{7, 15360, 11520, 4}, Reihenlaenge{12, 15360, 11520, 8},
                      Reihenlaenge{30, 15360, 11520, 20}, Reihenlaenge{7, 28800, 16200, 3},
                      Reihenlaenge{30, 19200, 15360, 21}),
    // 15 twips a pixel: "7_auf_1024x768"
    [](const ::testing::TestParamInfo<Reihenlaenge>& fall) {
        // Twips become pixels by dividing by 15 and truncating, e.g. 28800 / 15 = 1920 and 16200 /
        // 15 = 1080, which gives "7_auf_1920x1080".
        const Reihenlaenge& r = fall.param;
        return std::to_string(r.anzahlX) + "_auf_" + std::to_string(static_cast<int>(r.W / 15)) +
               "x" + std::to_string(static_cast<int>(r.H / 15));
    });

}  // namespace

namespace {

// A cell's width and height before the change, the picture's width-to-height ratio, and the cell
// size and margins expected afterwards.
struct Zellenform {
    const char* name;
    int16_t breite, hoehe;
    float verhaeltnis;
    int16_t neueBreite, neueHoehe, randBreite, randHoehe;
};

class DieZelleNimmtDieProportionenDesBildesAn : public ::testing::TestWithParam<Zellenform> {};

TEST_P(DieZelleNimmtDieProportionenDesBildesAn, Feldregeln) {
    const Zellenform& fall = GetParam();
    Optionen o;
    o.ZellenBreite = fall.breite;
    o.ZellenHoehe = fall.hoehe;
    zellenformAnpassen(o, fall.verhaeltnis);
    EXPECT_EQ(o.ZellenBreite, fall.neueBreite);
    EXPECT_EQ(o.ZellenHoehe, fall.neueHoehe);
    EXPECT_EQ(o.RandBreite, fall.randBreite);
    EXPECT_EQ(o.RandHoehe, fall.randHoehe);
}

// Only one side of the cell changes. A ratio of 0.9 narrows it to 1920 x 0.9 = 1728 and keeps the
// height. A ratio of 1.5 lowers it to 1920 / 1.5 = 1280 and keeps the width. In the small cases 5
// / 2 = 2.5 becomes 2 and 7 / 2 = 3.5 becomes 4.
INSTANTIATE_TEST_SUITE_P(
    , DieZelleNimmtDieProportionenDesBildesAn,
    ::testing::Values(Zellenform{"quadratisch", 1920, 1920, 1.0f, 1920, 1920, 213, 213},
                      Zellenform{"hoch", 1920, 1920, 0.9f, 1728, 1920, 192, 213},
                      Zellenform{"breit", 1920, 1920, 1.5f, 1920, 1280, 213, 142},
                      // 2.5 rounds to even
                      Zellenform{"klein_2_5_gerade_gerundet", 5, 5, 2.0f, 5, 2, 1, 0},
                      // 3.5 rounds to even
                      Zellenform{"klein_3_5_gerade_gerundet", 7, 7, 2.0f, 7, 4, 1, 0},
                      Zellenform{"klein_hoch", 5, 5, 0.5f, 2, 5, 0, 1}),
    NachName());

}  // namespace

// With 7 x 4 x 1 = 28 stimuli, (95 - 50) / 28 = 1.6071428... With 10 x 6 x 2 = 120 stimuli and a
// falling goal, the step is negative: (60 - 80) / 120.
TEST(Feldregeln, ErfolgszuwachsUndAnfangssollzeit) {
    Optionen o;
    o.AnzahlX = 7;
    o.AnzahlY = 4;
    o.AnzahlSeiten = 1;
    o.ErfolgBeginn = 50;
    o.ErfolgEnde = 95;
    EXPECT_DOUBLE_EQ(erfolgZuwachsBerechnen(o), 1.6071428571428572);
    o.AnzahlX = 10;
    o.AnzahlY = 6;
    o.AnzahlSeiten = 2;
    o.ErfolgBeginn = 80;
    o.ErfolgEnde = 60;
    EXPECT_DOUBLE_EQ(erfolgZuwachsBerechnen(o), -20.0 / 120.0);

    // Each mode takes its start from a different place: adaptive uses Startwert (400), fixed uses
    // Sollzeit (420), and adaptive-plus uses NaechsteSollzeit at index AnzahlMessungen, which is
    // slot 3 here and holds 287.
    Ergebnisse e;
    e.AnzahlMessungen = 3;
    e.NaechsteSollzeit[3] = 287;
    o.Startwert = 400;
    o.Sollzeit = 420;
    o.SollzeitModus = ModusAdaptiv;
    EXPECT_EQ(anfangsSollzeit(o, e), 400.0);
    o.SollzeitModus = ModusFix;
    EXPECT_EQ(anfangsSollzeit(o, e), 420.0);
    o.SollzeitModus = ModusAdaptivPlus;
    EXPECT_EQ(anfangsSollzeit(o, e), 287.0);
}

// Only the two pictures under the program folder's Bilder get fixed ratios (0.9 and 1.0). Any
// other path takes width / height of the given size, 300 / 200 = 1.5. An empty size gives 1.0.
TEST(Feldregeln, NurDieBeidenMitgeliefertenBilderHabenFesteProportionen) {
    const ProgrammZustand z(QStringLiteral("/opt/glitzer"));
    const QSize breit(300, 200);
    EXPECT_FLOAT_EQ(
        bildverhaeltnisBestimmen(QStringLiteral("/opt/glitzer/Bilder/Orang.bmp"), breit, z), 0.9f);
    EXPECT_FLOAT_EQ(
        bildverhaeltnisBestimmen(QStringLiteral("/opt/glitzer/Bilder/Herzchen.bmp"), breit, z),
        1.0f);
    // The comparison is exact, case and all.
    EXPECT_FLOAT_EQ(
        bildverhaeltnisBestimmen(QStringLiteral("/opt/glitzer/Bilder/orang.bmp"), breit, z), 1.5f);
    EXPECT_FLOAT_EQ(bildverhaeltnisBestimmen(QStringLiteral("/tmp/Bilder/Orang.bmp"), breit, z),
                    1.5f);
    EXPECT_FLOAT_EQ(bildverhaeltnisBestimmen(QStringLiteral("/tmp/leer.bmp"), QSize(), z), 1.0f);
}

// Each box's row of the table: its own box, a default its own limits accept, and a record field
// that takes a value and gives it back as the box shows it.
class Feldbeschreibungen : public ::testing::TestWithParam<Feld> {};

// The default must be a number between the lower bound and the upper bound, where the lower bound
// is untergrenzeBeimVerlassen when that is set. The upper bound itself must fit the field. A mask
// is present exactly when the field's visibility is not Immer.
TEST_P(Feldbeschreibungen, ZeileStimmtMitIhremFeldUndDatensatzUeberein) {
    const Feld f = GetParam();
    const Feldbeschreibung& b = beschreibung(f);
    EXPECT_EQ(b.feld, f);
    const Feldwert vorgabe = feldwertLesen(b.vorgabe);
    ASSERT_TRUE(vorgabe.zahl());
    EXPECT_GE(vorgabe.wert, b.untergrenzeBeimVerlassen.value_or(b.untergrenze));
    EXPECT_LE(vorgabe.wert, b.obergrenze);
    EXPECT_TRUE(passtInsFeld(f, b.obergrenze));
    EXPECT_FALSE(b.leermeldung.isEmpty());
    EXPECT_FALSE(b.grenzmeldung.isEmpty());
    EXPECT_EQ(b.maske != nullptr, b.sichtbarkeit != Sichtbarkeit::Immer);

    // Writing one field leaves every other as it was.
    Optionen o;
    // This expects a fresh Optionen to hold 0 in every field, so a stray write into a neighbouring
    // record field shows as a non-zero value.
    inDatensatzSchreiben(o, f, 123);
    EXPECT_EQ(datensatzText(o, f), QStringLiteral("123"));
    for (Feld andere : alleFelder) {
        if (andere != f) {
            EXPECT_EQ(wertImDatensatz(o, andere), 0) << beschreibung(andere).name;
        }
    }
}

// Skipping three characters assumes every box name has at least three, the "txt" prefix.
INSTANTIATE_TEST_SUITE_P(, Feldbeschreibungen, ::testing::ValuesIn(alleFelder),
                         [](const ::testing::TestParamInfo<Feld>& fall) {
                             // "txtAnzahlX" -> "AnzahlX"
                             return std::string(beschreibung(fall.param).name + 3);
                         });

// Every ordered pair is compared, so each pair is checked twice. The names are compared by their
// content, not by their pointers.
TEST(Feldtabelle, JedeBoxHatIhrenEigenenNamenUndDatensatzfeld) {
    for (Feld a : alleFelder) {
        for (Feld b : alleFelder) {
            if (a != b) {
                EXPECT_STRNE(beschreibung(a).name, beschreibung(b).name);
                EXPECT_NE(beschreibung(a).datensatz, beschreibung(b).datensatz);
            }
        }
    }
}
