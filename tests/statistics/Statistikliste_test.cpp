// The run list of the statistics screen and of its printout: lines per switch combination, the
// exact texts and columns, number and date texts, the share of valid reactions, and a list of a
// million lines made line by line.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>
#include <vector>

#include "logik/statistics/Statistikliste.h"
#include "logik/statistics/StatistiklistenModell.h"
#include "tests/statistics/Textausgabe.h"
#include "tests/support/Fallname.h"
#include "tests/support/Laufbau.h"

namespace {

// The identifier holds a non-ASCII letter, so each run's first line is checked with that letter
// carried through unchanged after "Person/Kennung: ".
const QString Kennung = QStringLiteral("Anna Über");

// Run k of the store: saved on 15 January 2024 at 14:30:00 (run 2 at 09:05:03 a day later).
void laufSetzen(Ergebnisse& e, int k, const std::vector<int16_t>& zeiten, int16_t auslassungen) {
    // Only .zeiten varies per call. Runs 1 and 2 get median 301/302, mean 311/312, deviation 21/22
    // and feedback count 1/2, and the expected lines below use these values.
    laufEintragen(e, k,
                  {.datum = 45306.0 + (k - 1),
                   .uhrzeit = k == 2 ? (9 * 3600 + 5 * 60 + 3) / 86400.0 : 14.5 / 24,
                   .median = static_cast<int16_t>(300 + k),
                   .mittelwert = 310.0 + k,
                   .standardabweichung = 20.0 + k,
                   .zeiten = zeiten,
                   .auslassungen = auslassungen,
                   .fehlerrueckmeldungen = static_cast<int16_t>(k)});
}

// Fetches every line through zeile(i), one at a time, with an int64_t index so it counts like
// anzahlZeilen().
QStringList alleZeilen(const Statistikliste& l) {
    QStringList zeilen;
    for (int64_t i = 0; i < l.anzahlZeilen(); ++i)
        zeilen << l.zeile(i);
    return zeilen;
}

// The seven switches in aggregate order are: date and time, mean, deviation, valid reactions,
// omissions, error feedback, single times.
Anzeigeschalter alleSchalter() {
    return {true, true, true, true, true, true, true};
}

// This is the screen form's header: three banner lines and a line of one space. Blank lines are "
// ", never empty. It explains the offset 4 in the indexes below.
const QStringList Kopf{
    QStringLiteral("***   TORVINK THERAPIEPROGRAMME   ***"),
    QStringLiteral("***   MODUL: ALERTNESSTRAINING    ***"),
    QStringLiteral("***   - GLITZERTUPFJAGEN 2.0 -    ***"),
    QStringLiteral(" "),
};

// With no switch but date and time, a run shows only person, run number, date, time, median and
// the blank line. The median shows without a switch.
TEST(Statistikliste, VorgabeschalterEinLauf) {
    Ergebnisse e;
    laufSetzen(e, 1, {300, 310, 320, 331}, 24);
    // A default Anzeigeschalter switches every optional line off, as the "keiner" case below
    // confirms.
    Anzeigeschalter nurDatum;
    nurDatum.DatumUhrzeit = true;

    const Statistikliste l(e, Kennung, nurDatum);

    const QStringList lauf{
        QStringLiteral("Person/Kennung: Anna Über"),
        QStringLiteral("Messung Nr. 1:"),
        QStringLiteral("Datum: 15.01.2024"),
        QStringLiteral("Uhrzeit: 14:30:00"),
        QStringLiteral("Median (msec): ................. 301"),
        QStringLiteral(" "),
    };
    EXPECT_EQ(alleZeilen(l), Kopf + lauf);
}

// Run 1 has 12 times and 3 omissions, so 15 items and 12/15 = 80%. Run 2 has 4 times and 5
// omissions, so 9 items and 4/9 = 44.4%, shown as 44%.
TEST(Statistikliste, AlleZeilenEinesLaufs) {
    Ergebnisse e;
    laufSetzen(e, 1, {301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312}, 3);
    laufSetzen(e, 2, {400, 401, 402, 403}, 5);

    const QStringList zeilen = alleZeilen(Statistikliste(e, Kennung, alleSchalter()));

    const QStringList lauf2{
        QStringLiteral("Person/Kennung: Anna Über"),
        QStringLiteral("Messung Nr. 2:"),
        QStringLiteral("Datum: 16.01.2024"),
        QStringLiteral("Uhrzeit: 09:05:03"),
        QStringLiteral("Median (msec): ................. 302"),
        QStringLiteral("Mittelwert (msec): ............. 312"),
        QStringLiteral("Standardabweichung (msec): ..... 22"),
        QStringLiteral("Gültige Reaktionen: ............ 4"),
        QStringLiteral("(prozentual bei 9 Items): ...... 44%"),
        QStringLiteral("Auslassungen: .................. 5"),
        QStringLiteral("Fehlerrückmeldungen: ........... 2"),
        QStringLiteral("Einzelzeiten (msec): "),
        QStringLiteral("(1) ................ 400"),
        QStringLiteral("(2) ................ 401"),
        QStringLiteral("(3) ................ 402"),
        QStringLiteral("(4) ................ 403"),
        QStringLiteral(" "),
    };
    // Run 1: 11 lines up to the single times, the heading, 12 times and the blank line.
    ASSERT_EQ(zeilen.size(), 4 + 25 + lauf2.size());
    EXPECT_EQ(zeilen.mid(4 + 25), lauf2);
    // Offset 8 in a run with all switches on is the percentage line. Here the two-digit item count
    // takes one dot less, so 80% stays in the value column.
    EXPECT_EQ(zeilen[4 + 8], QStringLiteral("(prozentual bei 15 Items): ..... 80%"));
    // Offset 12 comes after the 11 value lines and the heading. The single times then follow in
    // order, with "(10)" at offset 21.
    EXPECT_EQ(zeilen[4 + 12], QStringLiteral("(1) ................ 301"));
    EXPECT_EQ(zeilen[4 + 21], QStringLiteral("(10) ............... 310"));
    EXPECT_EQ(zeilen[4 + 23], QStringLiteral("(12) ............... 312"));
    EXPECT_EQ(zeilen[4 + 24], QStringLiteral(" "));
}

// Per run: the lines each combination of switches shows, for runs of 4 and 12 times and one
// whose record holds none.
struct Schalterkombination {
    const char* name;
    Anzeigeschalter schalter;
    QStringList anfaenge;  // line beginnings of a run before any single times
};

// These lines appear in every run whatever the switches: person, run number and median.
const QStringList immer{"Person/", "Messung Nr.", "Median"};

class SchalterKombinationen : public ::testing::TestWithParam<Schalterkombination> {};

// There are three runs: 4 times, 12 times, and one with no times at all. Walking z through the
// lines with value() makes a short list fail the comparison rather than read out of range.
TEST_P(SchalterKombinationen, Statistikliste) {
    const Schalterkombination& f = GetParam();
    Ergebnisse e;
    laufSetzen(e, 1, {300, 310, 320, 331}, 2);
    laufSetzen(e, 2, {301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312}, 0);
    laufSetzen(e, 3, {}, 0);

    const Statistikliste l(e, Kennung, f.schalter);
    const QStringList zeilen = alleZeilen(l);
    ASSERT_EQ(zeilen.size(), l.anzahlZeilen());
    EXPECT_EQ(zeilen.mid(0, 4), Kopf);
    int z = 4;
    for (int k = 1; k <= 3; ++k) {
        // The run number is the second line of a run. It is checked at z + 1 before the loop moves
        // z past the person line at z.
        EXPECT_EQ(zeilen.value(z + 1), QStringLiteral("Messung Nr. %1:").arg(k));
        for (const QString& anfang : f.anfaenge)
            EXPECT_TRUE(zeilen.value(z++).startsWith(anfang)) << k << " " << z;
        if (f.schalter.Einzelzeiten) {
            EXPECT_EQ(zeilen.value(z++), QStringLiteral("Einzelzeiten (msec): "));
            // The number of single-time lines follows the run's count of valid reactions. The
            // empty third run therefore shows only the heading.
            for (int i = 1; i <= e.AnzahlGueltigerReaktionen[k]; ++i)
                EXPECT_TRUE(zeilen.value(z++).startsWith(QStringLiteral("(%1) ").arg(i)));
        }
        EXPECT_EQ(zeilen.value(z++), QStringLiteral(" ")) << k;
    }
    // When z ends exactly at the size, no line follows the third run's blank line.
    EXPECT_EQ(z, zeilen.size());
    // Indexes before the first line or at anzahlZeilen() give an empty text.
    EXPECT_TRUE(l.zeile(-1).isEmpty());
    EXPECT_TRUE(l.zeile(l.anzahlZeilen()).isEmpty());
}

// The date switch adds two lines, date and time. The valid-reactions switch also adds the
// percentage line. "nur Einzelzeiten" has the same beginnings as "keiner", because its heading and
// times are checked in the loop.
INSTANTIATE_TEST_SUITE_P(
    , SchalterKombinationen,
    ::testing::ValuesIn(std::vector<Schalterkombination>{
        {"keiner", {}, immer},
        {"Datum",
         {true, false, false, false, false, false, false},
         {"Person/", "Messung Nr.", "Datum:", "Uhrzeit:", "Median"}},
        {"Mittelwert und Abweichung",
         {false, true, true, false, false, false, false},
         {"Person/", "Messung Nr.", "Median", "Mittelwert", "Standardabweichung"}},
        {"gültige",
         {false, false, false, true, false, false, false},
         {"Person/", "Messung Nr.", "Median", "Gültige", "(prozentual"}},
        {"Auslassungen und Fehler",
         {false, false, false, false, true, true, false},
         {"Person/", "Messung Nr.", "Median", "Auslassungen", "Fehlerrückmeldungen"}},
        {"nur Einzelzeiten", {false, false, false, false, false, false, true}, immer},
        {"Datum, gültige, Einzelzeiten",
         {true, false, false, true, false, false, true},
         {"Person/", "Messung Nr.", "Datum:", "Uhrzeit:", "Median", "Gültige", "(prozentual"}},
        {"alle",
         alleSchalter(),
         {"Person/", "Messung Nr.", "Datum:", "Uhrzeit:", "Median", "Mittelwert",
          "Standardabweichung", "Gültige", "(prozentual", "Auslassungen", "Fehlerrückmeldungen"}},
    }),
    NachName());

// Every value label has the same width, so the values stand in one column: 34 on the screen,
// 51 on paper; the single times in column 22 and 39.
struct Spalten {
    const char* name;
    Statistikliste::Form form;
    // These are 1-based columns. The test compares them, minus one, with the 0-based position just
    // after the last dot and its space.
    int wertspalte, zeitspalte;
};

class WerteInEinerSpalte : public ::testing::TestWithParam<Spalten> {};

TEST_P(WerteInEinerSpalte, Statistikliste) {
    const auto [form, wertspalte, zeitspalte] =
        std::tuple{GetParam().form, GetParam().wertspalte, GetParam().zeitspalte};
    Ergebnisse e;
    // These are 10 valid times with no omissions, so the percentage line has a two-digit item
    // count. Run 2 has 4 + 5 = 9 items, a one-digit count.
    laufSetzen(e, 1, {300, 310, 320, 331, 340, 350, 360, 370, 380, 390}, 0);  // 10 items
    laufSetzen(e, 2, {300, 310, 320, 331}, 5);                                // 9 items
    const Statistikliste l(e, Kennung, alleSchalter(), form);
    int werte = 0, zeiten = 0;
    for (const QString& z : alleZeilen(l)) {
        // Value labels end in ": " followed by dots. This branch is tested first, so the
        // "(prozentual" line is counted as a value even though it starts with "(".
        if (z.contains(QStringLiteral(": ."))) {
            EXPECT_EQ(z.indexOf(QStringLiteral(". ")) + 2, wertspalte - 1) << qPrintable(z);
            ++werte;
        } else if (z.trimmed().startsWith(u'(')) {
            EXPECT_EQ(z.indexOf(QStringLiteral(". ")) + 2, zeitspalte - 1) << qPrintable(z);
            ++zeiten;
        }
    }
    // Each run has seven dotted values: median, mean, deviation, valid, percentage, omissions and
    // feedback. The date and time lines have no dots.
    EXPECT_EQ(werte, 2 * 7);
    // This is 10 + 4 single times across the two runs.
    EXPECT_EQ(zeiten, 14);
}

INSTANTIATE_TEST_SUITE_P(, WerteInEinerSpalte,
                         ::testing::Values(Spalten{"Bildschirm", Statistikliste::Form::Bildschirm,
                                                   34, 22},
                                           Spalten{"Druck", Statistikliste::Form::Druck, 51, 39}),
                         NachName());

// The print form puts 3 blank lines, the banner with six stars a side, and 2 blank lines before
// the runs. Every other line is indented by 11 spaces, but blank lines stay " ".
TEST(Statistikliste, Druckform) {
    Ergebnisse e;
    laufSetzen(e, 1, {300, 310, 320, 331, 340, 350, 360, 370, 380, 390}, 2);
    const Statistikliste l(e, Kennung, alleSchalter(), Statistikliste::Form::Druck);
    const QString einzug(11, u' ');
    const QStringList erwartet{
        " ",
        " ",
        " ",
        einzug + "******   TORVINK THERAPIEPROGRAMME   ******",
        einzug + "******   MODUL: ALERTNESSTRAINING    ******",
        einzug + "******   - GLITZERTUPFJAGEN 2.0 -    ******",
        " ",
        " ",
        einzug + "Person/Kennung: Anna Über",
        einzug + "Messung Nr. 1:",
        einzug + "Datum: 15.01.2024",
        einzug + "Uhrzeit: 14:30:00",
        einzug + "Median (msec): ....................... 301",
        einzug + "Mittelwert (msec): ................... 311",
        einzug + "Standardabweichung (msec): ........... 21",
        einzug + "Gültige Reaktionen: .................. 10",
        einzug + " (prozentual bei 12 Items): .......... 83%",
        einzug + "Auslassungen: ........................ 2",
        einzug + "Fehlerrückmeldungen: ................. 1",
        einzug + "Einzelzeiten (msec): ",
        einzug + "(1) ...................... 300",
    };
    const QStringList zeilen = alleZeilen(l);
    EXPECT_EQ(zeilen.mid(0, erwartet.size()), erwartet);
    // Line (1) sits at index 20, so the tenth time, "(10)", is nine lines further on.
    EXPECT_EQ(zeilen.value(erwartet.size() + 8), einzug + "(10) ..................... 390");
    EXPECT_EQ(zeilen.last(), QStringLiteral(" "));
    // That is 8 header lines, 11 value lines, the heading, 10 times and the closing blank line.
    EXPECT_EQ(zeilen.size(), 8 + 11 + 1 + 10 + 1);

    // A percentage with a one-digit number of items keeps the indent of 11.
    e.Auslassungen[1] = -1;  // 9 items (only a damaged file holds this)
    // Index 16 is the percentage line again. With 10 valid times against 9 items, the share
    // exceeds 100% and is printed as is.
    EXPECT_EQ(Statistikliste(e, Kennung, alleSchalter(), Statistikliste::Form::Druck).zeile(16),
              einzug + "(prozentual bei 9 Items): ............ 111%");
}

struct Anteil {
    int gueltig, items, prozent;
};

class ProzentGueltig : public ::testing::TestWithParam<Anteil> {};

TEST_P(ProzentGueltig, Statistikliste) {
    // prozentGueltig gives a whole percentage that is never rounded up.
    EXPECT_EQ(prozentGueltig(GetParam().gueltig, GetParam().items), GetParam().prozent);
}

// 29.0 / 100 as a double is 0.28999…, so the result 28 shows the share is cut off after a
// floating-point division. Integer arithmetic, 2900 / 100, would give 29.
INSTANTIATE_TEST_SUITE_P(, ProzentGueltig,
                         ::testing::Values(Anteil{2, 3, 66},     // rounded down, not 67
                                           Anteil{29, 100, 28},  // 29 / 100 lies just below 0.29
                                           Anteil{4, 4, 100}, Anteil{4, 28, 14},
                                           Anteil{1000, 32000, 3},
                                           Anteil{0, 0, 0}),  // a run without items has no share
                         [](const ::testing::TestParamInfo<Anteil>& fall) {
                             return std::to_string(fall.param.gueltig) + "_von_" +
                                    std::to_string(fall.param.items);
                         });

// An empty run with no omissions has 0 items. The list still shows "0%" instead of dividing by
// zero.
TEST(Statistikliste, ProzentGueltigOhneItems) {
    Ergebnisse e;
    laufSetzen(e, 1, {}, 0);
    Anzeigeschalter gueltige;
    gueltige.GueltigeReaktionen = true;
    const Statistikliste l(e, Kennung, gueltige);
    // With only this switch, offset 3 follows person, run number and median, and the percentage
    // line comes next.
    EXPECT_EQ(l.zeile(4 + 3), QStringLiteral("Gültige Reaktionen: ............ 0"));
    EXPECT_EQ(l.zeile(4 + 4), QStringLiteral("(prozentual bei 0 Items): ...... 0%"));
}

TEST(Statistikliste, ZahlUndDatumstexte) {
    // Numbers use a comma as the decimal mark, with no thousands grouping, no trailing zeros, and
    // no sign for negative zero.
    EXPECT_EQ(gleitzahlAlsText(315.0), QStringLiteral("315"));
    EXPECT_EQ(gleitzahlAlsText(315.5), QStringLiteral("315,5"));
    EXPECT_EQ(gleitzahlAlsText(1234567.0), QStringLiteral("1234567"));
    EXPECT_EQ(gleitzahlAlsText(0.0), QStringLiteral("0"));
    EXPECT_EQ(gleitzahlAlsText(-0.0), QStringLiteral("0"));
    EXPECT_EQ(gleitzahlAlsText(-12.25), QStringLiteral("-12,25"));
    EXPECT_EQ(gleitzahlAlsText(0.1 + 0.2), QStringLiteral("0,3"));  // 15 significant digits

    // The date is a day count shown as dd.MM.yyyy. 32 days fewer than 45306 give 14.12.2023,
    // across the year boundary.
    EXPECT_EQ(datumAlsText(45306.0), QStringLiteral("15.01.2024"));
    EXPECT_EQ(datumAlsText(45274.0), QStringLiteral("14.12.2023"));
    // The time is a fraction of a day, shown as hh:mm:ss with leading zeros. 32703 / 86400 gives
    // 09:05:03.
    EXPECT_EQ(uhrzeitAlsText((9 * 3600 + 5 * 60 + 3) / 86400.0), QStringLiteral("09:05:03"));
    EXPECT_EQ(uhrzeitAlsText(0.0), QStringLiteral("00:00:00"));
    EXPECT_EQ(uhrzeitAlsText(14.5 / 24), QStringLiteral("14:30:00"));
}

// 1000 runs of 1000 times with every switch on: about a million lines, counted and made one at a
// time.
TEST(Statistikliste, MillionZeilen) {
    Ergebnisse e;
    e.AnzahlMessungen = 1000;
    for (int k = 1; k <= 1000; ++k) {
        // Each run gets 1000 valid times, and median k, so run 500 shows 500.
        e.AnzahlGueltigerReaktionen[k] = 1000;
        e.Median[k] = static_cast<int16_t>(k);
        // Time i of run k is i + k, so run 1000 ends with 1999 and 2000.
        for (int i = 1; i <= 1000; ++i)
            e.Reaktionszeiten(k, i) = static_cast<int16_t>(i + k);
    }
    const Statistikliste l(e, Kennung, alleSchalter());

    // Each run has 11 value lines, the heading, 1000 times and the blank line: 1013 lines.
    const int64_t proLauf = 11 + 1 + 1000 + 1;
    ASSERT_EQ(l.anzahlZeilen(), 4 + 1000 * proLauf);
    // Run 500 starts after 4 + 499 × 1013 lines. Its run number is one line further on, and the
    // median three lines after that.
    EXPECT_EQ(l.zeile(4 + 499 * proLauf + 1), QStringLiteral("Messung Nr. 500:"));
    EXPECT_EQ(l.zeile(4 + 499 * proLauf + 4),
              QStringLiteral("Median (msec): ................. 500"));
    EXPECT_EQ(l.zeile(4 + 499 * proLauf - 1), QStringLiteral(" "));
    // Offset 11 is the heading of run 1000, so offset 11 + 999 is its 999th time, 999 + 1000 =
    // 1999.
    EXPECT_EQ(l.zeile(4 + 999 * proLauf + 11 + 999), QStringLiteral("(999) ............... 1999"));
    EXPECT_EQ(l.zeile(l.anzahlZeilen() - 1), QStringLiteral(" "));
    EXPECT_EQ(l.zeile(l.anzahlZeilen() - 2), QStringLiteral("(1000) ............... 2000"));
}

TEST(Statistikliste, TexteUeberDerListe) {
    Ergebnisse e;
    laufSetzen(e, 1, {300, 310, 320, 331}, 0);
    // The heading counts the stored runs. The word stays plural even for one run.
    EXPECT_EQ(statistikUeberschrift(e), QStringLiteral("Statistiken über 1 Trainingseinheiten"));
    // Label and identifier are separated by "\r\n".
    EXPECT_EQ(statistikName(Kennung), QStringLiteral("Name:\r\nAnna Über"));
    // One run: the same date twice.
    EXPECT_EQ(statistikZeitraum(e), QStringLiteral("Zeitraum: \r\n15.01.2024 bis \r\n15.01.2024"));

    laufSetzen(e, 2, {300, 310, 320, 331}, 0);
    laufSetzen(e, 3, {300, 310, 320, 331}, 0);
    EXPECT_EQ(statistikUeberschrift(e), QStringLiteral("Statistiken über 3 Trainingseinheiten"));
    // The period runs from the first run's date to the last run's, 15 to 17 January.
    EXPECT_EQ(statistikZeitraum(e), QStringLiteral("Zeitraum: \r\n15.01.2024 bis \r\n17.01.2024"));
}

// The list box's model: rows as the list makes them, rebuilt when a check box is clicked.
TEST(Statistikliste, Modell) {
    Ergebnisse e;
    laufSetzen(e, 1, {300, 310, 320, 331}, 0);
    laufSetzen(e, 2, {300, 310, 320, 331, 340}, 0);
    // No switch is set, so each run gives four rows: person, run number, median and blank.
    StatistiklistenModell m(e, Kennung, Anzeigeschalter{});
    EXPECT_EQ(m.rowCount(), 4 + 2 * 4);
    // Row 8 is the second run's first line (4 header rows plus 4 rows of run 1).
    EXPECT_EQ(m.data(m.index(8)).toString(), QStringLiteral("Person/Kennung: Anna Über"));
    // Only the display role carries text; other roles give an invalid QVariant.
    EXPECT_FALSE(m.data(m.index(8), Qt::EditRole).isValid());
    // Row 12 equals rowCount() and lies past the end, so no data comes back.
    EXPECT_FALSE(m.data(m.index(12)).isValid());

    QSignalSpy neu(&m, &QAbstractItemModel::modelReset);
    Anzeigeschalter einzelzeiten;
    einzelzeiten.Einzelzeiten = true;
    // Setting new switches rebuilds the rows and sends exactly one model reset.
    m.schalterSetzen(einzelzeiten);
    EXPECT_EQ(neu.count(), 1);
    EXPECT_TRUE(m.schalter().Einzelzeiten);
    // Each run gains the heading and its own times: 4 for run 1 and 5 for run 2.
    EXPECT_EQ(m.rowCount(), 4 + (4 + 1 + 4) + (4 + 1 + 5));
    // Run 2 starts at row 13. Its fifth time, 340, is eight rows on, after person, run number,
    // median and heading.
    EXPECT_EQ(m.data(m.index(4 + 9 + 8)).toString(), QStringLiteral("(5) ................ 340"));
    EXPECT_EQ(m.rowCount(m.index(0)), 0);  // a list: no row has children
}

TEST(Statistikliste, SchalterAusDenOptionen) {
    // The switches for valid reactions and feedback are never set here, so they come out false.
    Optionen o;
    o.ZeigeMittelwertSD = 1;  // the chart's switch: no line of the list
    o.ZeigeDatumUhrzeit = 1;
    o.ZeigeAuslassungen = 1;
    o.ZeigeEinzelzeiten = 2;  // any value other than 0 shows
    const Anzeigeschalter s = Anzeigeschalter::aus(o);
    EXPECT_TRUE(s.DatumUhrzeit);
    EXPECT_FALSE(s.Mittelwerte);
    EXPECT_FALSE(s.Standardabweichungen);
    EXPECT_FALSE(s.GueltigeReaktionen);
    EXPECT_TRUE(s.Auslassungen);
    EXPECT_FALSE(s.Fehlerrueckmeldungen);
    EXPECT_TRUE(s.Einzelzeiten);
}

// The longest line, worked out without making every line, is the longest of all lines: with long
// identifiers, negative and fractional values, three- and four-digit item counts, in both forms.
Ergebnisse laeufeMitLangenWerten() {
    Ergebnisse e;
    e.AnzahlMessungen = 4;
    const struct {
        int16_t median;
        double mittelwert, sd;
        int16_t gueltig, auslassungen, fehler;
    } laeufe[] = {
        {-32768, 310, 20.5, 4, 0, 0},
        {400, -1234567.25, 0, 999, 1, 32767},
        {5, 0.1, 1e16, 5, 9995, -3},
        {300, 320, 40, 10, 0, 0},
    };
    for (int k = 1; k <= 4; ++k) {
        const auto& l = laeufe[k - 1];
        // The per-run arrays are indexed with size_t. The time table takes the run and item
        // numbers as ints.
        const auto kk = static_cast<size_t>(k);
        e.Datum[kk] = 45274 + k;
        e.Median[kk] = l.median;
        e.Mittelwert[kk] = l.mittelwert;
        e.Standardabweichung[kk] = l.sd;
        e.AnzahlGueltigerReaktionen[kk] = l.gueltig;
        e.Auslassungen[kk] = l.auslassungen;
        e.Fehlerrueckmeldungen[kk] = l.fehler;
        // The times count up from -32768, so every single time is negative and at its widest.
        for (int i = 1; i <= l.gueltig; ++i)
            e.Reaktionszeiten(k, i) = static_cast<int16_t>(-32768 + i);
    }
    return e;
}

// Identifier, switches, form.
using Listenart = std::tuple<QString, Anzeigeschalter, Statistikliste::Form>;

class LaengsteZeile : public ::testing::TestWithParam<Listenart> {};

// laengsteZeile() must equal the largest size of any line, found here by reading every line.
TEST_P(LaengsteZeile, Statistikliste) {
    const auto& [kennung, schalter, form] = GetParam();
    const Ergebnisse e = laeufeMitLangenWerten();
    const Statistikliste liste(e, kennung, schalter, form);
    qsizetype laengste = 0;
    for (int64_t i = 0; i < liste.anzahlZeilen(); ++i)
        laengste = std::max(laengste, liste.zeile(i).size());
    EXPECT_EQ(liste.laengsteZeile(), laengste);
}

// This makes 2 × 2 × 2 = 8 cases: short or 60-letter identifier, all switches or none, screen or
// print.
INSTANTIATE_TEST_SUITE_P(
    , LaengsteZeile,
    ::testing::Combine(::testing::Values(QStringLiteral("Anna"), QString(60, u'W')),
                       ::testing::Values(Anzeigeschalter{true, true, true, true, true, true, true},
                                         Anzeigeschalter{}),
                       ::testing::Values(Statistikliste::Form::Bildschirm,
                                         Statistikliste::Form::Druck)),
    [](const ::testing::TestParamInfo<Listenart>& fall) {
        // An identifier of size 60 names the long case, the mean switch tells the two switch sets
        // apart, and the form adds the last part.
        return std::string(std::get<0>(fall.param).size() == 60 ? "lange_Kennung" : "Anna") +
               (std::get<1>(fall.param).Mittelwerte ? "_alle_Schalter" : "_nur_Median") +
               (std::get<2>(fall.param) == Statistikliste::Form::Druck ? "_Druck" : "_Bildschirm");
    });

}  // namespace
