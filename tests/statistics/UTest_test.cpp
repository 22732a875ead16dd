// The U comparison of two runs: ranks, ties, rank sums, z, the decision and the label texts; the
// undefined cases; the rules of the two run selection boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "logik/statistics/UTest.h"
#include "tests/statistics/Textausgabe.h"
#include "tests/support/Fallname.h"
#include "tests/support/Laufbau.h"

namespace {

// Stores `zeiten` as run k's valid times.
void laufSetzen(Ergebnisse& e, int k, const std::vector<int16_t>& zeiten) {
    // Only the times are named. NurDieGueltigenZeitenZaehlen lowers the valid count afterwards,
    // which shows the count follows the number of times given.
    laufEintragen(e, k, {.zeiten = zeiten});
}

// This text is shown when either run has fewer than 10 values, whatever z is.
const QString Ungenuegend = QStringLiteral(
    "Ungenügende Datenlage \r\n(jeweils mind. 10 Einzelwerte bei beiden Messungen!)");
const QString KeinUnterschied = QStringLiteral("Kein signifikanter Leistungsunterschied");
QString besserIn(int messung) {
    return QStringLiteral("Signifikanter Leistungsunterschied: Bessere Leistung in Messung %1")
        .arg(messung);
}

// Kurz10 has a tie at 260, and its upper values meet Lang10 at 300 to 330, so the ranks include
// ties across the runs.
const std::vector<int16_t> Kurz10{250, 260, 260, 270, 280, 290, 300, 310, 320, 330};
const std::vector<int16_t> Lang10{300, 310, 320, 330, 340, 350, 360, 370, 380, 390};

struct Fall {
    const char* name;
    std::vector<int16_t> zeiten1, zeiten2;
    bool getauscht;  // the runs are compared as (2, 1)
    int n1, n2;
    const char *t1, *t2, *u;
    // z is held as z × 10000 in a whole number. zText is the same value as shown.
    int64_t zWert;
    const char* zText;
    // This is the run named better. It is the first compared run when z ≥ 0 and the second when z
    // < 0, as the exchanged case and the case just below 1.96 show.
    int besser;
    QString entscheidung;
};

// "zwei gleiche Zeiten" checks the tie handling: U1 = 6 + 6 − 7.5 = 4.5, E = 3 and S = sqrt(6/20 ×
// (10 − 0.5)) = 1.688, giving z = 0.8885.
const std::vector<Fall> beispiele{
    {"ohne Bindungen",
     {100, 110},
     {200, 210},
     false,
     2,
     2,
     "T1 = 3",
     "T2 = 7",
     "0",
     15492,
     "1,5492",
     1,
     Ungenuegend},
    {"zwei gleiche Zeiten",
     {300, 310, 320},
     {310, 330},
     false,
     3,
     2,
     "T1 = 7,5",
     "T2 = 7,5",
     "1,5",
     8885,
     "0,8885",
     1,
     Ungenuegend},
    {"je zehn Werte", Kurz10, Lang10, false, 10, 10, "T1 = 63", "T2 = 147", "8", 31809, "3,1809", 1,
     besserIn(1)},
    // Exchanged: the sign turns and the better run is still the one with shorter times.
    {"je zehn Werte getauscht", Kurz10, Lang10, true, 10, 10, "T1 = 147", "T2 = 63", "92", -31809,
     "-3,1809", 1, besserIn(1)},
    {"neun gegen zehn",
     {250, 260, 260, 270, 280, 290, 300, 310, 320},
     Lang10,
     false,
     9,
     10,
     "T1 = 49,5",
     "T2 = 140,5",
     "4,5",
     33126,
     "3,3126",
     1,
     Ungenuegend},
    // Ten values each are needed in both runs, not twenty in all.
    {"neun gegen zwanzig",
     {250, 260, 260, 270, 280, 290, 300, 310, 320},
     {300, 310, 320, 330, 340, 350, 360, 370, 380, 390,
      400, 410, 420, 430, 440, 450, 460, 470, 480, 490},
     false,
     9,
     20,
     "T1 = 49,5",
     "T2 = 385,5",
     "4,5",
     40325,
     "4,0325",
     1,
     Ungenuegend},
    // The decision uses the rounded z: 1.96001 is 1,96 and significant, -1.95994 not.
    {"z genau 1,96",
     {310, 310, 310, 320, 320, 320, 320, 320, 320, 320, 330,
      330, 330, 330, 340, 340, 340, 340, 350, 350, 350},
     {310, 310, 320, 320, 320, 320, 320, 330, 340, 340, 340, 340,
      340, 350, 350, 350, 350, 350, 350, 350, 350, 350, 350},
     false,
     21,
     23,
     "T1 = 391,5",
     "T2 = 598,5",
     "160,5",
     19600,
     "1,96",
     1,
     besserIn(1)},
    {"z knapp unter 1,96",
     {320, 330, 340, 350, 350, 360, 360, 380, 380, 380, 380},
     {310, 310, 310, 320, 330, 330, 340, 360, 360, 360, 370},
     false,
     11,
     11,
     "T1 = 156",
     "T2 = 97",
     "90",
     -19599,
     "-1,9599",
     2,
     KeinUnterschied},
};

class BeispieleMitAllenBeschriftungen : public ::testing::TestWithParam<Fall> {};

TEST_P(BeispieleMitAllenBeschriftungen, UTest) {
    const Fall& f = GetParam();
    Ergebnisse e;
    laufSetzen(e, 1, f.zeiten1);
    laufSetzen(e, 2, f.zeiten2);
    const int m1 = f.getauscht ? 2 : 1;
    const int m2 = f.getauscht ? 1 : 2;

    const UTestErgebnis r = UTestRechnen(e, m1, m2);

    // lblU is the second U throughout. For ten against ten values, U1 = 100 + 55 − 63 = 92 and U2
    // = 8, and "8" is what is shown.
    EXPECT_EQ(r.N1, f.n1);
    EXPECT_EQ(r.N2, f.n2);
    EXPECT_EQ(r.lblN1, QStringLiteral("N1 = %1").arg(f.n1));
    EXPECT_EQ(r.lblN2, QStringLiteral("N2 = %1").arg(f.n2));
    EXPECT_EQ(r.lblT1, QString::fromUtf8(f.t1));
    EXPECT_EQ(r.lblT2, QString::fromUtf8(f.t2));
    EXPECT_EQ(r.lblU, QString::fromUtf8(f.u));
    EXPECT_TRUE(r.zDefiniert);
    EXPECT_EQ(r.ZWert, f.zWert);
    EXPECT_EQ(r.lblZ, QStringLiteral("z-Wert: "));
    EXPECT_EQ(r.lblZWert, QString::fromUtf8(f.zText));
    EXPECT_EQ(r.BessereMessung, f.besser);
    EXPECT_EQ(r.lblInterpretationsergebnis, f.entscheidung);
    // Whatever the data: T1 + T2 = N (N + 1) / 2 and U1 + U2 = N1 N2.
    const int64_t n = f.n1 + f.n2;
    // T and U are kept in halves, so the identities appear doubled.
    EXPECT_EQ(r.T1Halbe + r.T2Halbe, n * (n + 1));
    EXPECT_EQ(r.U1Halbe + r.U2Halbe, 2 * int64_t{f.n1} * f.n2);
}

INSTANTIATE_TEST_SUITE_P(, BeispieleMitAllenBeschriftungen, ::testing::ValuesIn(beispiele),
                         NachName());

TEST(UTest, ZwischenwerteDerBeispiele) {
    Ergebnisse e;
    laufSetzen(e, 1, {100, 110});
    laufSetzen(e, 2, {200, 210});
    laufSetzen(e, 3, {300, 310, 320});
    laufSetzen(e, 4, {310, 330});

    const UTestErgebnis ohne = UTestRechnen(e, 1, 2);
    // Without ties S = sqrt(2 × 2 × 5 / 12) = 1.2910.
    EXPECT_NEAR(ohne.S, 1.2910, 5e-5);
    // Without a tie the correction is exactly 0.
    EXPECT_EQ(ohne.Bindungskorrektur, 0.0);

    const UTestErgebnis mit = UTestRechnen(e, 3, 4);
    EXPECT_EQ(mit.Bindungskorrektur, 0.5);  // one pair: (2^3 - 2) / 12
    // The half of a pair is the tie 310 against 310.
    EXPECT_EQ(mit.U1Halbe, 9);              // 4,5 pairs in which run 3 is shorter
    EXPECT_EQ(mit.U2Halbe, 3);
}

TEST(UTest, LaufMitSichSelbst) {
    Ergebnisse e;
    laufSetzen(e, 1, Kurz10);
    laufSetzen(e, 2, {300, 310, 320});

    // Every value ties with its copy. T1 = T2 = 20 × 21 / 4 = 105 and U = 100 / 2 = 50, so z is 0
    // and the first run counts as better.
    const UTestErgebnis zehn = UTestRechnen(e, 1, 1);
    EXPECT_EQ(zehn.T1Halbe, zehn.T2Halbe);
    EXPECT_EQ(zehn.lblT1, QStringLiteral("T1 = 105"));
    EXPECT_EQ(zehn.lblU, QStringLiteral("50"));
    EXPECT_EQ(zehn.ZWert, 0);
    EXPECT_EQ(zehn.lblZWert, QStringLiteral("0"));
    EXPECT_EQ(zehn.BessereMessung, 1);
    EXPECT_EQ(zehn.lblInterpretationsergebnis, KeinUnterschied);

    // With three values the decision is "insufficient data" even though z is 0.
    const UTestErgebnis drei = UTestRechnen(e, 2, 2);
    EXPECT_EQ(drei.ZWert, 0);
    EXPECT_EQ(drei.lblInterpretationsergebnis, Ungenuegend);
}

// Times the store holds beyond a run's count (left from a longer run, or a damaged file) take no
// part, and an earlier, larger comparison leaves nothing behind.
TEST(UTest, NurDieGueltigenZeitenZaehlen) {
    Ergebnisse e;
    // Runs 1 and 2 hold 50 and 60 times, to fill the computation's values before the smaller
    // comparison.
    laufSetzen(e, 1, std::vector<int16_t>(50, 310));
    laufSetzen(e, 2, std::vector<int16_t>(60, 320));
    // The first three times here and the first two of run 4 repeat "zwei gleiche Zeiten". The
    // lowered counts leave the other times out, so the same T, U and z must come back.
    laufSetzen(e, 3, {300, 310, 320, 310, 310, 320});
    e.AnzahlGueltigerReaktionen[3] = 3;
    laufSetzen(e, 4, {310, 330, 300, 300});
    e.AnzahlGueltigerReaktionen[4] = 2;

    const UTestErgebnis gross = UTestRechnen(e, 1, 2);
    EXPECT_EQ(gross.N1 + gross.N2, 110);

    const UTestErgebnis r = UTestRechnen(e, 3, 4);
    EXPECT_EQ(r.N1, 3);
    EXPECT_EQ(r.N2, 2);
    EXPECT_EQ(r.lblT1, QStringLiteral("T1 = 7,5"));
    EXPECT_EQ(r.lblU, QStringLiteral("1,5"));
    EXPECT_EQ(r.Bindungskorrektur, 0.5);
    EXPECT_EQ(r.ZWert, 8885);
}

// z is undefined when S is 0. Both cases show no difference at all (U1 equals its
// expectation), so z is 0: not significant, or too few values for a decision.
struct UFall {
    const char* name;
    std::vector<int16_t> zeiten1, zeiten2;
    int messung1, messung2;
    QString entscheidung;
    const char *t1, *t2, *u;
};
// All 22 times tie: T1 = 10 × 11.5 = 115 and T2 = 12 × 11.5 = 138. A run number of 0, over 1000 or
// negative contributes no values, as an empty run does.
const std::vector<UFall> ohneZ{
    {"alle Zeiten gleich", std::vector<int16_t>(10, 300), std::vector<int16_t>(12, 300), 1, 2,
     KeinUnterschied, "T1 = 115", "T2 = 138", "60"},
    {"erster Lauf ohne Werte", {}, {300, 310}, 1, 2, Ungenuegend, "T1 = 0", "T2 = 3", "0"},
    {"zweiter Lauf ohne Werte", Kurz10, {}, 1, 2, Ungenuegend, "T1 = 55", "T2 = 0", "0"},
    {"beide ohne Werte", {}, {}, 1, 2, Ungenuegend, "T1 = 0", "T2 = 0", "0"},
    {"ein Wert allein", {300}, {}, 1, 2, Ungenuegend, "T1 = 1", "T2 = 0", "0"},
    {"Lauf 0", {}, Kurz10, 0, 2, Ungenuegend, "T1 = 0", "T2 = 55", "0"},
    {"Nummer über 1000", Kurz10, {}, 1, 1001, Ungenuegend, "T1 = 55", "T2 = 0", "0"},
    {"negative Nummer", Kurz10, {}, -3, 1, Ungenuegend, "T1 = 0", "T2 = 55", "0"},
};

class UndefiniertesZ : public ::testing::TestWithParam<UFall> {};

TEST_P(UndefiniertesZ, UTest) {
    const UFall& f = GetParam();
    Ergebnisse e;
    laufSetzen(e, 1, f.zeiten1);
    laufSetzen(e, 2, f.zeiten2);

    const UTestErgebnis r = UTestRechnen(e, f.messung1, f.messung2);

    EXPECT_FALSE(r.zDefiniert);
    EXPECT_EQ(r.S, 0.0);
    EXPECT_EQ(r.ZWert, 0);
    EXPECT_EQ(r.lblZWert, QStringLiteral("0"));
    EXPECT_EQ(r.lblT1, QString::fromUtf8(f.t1));
    EXPECT_EQ(r.lblT2, QString::fromUtf8(f.t2));
    EXPECT_EQ(r.lblU, QString::fromUtf8(f.u));
    // Even an undefined z names the first given number as better, even when that number is 0 or
    // -3.
    EXPECT_EQ(r.BessereMessung, f.messung1);
    EXPECT_EQ(r.lblInterpretationsergebnis, f.entscheidung);
}

INSTANTIATE_TEST_SUITE_P(, UndefiniertesZ, ::testing::ValuesIn(ohneZ), NachName());

// 1000 against 1000 values: every product lies far beyond 16 bits.
TEST(UTest, GrosseLaeufeOhneUeberlauf) {
    Ergebnisse e;
    std::vector<int16_t> kurz(1000), lang(1000);
    for (int i = 0; i < 1000; ++i) {
        kurz[i] = static_cast<int16_t>(1000 + i);
        lang[i] = static_cast<int16_t>(3000 + i);
    }
    laufSetzen(e, 1, kurz);
    laufSetzen(e, 2, lang);

    // Run 2 with the longer times is compared first, so U1 = 0 and z is negative.
    const UTestErgebnis r = UTestRechnen(e, 2, 1);

    EXPECT_EQ(r.lblT1, QStringLiteral("T1 = 1500500"));  // ranks 1001 to 2000
    EXPECT_EQ(r.lblT2, QStringLiteral("T2 = 500500"));
    EXPECT_EQ(r.lblU, QStringLiteral("1000000"));
    // U1 = 0, E = 500000, S = sqrt(1000000 x 2001 / 12) = 12913.16...: z = -38.7202
    EXPECT_EQ(r.ZWert, -387202);
    // A negative z names the second compared run, run 1, which has the shorter times.
    EXPECT_EQ(r.BessereMessung, 1);
    EXPECT_EQ(r.lblInterpretationsergebnis, besserIn(1));
}

// A number as text and the text it gives.
struct Zahltext {
    int64_t wert;
    const char* text;
};

std::string zahlname(const ::testing::TestParamInfo<Zahltext>& fall) {
    // Test names may not contain "-", so a negative value is named "minus_" followed by its
    // magnitude.
    return (fall.param.wert < 0 ? "minus_" : "") + std::to_string(std::abs(fall.param.wert));
}

class ZWertAlsText : public ::testing::TestWithParam<Zahltext> {};

TEST_P(ZWertAlsText, UTest) {
    // zWertAlsText divides by 10000 and drops trailing zeros: 1020 gives "0,102" and -5 gives
    // "-0,0005".
    EXPECT_EQ(zWertAlsText(GetParam().wert), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(, ZWertAlsText,
                         ::testing::Values(Zahltext{0, "0"}, Zahltext{15492, "1,5492"},
                                           Zahltext{-31809, "-3,1809"}, Zahltext{10000, "1"},
                                           Zahltext{15000, "1,5"}, Zahltext{19600, "1,96"},
                                           Zahltext{-5, "-0,0005"}, Zahltext{-10000, "-1"},
                                           Zahltext{1020, "0,102"}),
                         zahlname);

class HalbeAlsText : public ::testing::TestWithParam<Zahltext> {};

TEST_P(HalbeAlsText, UTest) {
    // The value counts halves: 15 gives "7,5", and -1 gives "-0,5" with its sign kept.
    EXPECT_EQ(halbeAlsText(GetParam().wert), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(, HalbeAlsText,
                         ::testing::Values(Zahltext{0, "0"}, Zahltext{14, "7"}, Zahltext{15, "7,5"},
                                           Zahltext{1, "0,5"}, Zahltext{-1, "-0,5"},
                                           Zahltext{-3, "-1,5"}, Zahltext{-4, "-2"}),
                         zahlname);

// ---- Selection boxes ----

TEST(UTestAuswahl, AnfangUndMeldung) {
    // With one run both boxes start at run 1. With 12 runs they start at the last two, 11 and 12.
    EXPECT_EQ(anfangsauswahl(1).messung1, 1);
    EXPECT_EQ(anfangsauswahl(1).messung2, 1);
    EXPECT_EQ(anfangsauswahl(12).messung1, 11);
    EXPECT_EQ(anfangsauswahl(12).messung2, 12);
    EXPECT_EQ(messungsbereichMeldung(12),
              QStringLiteral("Bitte wählen Sie eine Messung zwischen 1 und 12 aus!"));
}

struct Auswahlzeichen {
    char16_t zeichen;
    bool erlaubt;
};

class NurZiffernUndRuecktaste : public ::testing::TestWithParam<Auswahlzeichen> {};

TEST_P(NurZiffernUndRuecktaste, UTestAuswahl) {
    // Only ASCII digits and the backspace pass. Other characters Unicode calls digits, such as the
    // superscript two and the Arabic-Indic three, are refused.
    EXPECT_EQ(auswahlzeichenErlaubt(QChar(GetParam().zeichen)), GetParam().erlaubt);
}

std::vector<Auswahlzeichen> auswahlzeichen() {
    std::vector<Auswahlzeichen> zeichen;
    for (const QChar c : QStringLiteral("0123456789\b"))
        zeichen.push_back({c.unicode(), true});
    for (const QChar c : QStringLiteral("a-+ ,.\t\r²٣"))
        zeichen.push_back({c.unicode(), false});
    return zeichen;
}

INSTANTIATE_TEST_SUITE_P(, NurZiffernUndRuecktaste, ::testing::ValuesIn(auswahlzeichen()),
                         [](const ::testing::TestParamInfo<Auswahlzeichen>& fall) {
                             // Each case is named by its UTF-16 code in four upper-case hex
                             // digits, for example U0008 for the backspace.
                             return "U" + QString::number(fall.param.zeichen, 16)
                                              .rightJustified(4, u'0')
                                              .toUpper()
                                              .toStdString();
                         });

// Each case gives the typed text, whether a message appears, the replacement text if any, and
// whether the test is computed again.
struct TFall {
    const char* text;
    bool meldung;
    const char* neuerText;  // nullptr: the text stays
    bool rechnen;
    int64_t messung;  // the box's number the test is computed for
};
// 12 runs stored. Typing 13: after the 1 the test runs for run 1; after the 3 the message,
// the box shows 12 and the test runs for run 12.
const std::vector<TFall> tastendruecke{
    {"", false, nullptr, false, 0},
    {"1", false, nullptr, true, 1},
    {"13", true, "12", true, 12},
    {"12", false, nullptr, true, 12},
    {"0", true, "12", true, 12},
    {"007", false, nullptr, true, 7},
    {"99999999999999999999999", true, "12", true, 12},
    {"abc", true, "12", true, 12},
};

class NachTastendruck : public ::testing::TestWithParam<TFall> {};

TEST_P(NachTastendruck, UTestAuswahl) {
    const TFall& f = GetParam();
    const QString text = QString::fromUtf8(f.text);
    // There are 12 runs. "007" counts as 7. An empty box computes nothing. Zero, a value above 12,
    // an overlong number or letters bring the message and the value 12.
    const Auswahlfolge a = nachTastendruck(text, 12);
    EXPECT_EQ(a.meldung.isEmpty(), !f.meldung);
    if (f.meldung) {
        EXPECT_EQ(a.meldung, messungsbereichMeldung(12));
    }
    EXPECT_EQ(a.textErsetzen, f.neuerText != nullptr);
    // This is the text the box shows afterwards: the replacement if one is given, otherwise what
    // was typed.
    const QString danach = a.textErsetzen ? a.neuerText : text;
    if (f.neuerText) {
        EXPECT_EQ(danach, QString::fromUtf8(f.neuerText));
    }
    EXPECT_EQ(a.rechnen, f.rechnen);
    if (f.rechnen) {
        EXPECT_EQ(auswahlwert(danach), f.messung);
    }
    // A key press never sends the focus back to the box.
    EXPECT_FALSE(a.fokusZurueck);
}

INSTANTIATE_TEST_SUITE_P(, NachTastendruck, ::testing::ValuesIn(tastendruecke),
                         [](const ::testing::TestParamInfo<TFall>& fall) {
                             return "getippt_" + fallname(fall.param.text);
                         });

class LeereOderNullAuswahlNachFokusverlust : public ::testing::TestWithParam<const char*> {};

TEST_P(LeereOderNullAuswahlNachFokusverlust, UTestAuswahl) {
    // Leaving an empty or zero box brings the message, sets it to 12 and takes the focus back,
    // without computing.
    const Auswahlfolge a = nachFokusverlust(QString::fromUtf8(GetParam()), 12);
    EXPECT_EQ(a.meldung, messungsbereichMeldung(12));
    EXPECT_TRUE(a.textErsetzen);
    EXPECT_EQ(a.neuerText, QStringLiteral("12"));
    EXPECT_TRUE(a.fokusZurueck);
    EXPECT_FALSE(a.rechnen);
}

INSTANTIATE_TEST_SUITE_P(, LeereOderNullAuswahlNachFokusverlust, ::testing::Values("", "0", "00"),
                         [](const ::testing::TestParamInfo<const char*>& fall) {
                             // Each case is named "Text_" plus the text, or "leer" for the empty
                             // box.
                             return *fall.param ? std::string("Text_") + fall.param
                                                : std::string("leer");
                         });

// A valid number left by focus loss needs no action. It was already computed at the key press.
TEST(UTestAuswahl, NachFokusverlustBleibtEineGueltigeAuswahl) {
    const Auswahlfolge bleibt = nachFokusverlust(QStringLiteral("5"), 12);
    EXPECT_TRUE(bleibt.meldung.isEmpty());
    EXPECT_FALSE(bleibt.textErsetzen);
    EXPECT_FALSE(bleibt.fokusZurueck);
    EXPECT_FALSE(bleibt.rechnen);
}

}  // namespace
