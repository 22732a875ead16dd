// Appending a finished run to the results store: statistics, omissions, next target time and
// its messages, and the refusals.
#include <gtest/gtest.h>

#include <vector>

#include "logik/training/Auswertung.h"
#include "tests/support/Fallname.h"
#include "tests/training/LaufTesthilfe.h"

namespace {

// The fixed moment of every append: the expectations read it back as day 45306 in Datum and as
// 14.5 / 24 in Uhrzeit.
const QDateTime Jetzt(QDate(2024, 1, 15), QTime(14, 30, 0));

class AuswertungTest : public ::testing::Test {
protected:
    // The program state sits on a folder path that does not exist, with default options (one page
    // of 7 x 4 cells). Seitenzaehler 2 is one past that page, the same pages + 1 rule the
    // parameterised test applies.
    AuswertungTest() : z(QStringLiteral("/nicht-vorhanden")) {
        OptionenZuruecksetzen(z.optionen, Standardwerte{});
        // A run that ended normally: all pages done, no cell in progress.
        z.lauf.Seitenzaehler = 2;
        // Four valid times is the fewest the store accepts (see the refusals below). Their sum of
        // 1261 and their median of 315 feed the expectations of KennwerteDesLaufs.
        gueltigeZeiten({300, 310, 320, 331});
        z.lauf.AktuellerMedian = 315;
        z.lauf.SollzeitVorschlag = 320;
    }

    // Fills Einzelzeiten from index 1 and sets AnzahlGueltig. Entries past the new count keep
    // their old values, so a shorter list after a longer one relies on AnzahlGueltig alone.
    void gueltigeZeiten(const std::vector<int16_t>& zeiten) {
        z.lauf.AnzahlGueltig = static_cast<int16_t>(zeiten.size());
        for (size_t i = 0; i < zeiten.size(); ++i)
            z.lauf.Einzelzeiten[i + 1] = zeiten[i];
    }

    // A stored run before the new one.
    void gespeicherterLauf(int16_t naechsteSollzeit, int16_t reservewert) {
        // Only the count and the two fields the new run is checked against are set; the rest of
        // run 1 stays zero.
        z.ergebnisse.AnzahlMessungen = 1;
        z.ergebnisse.NaechsteSollzeit[1] = naechsteSollzeit;
        z.ergebnisse.Reservewert[1] = reservewert;
    }

