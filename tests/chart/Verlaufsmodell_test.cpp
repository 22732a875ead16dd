// The progress chart's model: scale from the largest median, plot area, grid and labels, run
// positions in both label modes and the print layout, medians outside the range, mean and SD
// bars, the read-out under the mouse, the range lists and a stored range that no longer fits.
#include <gtest/gtest.h>

#include <vector>

#include "logik/chart/Verlaufsmodell.h"
#include "tests/support/Fallname.h"
#include "tests/support/Laufbau.h"

namespace {

// Dates are whole day counts, so Montag + 1 is the next day and Montag + 40 is forty days on.
constexpr double Montag = 45306.0;  // 15.01.2024

// A screen of 20000 × 10000 twips: x axis at 9000 from 1400 to 16400 (15000 long), y axis from
// 2000 up, so 7000 high.
Verlaufsmasse masse() {
    // Every expected twip below is derived from these five values, so changing one shifts the
    // expectations of nearly every test.
    return {20000, 10000, 1200, 500, 1000};
}

// Brace initialisation such as {300} sets only the median; the mean of 300, the SD of 40 and the
// date Montag are then the defaults.
struct Lauf {
    int16_t median;
    double mittelwert = 300;
    double sd = 40;
    double datum = Montag;
};

// Stores the runs in order; laeufeEintragen calls back with a 1-based k, hence the k - 1 into the
// vector.
Ergebnisse ergebnisse(const std::vector<Lauf>& laeufe) {
    Ergebnisse e;
    laeufeEintragen(e, static_cast<int>(laeufe.size()), [&laeufe](int k) {
        const Lauf& l = laeufe[static_cast<size_t>(k - 1)];
        return Testlauf{.datum = l.datum,
                        .median = l.median,
                        .mittelwert = l.mittelwert,
                        .standardabweichung = l.sd};
    });
    return e;
}

// Draws e as the screen does after opening: the stored range applied, then one drawing.
Verlaufsgrafik zeichnen(const Ergebnisse& e, Optionen o, bool druckModus = false,
                        bool datumsModus = false) {
    // The grid count comes from the largest stored median: four 25 ms lines per hundred up to the
    // next hundred above it, plus one hundred more. For example, 350 gives 20 lines (top 500 ms),
    // and 400 gives 24 lines (top 600 ms).
    const int16_t gitter = anzahlGitterlinien(maxMedian(e));
    // The stored range must be checked against this count before drawing, as the screen does; an
    // unfit range is replaced by the automatic one here.
    bereichBeimOeffnen(o, gitter);
    return verlaufsgrafikBerechnen(e, o, masse(), yAchsenLaenge(masse()), gitter, druckModus,
                                   datumsModus);
}

// Min and max are indexes into the 25 ms list, not milliseconds: 4 stands for 100 ms and 8 for 200
// ms.
Optionen benutzerbereich(int16_t min, int16_t max) {
    Optionen o;
    o.GrafikBenutzerdefiniert = 1;
    o.GrafikMin = min;
    o.GrafikMax = max;
    return o;
}

// One case per value: the largest median and the grid line count expected for it.
struct Skala {
    int16_t maxMedian;
    int16_t gitterlinien;
};

class AutomatischeObergrenze : public ::testing::TestWithParam<Skala> {};

TEST_P(AutomatischeObergrenze, AusDemGroesstenMedian) {
    EXPECT_EQ(anzahlGitterlinien(GetParam().maxMedian), GetParam().gitterlinien);
}

INSTANTIATE_TEST_SUITE_P(, AutomatischeObergrenze,
                         ::testing::Values(Skala{350, 20}, Skala{399, 20}, Skala{400, 24},
                                           Skala{60, 8}, Skala{0, 8}, Skala{100, 12}),
                         [](const ::testing::TestParamInfo<Skala>& fall) {
                             // The medians are distinct, so the generated test names are unique.
                             return "Median_" + std::to_string(fall.param.maxMedian);
                         });

TEST(Verlaufsskala, DerGroessteMedianDerGespeichertenLaeufe) {
    Ergebnisse e = ergebnisse({{60}, {400}, {399}});
    // The median arrays are indexed from 1, so index 4 lies past the three stored runs and must
    // not count.
    e.Median[4] = 900;  // beyond the stored runs
    EXPECT_EQ(maxMedian(e), 400);
    // Negative medians never raise the maximum above its start of 0.
    EXPECT_EQ(maxMedian(ergebnisse({{-5}, {-1}})), 0);
}

TEST(Verlaufsflaeche, AchsenUndGerundeteLaengen) {
    Verlaufsmasse m = masse();
    EXPECT_DOUBLE_EQ(achseY(m), 9000);
    EXPECT_DOUBLE_EQ(achseX1(m), 1400);
    EXPECT_DOUBLE_EQ(achseX2(m, false), 16400);
    EXPECT_DOUBLE_EQ(achseX2(m, true), 19000);
    // This rounded length is what zeichnen passes on, so its rounding decides the twips per ms of
    // every chart.
    EXPECT_EQ(yAchsenLaenge(m), 7000);
    m.ueberschriftHoehe = 1000.5;  // 6999.5: halves go to even
    EXPECT_EQ(yAchsenLaenge(m), 7000);
    m.ueberschriftHoehe = 1001.5;  // 6998.5
    EXPECT_EQ(yAchsenLaenge(m), 6998);

    const Verlaufsgrafik g = zeichnen(ergebnisse({{300}, {300}}), {});
    // Y1 is the y axis's top: 9000 - 7000.
    EXPECT_DOUBLE_EQ(g.Y1, 2000);
    // 16400 - 1400.
    EXPECT_EQ(g.XAchsenLaenge, 15000);
}

TEST(Verlaufsgitter, AutomatischerBereichBeiGroesstemMedian400) {
    // With a largest median of 400 there are 24 lines, and the automatic range runs from index 4
    // to 24, which is 20 steps of 350 twips each, or 14 twips per ms.
    const Verlaufsgrafik g = zeichnen(ergebnisse({{400}, {250}}), {});
    EXPECT_EQ(g.SkalaUnten, 100);
    EXPECT_EQ(g.SkalaOben, 600);
    EXPECT_EQ(g.AnzahlSkalenschritte, 20);
    ASSERT_EQ(g.gitter.size(), 21u);
    for (size_t j = 0; j < g.gitter.size(); ++j) {
        const Gitterlinie& l = g.gitter[j];
        const int k = 4 + static_cast<int>(j);
        SCOPED_TRACE(k);
        EXPECT_EQ(l.k, k);
        EXPECT_DOUBLE_EQ(l.y, 9000 - 350.0 * (k - 4));
        EXPECT_DOUBLE_EQ(l.y, g.y(25 * k));
        EXPECT_EQ(l.text, QString::number(25 * k));
        // Every second line (each 50 ms) is labelled; every fourth (each 100 ms) is drawn solid
        // and bold.
        EXPECT_EQ(l.beschriftet, k % 2 == 0);
        EXPECT_EQ(l.durchgezogen, k % 4 == 0);
        EXPECT_EQ(l.fett, k % 4 == 0);
        EXPECT_DOUBLE_EQ(l.beschriftungRechts, 1400 - 300);
    }
    EXPECT_DOUBLE_EQ(g.gitter.front().y, g.achseY);
    EXPECT_DOUBLE_EQ(g.gitter.back().y, g.Y1);
    // (400 - 100) ms × 14 twips above the x axis.
    EXPECT_DOUBLE_EQ(g.laeufe[0].median.y(), 9000 - 14.0 * 300);  // 400 ms
    EXPECT_DOUBLE_EQ(g.laeufe[1].median.y(), 9000 - 14.0 * 150);
}

TEST(Verlaufsgitter, BenutzerbereichAbNullUndAbUngerademIndex) {
    const Ergebnisse e = ergebnisse({{400}, {250}});

    // Index 0 is divisible by four, so the line at the x axis is labelled, bold and solid.
    const Verlaufsgrafik ab0 = zeichnen(e, benutzerbereich(0, 8));
    ASSERT_EQ(ab0.gitter.size(), 9u);
    EXPECT_DOUBLE_EQ(ab0.gitter[0].y, ab0.achseY);
    EXPECT_EQ(ab0.gitter[0].text, "0");
    EXPECT_TRUE(ab0.gitter[0].beschriftet);
    EXPECT_TRUE(ab0.gitter[0].fett);
    EXPECT_TRUE(ab0.gitter[0].durchgezogen);

    // From index 5 (125 ms), the first line is odd and unlabelled, while the next one (150 ms) is
    // labelled.
    const Verlaufsgrafik ab125 = zeichnen(e, benutzerbereich(5, 24));
    EXPECT_EQ(ab125.SkalaUnten, 125);
    ASSERT_EQ(ab125.gitter.size(), 20u);
    EXPECT_EQ(ab125.gitter[0].k, 5);
    EXPECT_DOUBLE_EQ(ab125.gitter[0].y, ab125.achseY);
    EXPECT_FALSE(ab125.gitter[0].beschriftet);
    EXPECT_TRUE(ab125.gitter[1].beschriftet);
    EXPECT_EQ(ab125.gitter[1].text, "150");
}

TEST(Verlaufslaeufe, ZweiLaeufeAufEinemUndZweiDrittelnDerAchse) {
    // With n runs the step is the axis length / (n + 1): 15000 / 3 = 5000, so the ticks sit at
    // 6400 and 11400.
    const Verlaufsgrafik g = zeichnen(ergebnisse({{300}, {300}}), {});
    ASSERT_EQ(g.laeufe.size(), 2u);
    EXPECT_DOUBLE_EQ(g.laeufe[0].x, 1400 + 5000);
    EXPECT_DOUBLE_EQ(g.laeufe[1].x, 1400 + 10000);
    // Ticks reach 100 twips either side of the x axis, and the labels start 250 twips below it.
    EXPECT_DOUBLE_EQ(g.laeufe[0].strichOben, 8900);
    EXPECT_DOUBLE_EQ(g.laeufe[0].strichUnten, 9100);
    EXPECT_DOUBLE_EQ(g.laeufe[1].beschriftungOben, 9250);
    EXPECT_EQ(g.laeufe[1].nummerText, "2");

    // n runs give n - 1 median segments.
    ASSERT_EQ(g.medianverlauf.size(), 1u);  // equal medians: a horizontal segment
    EXPECT_EQ(g.medianverlauf[0].p1(), g.laeufe[0].median);
    EXPECT_EQ(g.medianverlauf[0].p2(), g.laeufe[1].median);
    EXPECT_DOUBLE_EQ(g.medianverlauf[0].dy(), 0);
}

TEST(Verlaufslaeufe, WerteAusserhalbDesBereichsLiegenAusserhalbDerFlaeche) {
    // 60 ms under the automatic range's 100 ms at the x axis (range 100..300 ms, 35 twips per
    // ms); 400 ms above a user range up to 200 ms.
    const Verlaufsgrafik auto60 = zeichnen(ergebnisse({{60}, {150}}), {});
    // The largest median is 150, so there are 12 lines and a range of 100..300 ms, which is 200 ms
    // on 7000 twips. The 60 ms run is placed unclamped, 1400 twips below the axis.
    EXPECT_DOUBLE_EQ(auto60.laeufe[0].median.y(), 9000 + 40 * 35.0);
    EXPECT_GT(auto60.laeufe[0].median.y(), auto60.achseY);
    EXPECT_EQ(auto60.medianverlauf[0].p1(), auto60.laeufe[0].median);

    const Verlaufsgrafik darueber = zeichnen(ergebnisse({{400}, {150}}), benutzerbereich(0, 8));
    // The user range 0..200 ms also gives 35 twips per ms, so 400 ms lies 14000 twips up, 5000
    // above the y axis's top.
    EXPECT_DOUBLE_EQ(darueber.laeufe[0].median.y(), 9000 - 7000.0 * 2);
    EXPECT_LT(darueber.laeufe[0].median.y(), darueber.Y1);
}

TEST(Verlaufslaeufe, MittelwertUndEineStandardabweichungUmIhn) {
    Optionen o;
    o.ZeigeMittelwertSD = 1;
    // Automatic range 100..600 ms: 14 twips per ms.
    const Verlaufsgrafik g = zeichnen(ergebnisse({{400, 300, 40}, {380, 310, 0}}), o);
    EXPECT_TRUE(g.mittelwertSichtbar);
    const Laufpunkt& a = g.laeufe[0];
    EXPECT_EQ(a.mittelwert, QPointF(a.x, 9000 - 14.0 * 200));
    EXPECT_DOUBLE_EQ(a.sdEndeMinus, 9000 - 14.0 * 180);  // 280 ms
    EXPECT_DOUBLE_EQ(a.sdEndePlus, 9000 - 14.0 * 220);   // 320 ms
    // The SD caps reach 67.5 twips either side of the run.
    EXPECT_DOUBLE_EQ(a.kappeLinks, a.x - 67.5);
    EXPECT_DOUBLE_EQ(a.kappeRechts, a.x + 67.5);

    const Laufpunkt& ohneStreuung = g.laeufe[1];
    // An SD of 0 collapses the bar onto the mean.
    EXPECT_DOUBLE_EQ(ohneStreuung.sdEndeMinus, ohneStreuung.mittelwert.y());
    EXPECT_DOUBLE_EQ(ohneStreuung.sdEndePlus, ohneStreuung.mittelwert.y());

    // The default options do not show the mean.
    EXPECT_FALSE(zeichnen(ergebnisse({{400}, {380}}), {}).mittelwertSichtbar);
}

TEST(Verlaufslaeufe, DatumNurAmErstenLaufEinesTages) {
    // Run 5 returns to Monday after Tuesday, so the date is shown whenever a run's day differs
    // from the day of the run before it.
    const Ergebnisse e = ergebnisse({{300, 0, 0, Montag},
                                     {300, 0, 0, Montag},
                                     {300, 0, 0, Montag + 1},
                                     {300, 0, 0, Montag + 1},
                                     {300, 0, 0, Montag}});
    // In date mode no numbers are shown; the date label has no year.
    const Verlaufsgrafik datum = zeichnen(e, {}, false, true);
    const std::vector<bool> erwartet = {true, false, true, false, true};
    for (size_t j = 0; j < erwartet.size(); ++j) {
        EXPECT_EQ(datum.laeufe[j].datumSichtbar, erwartet[j]) << j + 1;
        EXPECT_FALSE(datum.laeufe[j].nummerSichtbar);
    }
    EXPECT_EQ(datum.laeufe[0].datumText, "15.01.");
    EXPECT_EQ(datum.laeufe[2].datumText, "16.01.");

    const Verlaufsgrafik nummer = zeichnen(e, {}, false, false);
    for (const Laufpunkt& p : nummer.laeufe) {
        EXPECT_TRUE(p.nummerSichtbar);
        EXPECT_FALSE(p.datumSichtbar);
    }
}

TEST(Verlaufslaeufe, DruckRuecktLaeufeAufDieLaengereAchse) {
    const Ergebnisse e = ergebnisse({{300}, {350}, {320}});
    const Verlaufsgrafik bildschirm = zeichnen(e, {});
    // Print mode uses the longer axis to 19000 (17600 long), placing three runs at steps of 17600
    // / 4 = 4400 instead of 15000 / 4 = 3750. The y scale is the same in both.
    const Verlaufsgrafik druck = zeichnen(e, {}, true);
    EXPECT_DOUBLE_EQ(druck.X2, 19000);
    EXPECT_EQ(druck.XAchsenLaenge, 17600);
    for (int j = 0; j < 3; ++j) {
        EXPECT_DOUBLE_EQ(bildschirm.laeufe[j].x, 1400 + 3750.0 * (j + 1));
        EXPECT_DOUBLE_EQ(druck.laeufe[j].x, 1400 + 4400.0 * (j + 1));
        EXPECT_DOUBLE_EQ(druck.laeufe[j].median.y(), bildschirm.laeufe[j].median.y());
    }
    ASSERT_EQ(druck.gitter.size(), bildschirm.gitter.size());
    EXPECT_DOUBLE_EQ(druck.gitter[3].y, bildschirm.gitter[3].y);
}

TEST(Verlaufslaeufe, TausendLaeufeAlleNummernZwischenDenAchsenenden) {
    // Even 1000 runs are all numbered; none is thinned out, and the last lies just short of the
    // axis end.
    std::vector<Lauf> laeufe(1000, Lauf{300});
    const Verlaufsgrafik g = zeichnen(ergebnisse(laeufe), {});
    ASSERT_EQ(g.laeufe.size(), 1000u);
    EXPECT_EQ(g.medianverlauf.size(), 999u);
    EXPECT_DOUBLE_EQ(g.laeufe[999].x, 1400 + 15000.0 * 1000 / 1001);
    for (const Laufpunkt& p : g.laeufe)
        EXPECT_TRUE(p.nummerSichtbar);
}

// Crossed or beyond the data, as a damaged settings file could hold it: no division by a range of
// no steps, the automatic range instead.
class UnpassenderBereich : public ::testing::TestWithParam<std::pair<int16_t, int16_t>> {};

// The calculation is called without bereichBeimOeffnen, so it must itself reject the range: none
// of these is drawn, and the automatic 100..600 ms with its 21 lines is used instead.
TEST_P(UnpassenderBereich, WirdAutomatischGezeichnet) {
    const Ergebnisse e = ergebnisse({{400}, {250}});
    const Optionen o = benutzerbereich(GetParam().first, GetParam().second);
    const Verlaufsgrafik g = verlaufsgrafikBerechnen(e, o, masse(), 7000, 24, false, false);
    EXPECT_EQ(g.SkalaUnten, 100);
    EXPECT_EQ(g.SkalaOben, 600);
    EXPECT_EQ(g.gitter.size(), 21u);
}

// "Min_bis_Max", a minus as "minus".
std::string bereichsname(const ::testing::TestParamInfo<std::pair<int16_t, int16_t>>& fall) {
    const auto zahl = [](int16_t z) {
        // Test names cannot hold a minus sign. int{z} widens the value before std::abs.
        return (z < 0 ? "minus" : "") + std::to_string(std::abs(int{z}));
    };
    return zahl(fall.param.first) + "_bis_" + zahl(fall.param.second);
}

INSTANTIATE_TEST_SUITE_P(, UnpassenderBereich,
                         ::testing::Values(std::pair<int16_t, int16_t>{12, 12},
                                           std::pair<int16_t, int16_t>{20, 8},
                                           std::pair<int16_t, int16_t>{4, 40},
                                           std::pair<int16_t, int16_t>{-2, 8}),
                         bereichsname);

// The expected return value of bereichBeimOeffnen, then the switch and indexes expected
// afterwards.
struct GespeicherterBereich {
    const char* name;
    Optionen gespeichert;
    bool verworfen;
    int16_t schalter, min, max;
};

// The switch is left as the default Optionen sets it; only a stored range of 0..3 is given, to be
// overwritten.
Optionen bereichAus() {
    Optionen aus;
    aus.GrafikMin = 0;
    aus.GrafikMax = 3;
    return aus;
}

class GespeicherterBereichBeimOeffnen : public ::testing::TestWithParam<GespeicherterBereich> {};

TEST_P(GespeicherterBereichBeimOeffnen, Verlaufsbereich) {
    const GespeicherterBereich& f = GetParam();
    Optionen o = f.gespeichert;
    // It returns true only when a switched-on range is discarded. With 24 lines, any range that is
    // empty, crossed, below index 0 or beyond 24 becomes the automatic 4..24 with the switch off.
    // A switched-off range also becomes 4..24, but this is not reported.
    EXPECT_EQ(bereichBeimOeffnen(o, 24), f.verworfen);
    EXPECT_EQ(o.GrafikBenutzerdefiniert, f.schalter);
    EXPECT_EQ(o.GrafikMin, f.min);
    EXPECT_EQ(o.GrafikMax, f.max);
}

INSTANTIATE_TEST_SUITE_P(, GespeicherterBereichBeimOeffnen,
                         ::testing::ValuesIn(std::vector<GespeicherterBereich>{
                             {"2_bis_10", benutzerbereich(2, 10), false, 1, 2, 10},
                             {"die_ganze_Liste", benutzerbereich(0, 24), false, 1, 0, 24},
                             {"Ergebnisse_seither_geloescht", benutzerbereich(5, 30), true, 0, 4,
                              24},
                             {"kein_Gitterschritt", benutzerbereich(12, 12), true, 0, 4, 24},
                             {"gekreuzt", benutzerbereich(13, 12), true, 0, 4, 24},
                             {"kein_Eintrag_der_Listen", benutzerbereich(-1, 12), true, 0, 4, 24},
                             // off: the automatic range, stored
                             {"aus", bereichAus(), false, 0, 4, 24},
                         }),
                         NachName());

TEST(Verlaufsbereich, SchalterEinBehaeltAusSetztAutomatischenBereich) {
    Optionen o = benutzerbereich(0, 8);
    // Switching on keeps the stored indexes. Switching off resets them to 4..gitter, and switching
    // on again takes those as the user range.
    bereichSchalten(o, true, 24);
    EXPECT_EQ(o.GrafikMin, 0);
    EXPECT_EQ(o.GrafikMax, 8);
    bereichSchalten(o, false, 24);
    EXPECT_EQ(o.GrafikBenutzerdefiniert, 0);
    EXPECT_EQ(o.GrafikMin, 4);
    EXPECT_EQ(o.GrafikMax, 24);
    bereichSchalten(o, true, 24);
    EXPECT_EQ(o.GrafikBenutzerdefiniert, 1);
    EXPECT_EQ(o.GrafikMin, 4);
    EXPECT_EQ(o.GrafikMax, 24);
}

TEST(Verlaufsbereich, Bereichsliste) {
    // gitter + 1 entries in steps of 25 ms, starting at 0.
    const QStringList l = bereichsliste(8);
    EXPECT_EQ(l, QStringList({"0", "25", "50", "75", "100", "125", "150", "175", "200"}));
}

const QString kleinerAlsMax =
    QStringLiteral("Bitte wählen Sie einen Wert, der kleiner ist als Max!");
const QString groesserAlsMin =
    QStringLiteral("Bitte wählen Sie einen Wert, der größer ist als Min!");

// Which list is chosen from, the value chosen in ms, whether it is accepted, and the indexes
// expected afterwards.
struct Listenwahl {
    bool minListe;
    int wertMs;
    bool angenommen;
    int16_t min, max;
};

class WahlInDenListen : public ::testing::TestWithParam<Listenwahl> {};

// Each choice starts from the range 100..300 ms (indexes 4..12).
TEST_P(WahlInDenListen, Verlaufsbereich) {
    const Listenwahl& f = GetParam();
    Optionen o = benutzerbereich(4, 12);
    // The ms value is divided into a 25 ms index (275 gives 11). Min must stay below Max and Max
    // above Min. A refusal leaves o unchanged and returns the matching message.
    const Bereichswahl w = f.minListe ? minWaehlen(o, f.wertMs) : maxWaehlen(o, f.wertMs);
    EXPECT_EQ(w.angenommen, f.angenommen);
    EXPECT_EQ(w.meldung, f.angenommen ? QString() : (f.minListe ? kleinerAlsMax : groesserAlsMin));
    EXPECT_EQ(o.GrafikMin, f.min);
    EXPECT_EQ(o.GrafikMax, f.max);
}

INSTANTIATE_TEST_SUITE_P(
    , WahlInDenListen,
    ::testing::Values(Listenwahl{true, 0, true, 0, 12}, Listenwahl{true, 275, true, 11, 12},
                      Listenwahl{true, 300, false, 4, 12}, Listenwahl{true, 400, false, 4, 12},
                      Listenwahl{false, 125, true, 4, 5}, Listenwahl{false, 600, true, 4, 24},
                      Listenwahl{false, 100, false, 4, 12}, Listenwahl{false, 50, false, 4, 12}),
    [](const ::testing::TestParamInfo<Listenwahl>& fall) {
        return (fall.param.minListe ? "Min_" : "Max_") + std::to_string(fall.param.wertMs);
    });

// Test names cannot hold a point, hence 6399_5.
struct Ablesestelle {
    const char* name;
    double x;
    int index;
};

class IndexZwischenDenStrichen : public ::testing::TestWithParam<Ablesestelle> {};

// Two runs on 15000 twips from 1400: ticks at 6400 and 11400, steps of 5000.
TEST_P(IndexZwischenDenStrichen, Verlaufsablesung) {
    // The index is floor((x - 1400) / 5000). It is 0 before the first tick, n at and past the
    // last, and -1 left of the axis.
    EXPECT_EQ(ablesungsIndex(GetParam().x, 1400, 15000, 2), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(
    , IndexZwischenDenStrichen,
    ::testing::Values(Ablesestelle{"1400", 1400, 0}, Ablesestelle{"6399_5", 6399.5, 0},
                      Ablesestelle{"6400", 6400, 1}, Ablesestelle{"11399_5", 11399.5, 1},
                      Ablesestelle{"11400", 11400, 2}, Ablesestelle{"16399_5", 16399.5, 2},
                      Ablesestelle{"16400", 16400, 3},
                      Ablesestelle{"1000_vor_der_Achse", 1000, -1}),
    NachName());

TEST(Verlaufsablesung, IndexAufJedemStrich) {
    // On every tick of an awkward spacing, as the model placed it.
    Verlaufsmasse m = masse();
    // A width of 20001 makes the tick spacing fractional. The index must still be exactly p.i at
    // the model's own x and one less a hundredth before it, so the read-out and the model must
    // place the ticks alike.
    m.W = 20001;
    std::vector<Lauf> laeufe(7, Lauf{300});
    const Ergebnisse e = ergebnisse(laeufe);
    const Verlaufsgrafik g = verlaufsgrafikBerechnen(e, {}, m, 7000, 12, false, false);
    for (const Laufpunkt& p : g.laeufe) {
        EXPECT_EQ(ablesungsIndex(p.x, g.X1, g.XAchsenLaenge, 7), p.i);
        EXPECT_EQ(ablesungsIndex(p.x - 0.01, g.X1, g.XAchsenLaenge, 7), p.i - 1);
    }
}

struct Zeigerstelle {
    double x, y;
    bool sichtbar;
};

class NurUeberDerFlaecheUndUeberEinemLauf : public ::testing::TestWithParam<Zeigerstelle> {};

TEST_P(NurUeberDerFlaecheUndUeberEinemLauf, Verlaufsablesung) {
    const Verlaufsgrafik g = zeichnen(ergebnisse({{300}, {320}}), {});
    // A read-out needs y between Y1 (2000) and the x axis (9000), both included, and x from the
    // first tick (6400) to the axis end (16400).
    EXPECT_EQ(ablesungSichtbar(GetParam().x, GetParam().y, g, 2), GetParam().sichtbar);
}

INSTANTIATE_TEST_SUITE_P(
    , NurUeberDerFlaecheUndUeberEinemLauf,
    ::testing::Values(Zeigerstelle{6400, 5000, true}, Zeigerstelle{16399, 5000, true},
                      Zeigerstelle{6400, 2000, true}, Zeigerstelle{6400, 9000, true},
                      Zeigerstelle{6399, 5000, false}, Zeigerstelle{6400, 1999, false},
                      Zeigerstelle{6400, 9001, false}, Zeigerstelle{16401, 5000, false},
                      Zeigerstelle{1399, 5000, false}),
    [](const ::testing::TestParamInfo<Zeigerstelle>& fall) {
        // The names truncate x and y to whole twips; each case keeps a distinct pair.
        return std::to_string(static_cast<int>(fall.param.x)) + "_" +
               std::to_string(static_cast<int>(fall.param.y));
    });

TEST(Verlaufsablesung, TextUndRing) {
    Ergebnisse e = ergebnisse({{300}, {287, 0, 0, Montag + 1}});
    // The run number is 1-based, and the full date takes the year. Lines end in CRLF.
    EXPECT_EQ(ablesungstext(e, 2), " Messung 2:\r\n Datum  = 16.01.2024 \r\n Median =   287 msec ");

    // Both rectangles are 405 twips wide and centred on x = 1000. The 855-high frame extends 225
    // twips above and below the circle, so both are centred at y = 5022.5, not at the point's
    // 5000.
    EXPECT_EQ(ringRahmen(QPointF(1000, 5000)), QRectF(797.5, 4595, 405, 855));
    EXPECT_EQ(ringKreis(QPointF(1000, 5000)), QRectF(797.5, 4820, 405, 405));
}

TEST(Verlaufstexte, KopfUndTitel) {
    // The period runs from the first run's date to the last run's date, 40 days after it.
    const Ergebnisse e = ergebnisse({{300}, {300}, {300, 0, 0, Montag + 40}});
    EXPECT_EQ(verlaufsUeberschrift(3),
              "Ergebnisverlauf über 3 Trainingseinheiten\r\n(Mediane der Reaktionszeiten in msec)");
    EXPECT_EQ(verlaufsName("Anna Über"), "Name:\r\nAnna Über");
    EXPECT_EQ(verlaufsZeitraum(e), "Zeitraum:\r\n15.01.2024 bis \r\n24.02.2024");
    EXPECT_EQ(verlaufsTitel(), "  Verlaufsgrafik");
    EXPECT_EQ(druckTitel(), QString::fromUtf8("  Torvink Therapieprogramme / Modul "
                                              "\x60Glitzertupfjagen\xC2\xB4"));
}

}  // namespace
