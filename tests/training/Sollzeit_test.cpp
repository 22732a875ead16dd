// Running median, proposal for the next run and the adaptive target time after each first
// press.
#include <gtest/gtest.h>

#include <vector>

#include "core/Optionen.h"
#include "core/ProgrammZustand.h"
#include "logik/training/SollzeitAnpassen.h"
#include "tests/support/Fallname.h"

namespace {

struct Fall {
    const char* name;
    int16_t modus;
    int16_t erfolgBeginn;
    double zuwachs;  // rise of the aimed success probability per first press
    int16_t anzahlY;
    std::vector<int16_t> ersteDruecke;
    double sollzeit;
    double median;
    double vorschlag;
    int gueltig;
    int16_t gespeicherteSollzeit = 290;  // next target time of the last stored run
};

// The state before the run's first press: target 350 ms, and a median and a proposal left from
// an earlier run of this program run.
constexpr double SollzeitVorher = 350;
constexpr double MedianVorher = 333;
constexpr double VorschlagVorher = 444;

void durchspielen(const Fall& f, ProgrammZustand& z) {
    OptionenZuruecksetzen(z.optionen, Standardwerte{});
    z.optionen.SollzeitModus = f.modus;
    z.optionen.ErfolgBeginn = f.erfolgBeginn;
    z.optionen.AnzahlY = f.anzahlY;
    z.optionen.Sollzeit = 400;
    z.ergebnisse.AnzahlMessungen = 2;
    z.ergebnisse.NaechsteSollzeit[1] = 999;
    z.ergebnisse.NaechsteSollzeit[2] = f.gespeicherteSollzeit;
    z.lauf.AktuelleSollzeit = SollzeitVorher;
    z.lauf.AktuellerMedian = MedianVorher;
    z.lauf.SollzeitVorschlag = VorschlagVorher;

    // As the run does it: store the time, raise the aimed success, adapt.
    double anstieg = 0;
    for (int16_t t : f.ersteDruecke) {
        ++z.lauf.AnzahlGueltig;
        z.lauf.Einzelzeiten[static_cast<size_t>(z.lauf.AnzahlGueltig)] = t;
        anstieg += f.zuwachs;
        SollzeitAnpassen(z, anstieg);
    }
}

class Sollzeitanpassung : public ::testing::TestWithParam<Fall> {};

TEST_P(Sollzeitanpassung, NachDenErstenDruecken) {
    const Fall& f = GetParam();
    ProgrammZustand z(QStringLiteral("/nicht-vorhanden"));
    durchspielen(f, z);
    EXPECT_EQ(z.lauf.AnzahlGueltig, f.gueltig);
    EXPECT_DOUBLE_EQ(z.lauf.AktuelleSollzeit, f.sollzeit);
    EXPECT_DOUBLE_EQ(z.lauf.AktuellerMedian, f.median);
    EXPECT_DOUBLE_EQ(z.lauf.SollzeitVorschlag, f.vorschlag);
}

constexpr double Standard = 45.0 / 28.0;  // 50 % to 95 % over 28 stimuli

INSTANTIATE_TEST_SUITE_P(
    Beispiele, Sollzeitanpassung,
    ::testing::ValuesIn(std::vector<Fall>{
        {"one time", ModusAdaptiv, 50, Standard, 4, {280}, 280, 280, 280, 1},
        {"four times", ModusAdaptiv, 50, Standard, 4, {300, 310, 320, 331}, 320, 315, 320, 4},
        // q = 2 is whole: the mean of S(2) and S(3), equal to the median.
        {"ErfolgBeginn = ErfolgEnde",
         ModusAdaptiv,
         50,
         0,
         4,
         {300, 310, 320, 331},
         315,
         315,
         320,
         4},
        {"five times", ModusAdaptiv, 50, Standard, 4, {300, 310, 320, 331, 340}, 320, 320, 331, 5},
        // The anticipation is dropped but still raises the aim: q falls from 1.05 to 0.9, so the
        // target moves from S(2) = 310 to S(1) = 320 while the median stays.
        {"later anticipation", ModusAdaptiv, 50, 5, 4, {300, 310, 320, 100}, 320, 310, 310, 3},
        {"mode fix", ModusFix, 50, Standard, 4, {300, 310, 320, 331}, 400, 315, 320, 4},
        {"mode adaptiv +",
         ModusAdaptivPlus,
         50,
         Standard,
         4,
         {300, 310, 320, 331},
         290,
         315,
         320,
         4},
    }),
    NachName());

// Positions that hold no valid time never turn into a target or a proposal of 0 ms.
INSTANTIATE_TEST_SUITE_P(
    KeineNullAusLeerenPositionen, Sollzeitanpassung,
    ::testing::ValuesIn(std::vector<Fall>{
        // The run's first first press is an anticipation: nothing to compute from yet.
        {"first press anticipation",
         ModusAdaptiv,
         50,
         Standard,
         4,
         {90},
         SollzeitVorher,
         MedianVorher,
         VorschlagVorher,
         0},
        {"first press anticipation, fix",
         ModusFix,
         50,
         Standard,
         4,
         {90},
         400,
         MedianVorher,
         VorschlagVorher,
         0},
        // The aim reaches 100 % (q = 0) and goes beyond (q < 0): the target stays at S(1) = 320
        // from the third press.
        {"aim reaches 100 %", ModusAdaptiv, 50, 12.5, 4, {300, 310, 320, 331}, 320, 315, 320, 4},
        {"aim beyond 100 %",
         ModusAdaptiv,
         50,
         12.5,
         4,
         {300, 310, 320, 331, 340},
         320,
         320,
         331,
         5},
        // Proposal position Int(AnzahlY / 2) is 0 for one row, 10 for 20 rows: moved into 1..n.
        {"one row", ModusAdaptiv, 50, Standard, 1, {300, 310, 320, 331}, 320, 315, 331, 4},
        {"twenty rows, four times",
         ModusAdaptiv,
         50,
         Standard,
         20,
         {300, 310, 320, 331},
         320,
         315,
         300,
         4},
        // Mode adaptiv + with a stored next target time of 0 ms keeps the target in force.
        {"adaptiv + stored 0",
         ModusAdaptivPlus,
         50,
         Standard,
         4,
         {300, 310},
         SollzeitVorher,
         305,
         300,
         2,
         0},
    }),
    NachName());

}  // namespace