    ProgrammZustand z;
};

TEST_F(AuswertungTest, KennwerteDesLaufs) {
    gespeicherterLauf(333, 7);
    z.lauf.AnzahlFehlerrueckmeldungen = 2;

    // Cell 0: no cell was in progress when the run ended.
    const Anhaengeergebnis r = laufAnhaengen(z, 0, Jetzt);

    ASSERT_TRUE(r.angehaengt);
    EXPECT_TRUE(r.meldungen.isEmpty());  // mode adaptiv never has a message
    const Ergebnisse& e = z.ergebnisse;
    EXPECT_EQ(e.AnzahlMessungen, 2);
    EXPECT_EQ(e.Datum[2], 45306.0);
    EXPECT_DOUBLE_EQ(e.Uhrzeit[2], 14.5 / 24);
    EXPECT_EQ(e.Median[2], 315);
    EXPECT_EQ(e.Mittelwert[2], 315.0);         // 1261 / 4 = 315.25
    // The figures in these comments take the deviations from the stored mean 315, not 315.25, over
    // 4 times: 225 + 25 + 25 + 256 = 531, and 531 / 4 = 132.75. Both the mean and the deviation
    // are cut down to whole numbers.
    EXPECT_EQ(e.Standardabweichung[2], 11.0);  // sqrt(132.75) = 11.52
    EXPECT_EQ(e.AnzahlGueltigerReaktionen[2], 4);
    // 7 x 4 = 28 cells on the one default page; each cell without a valid reaction counts as an
    // omission.
    EXPECT_EQ(e.Auslassungen[2], 28 - 4);
    EXPECT_EQ(e.Fehlerrueckmeldungen[2], 2);
    // Reservewert comes over unchanged from the stored run before.
    EXPECT_EQ(e.Reservewert[2], 7);
    // In mode adaptiv the next target is this run's proposal of 320, not the 333 of the run
    // before.
    EXPECT_EQ(e.NaechsteSollzeit[2], 320);
    const std::vector<int16_t> zeiten{e.Reaktionszeiten(2, 1), e.Reaktionszeiten(2, 2),
                                      e.Reaktionszeiten(2, 3), e.Reaktionszeiten(2, 4)};
    EXPECT_EQ(zeiten, (std::vector<int16_t>{300, 310, 320, 331}));
    // The run before is untouched.
    EXPECT_EQ(e.NaechsteSollzeit[1], 333);
}

TEST_F(AuswertungTest, MedianUndMittelwertAbgerundet) {
    gueltigeZeiten({300, 310, 321, 331});
    // 315.5 must come out as 315, so halves are cut down here, unlike the half-to-even rounding of
    // the proposal further below.
    z.lauf.AktuellerMedian = 315.5;
    ASSERT_TRUE(laufAnhaengen(z, 0, Jetzt).angehaengt);
    EXPECT_EQ(z.ergebnisse.Median[1], 315);
    EXPECT_EQ(z.ergebnisse.Mittelwert[1], 315.0);         // 1262 / 4 = 315.5
    EXPECT_EQ(z.ergebnisse.Standardabweichung[1], 11.0);  // sqrt(542 / 4) = 11.64
    EXPECT_EQ(z.ergebnisse.Reservewert[1], 0);            // a person's first run
}

struct Auslassungsfall {
    const char* name;
    int16_t seiten;
    int treffer;
    int abbruchNachBild;  // 0: the run ends normally
    Lauf::Zustand abbruchIn;
    int auslassungen;
};

class AuswertungAuslassungen : public ::testing::TestWithParam<Auslassungsfall> {};

TEST_P(AuswertungAuslassungen, NachNormalemEndeUndNachAbbruch) {
    const Auslassungsfall& f = GetParam();
    LaufUmgebung u;
    // Mode fix keeps the timeline independent of the reactions, so the picture numbers and states
    // in the case table can be reached.
    u.festeSollzeit();
    u.z.optionen.AnzahlSeiten = f.seiten;
    u.laufMitTreffern(f.treffer);
    if (f.abbruchNachBild > 0) {
        u.bisBild(f.abbruchNachBild);
        u.bisZustand(f.abbruchIn);
        u.lauf.abbrechen();
    } else {
        u.bisZumEnde();
    }
    // The save screen takes over the cell whose turn it was.
    ASSERT_TRUE(laufAnhaengen(u.z, u.z.lauf.AktuelleZelle, Jetzt).angehaengt);
    EXPECT_EQ(u.z.ergebnisse.AnzahlGueltigerReaktionen[1], f.treffer);
    EXPECT_EQ(u.z.ergebnisse.Auslassungen[1], f.auslassungen);
}

// The cases count omissions only over the cells reached: 28 - 25 = 3 for a full page, 10 - 8 = 2
// after an abort behind cell 10, and 28 - 20 = 8 after an abort before page 2, whose cells do not
// count.
INSTANTIATE_TEST_SUITE_P(
    , AuswertungAuslassungen,
    ::testing::Values(Auslassungsfall{"normal end, 25 valid", 1, 25, 0, Lauf::Zustand::Beendet, 3},
                      Auslassungsfall{"abort in the pause after cell 10, 8 valid", 1, 8, 10,
                                      Lauf::Zustand::Pause, 2},
                      Auslassungsfall{"abort in the pause before page 2, 20 valid", 2, 20, 28,
                                      Lauf::Zustand::Seitenpause, 8}),
    NachName());

// These texts must match the program's word for word, since the whole message list is compared. %1
// is the number of rows on all pages.
const QString alleAdaptivPlus = QStringLiteral(
    "Sie haben alle %1 Zeilen geschafft! Fürs nächste Mal wird die Sollzeit entsprechend "
    "verkürzt.");
const QString alleFix = QStringLiteral(
    "Sie haben alle %1 Zeilen geschafft! Fürs nächste Mal sollten Sie die Sollzeit "
    "entsprechend verkürzen oder in den Modus adaptiv + wechseln.");
const QString keineFix = QStringLiteral(
    "Vorschlag: Fürs nächste Mal sollten Sie die Sollzeit etwas verlängern oder in den Modus "
    "adaptiv + wechseln.");

// geschafft is the number of rows met over all pages (4 per page), vorschlag is the run's
// unrounded proposal, and naechsteSollzeit is the value expected in the new run.
struct Sollzeitfall {
    int16_t modus;
    bool ersterLauf;
    int16_t seiten;
    int16_t geschafft;
    double vorschlag;
    int16_t naechsteSollzeit;
    QString meldung;
};

class NaechsteSollzeitUndMeldungen : public AuswertungTest,
                                     public ::testing::WithParamInterface<Sollzeitfall> {};

// In the cases, adaptiv always takes the rounded proposal (300.4 → 300) without a message. Adaptiv
// + and fix take the proposal when all rows or no row was met, and keep the earlier 333 for a
// partial result; fix alone asks to lengthen after zero rows. A person's first run always takes
// the proposal silently. With two pages, 4 of 8 rows is partial.
TEST_P(NaechsteSollzeitUndMeldungen, NachModusUndGeschafftenZeilen) {
    const Sollzeitfall& f = GetParam();
    if (!f.ersterLauf)
        gespeicherterLauf(333, 0);
    z.optionen.SollzeitModus = f.modus;
    z.optionen.AnzahlSeiten = f.seiten;
    // One past the last page marks every page as done, as in the fixture.
    z.lauf.Seitenzaehler = static_cast<int16_t>(f.seiten + 1);
    z.lauf.GeschaffteZeilen = f.geschafft;
    z.lauf.SollzeitVorschlag = f.vorschlag;

    const Anhaengeergebnis r = laufAnhaengen(z, 0, Jetzt);
    ASSERT_TRUE(r.angehaengt);
    const int k = z.ergebnisse.AnzahlMessungen;
    EXPECT_EQ(k, f.ersterLauf ? 1 : 2);
    EXPECT_EQ(z.ergebnisse.NaechsteSollzeit[static_cast<size_t>(k)], f.naechsteSollzeit);
    EXPECT_EQ(r.meldungen, f.meldung.isEmpty() ? QStringList{} : QStringList{f.meldung});
}

// The run before proposed 333 ms; 4 rows per page.
INSTANTIATE_TEST_SUITE_P(
    , NaechsteSollzeitUndMeldungen,
    ::testing::Values(Sollzeitfall{ModusAdaptivPlus, false, 1, 4, 300.4, 300,
                                   alleAdaptivPlus.arg(4)},
                      Sollzeitfall{ModusAdaptivPlus, false, 1, 0, 300.4, 300, {}},
                      Sollzeitfall{ModusAdaptivPlus, false, 1, 2, 300.4, 333, {}},
                      Sollzeitfall{ModusFix, false, 1, 4, 300.4, 300, alleFix.arg(4)},
                      Sollzeitfall{ModusFix, false, 1, 0, 300.4, 300, keineFix},
                      Sollzeitfall{ModusFix, false, 1, 2, 300.4, 333, {}},
                      Sollzeitfall{ModusFix, false, 2, 8, 300.4, 300, alleFix.arg(8)},
                      Sollzeitfall{ModusFix, false, 2, 4, 300.4, 333, {}},
                      Sollzeitfall{ModusAdaptiv, false, 1, 4, 300.4, 300, {}},
                      Sollzeitfall{ModusAdaptiv, false, 1, 0, 300.4, 300, {}},
                      Sollzeitfall{ModusAdaptiv, false, 1, 2, 300.4, 300, {}},
                      // A person's first stored run: never a message, always the proposal.
                      Sollzeitfall{ModusAdaptivPlus, true, 1, 4, 300.4, 300, {}},
                      Sollzeitfall{ModusFix, true, 1, 4, 300.4, 300, {}},
                      Sollzeitfall{ModusFix, true, 1, 0, 300.4, 300, {}},
                      Sollzeitfall{ModusFix, true, 1, 2, 300.4, 300, {}},
                      // The proposal is rounded halves to even.
                      Sollzeitfall{ModusAdaptiv, true, 1, 0, 300.5, 300, {}},
                      Sollzeitfall{ModusAdaptiv, true, 1, 0, 301.5, 302, {}}),
    [](const ::testing::TestParamInfo<Sollzeitfall>& fall) {
        // Names are built from every field that varies. All 17 cases differ in at least one of
        // them, as gtest needs unique test names.
        const Sollzeitfall& f = fall.param;
        // Any mode other than Fix and Adaptiv is named AdaptivPlus.
        const char* modus = f.modus == ModusFix       ? "Fix"
                            : f.modus == ModusAdaptiv ? "Adaptiv"
                                                      : "AdaptivPlus";
        return fallname(std::string(modus) + (f.ersterLauf ? " erster Lauf" : "") + " Seiten " +
                        std::to_string(f.seiten) + " geschafft " + std::to_string(f.geschafft) +
                        " Vorschlag " + QString::number(f.vorschlag).toStdString());
    });

struct Verweigerung {
    const char* name;
    int16_t gespeichert;
    std::vector<int16_t> zeiten;
    QString meldungEnthaelt;
};

class VerweigertOhneEtwasZuAendern : public AuswertungTest,
                                     public ::testing::WithParamInterface<Verweigerung> {};

TEST_P(VerweigertOhneEtwasZuAendern, Anhaengen) {
    const Verweigerung& f = GetParam();
    // 77 marks the slots a wrongly accepted run could write: 2, the next one after a single stored
    // run, and 1000, the last run of a full store. Datum[2] must stay 0 as well.
    z.ergebnisse.AnzahlMessungen = f.gespeichert;
    z.ergebnisse.Median[1000] = 77;
    z.ergebnisse.Median[2] = 77;
    gueltigeZeiten(f.zeiten);

    const Anhaengeergebnis r = laufAnhaengen(z, 0, Jetzt);
    EXPECT_FALSE(r.angehaengt);
    ASSERT_EQ(r.meldungen.size(), 1);
    EXPECT_TRUE(r.meldungen[0].contains(f.meldungEnthaelt)) << r.meldungen[0].toStdString();
    EXPECT_EQ(z.ergebnisse.AnzahlMessungen, f.gespeichert);
    EXPECT_EQ(z.ergebnisse.Median[1000], 77);
    EXPECT_EQ(z.ergebnisse.Median[2], 77);
    EXPECT_EQ(z.ergebnisse.Datum[2], 0.0);
}

// A store holding 1000 runs is refused with a message naming 1000. Fewer than 4 valid times, down
// to none, get the minimum message.
INSTANTIATE_TEST_SUITE_P(
    , VerweigertOhneEtwasZuAendern,
    ::testing::Values(Verweigerung{"store full", 1000, {300, 310, 320, 331}, "1000"},
                      Verweigerung{
                          "three valid times",
                          1,
                          {300, 310, 320},
                          "Zum Abspeichern einer Trainingseinheit müssen mindestens 4 gültige "
                          "Reaktionen vorliegen."},
                      Verweigerung{"no valid time", 1, {}, "mindestens 4 gültige Reaktionen"}),
    NachName());

}  // namespace
