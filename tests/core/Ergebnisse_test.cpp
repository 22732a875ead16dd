/*
 * Tests the results store's file codec and its date and time conversions, where dates are doubles
 * counting days from 30 December 1899 and times are fractions of a day. The encoded file is a
 * little-endian int16 run count followed, per run, by a 48-byte record and 2 bytes per valid time,
 * which the byte checks pin down. The remaining tests feed round trips, a reused store, truncated,
 * patched and random bytes, and more runs than Kapazitaet into ergebnisseDekodieren. Each time
 * they require counts within bounds and a definite result.
 */
#include <gtest/gtest.h>

#include <QtEndian>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "core/Ergebnisse.h"
#include "tests/support/Laufbau.h"

namespace {

const QDate januar15{2024, 1, 15};
const QTime halbDrei{14, 30, 0};

// Appends a run to the store as the save screen does, with distinctive values.
void laufAnhaengen(Ergebnisse& e, int16_t median, const std::vector<int16_t>& zeiten) {
    // k is the next 1-based run, and each field gets a value tied to the median or to k. For
    // example, run 2 with median 300 gets the date 45306 + 2, mean 300.5 and reserve value 2, so
    // swapped or shifted fields show up in round trips.
    const int k = e.AnzahlMessungen + 1;
    laufEintragen(e, k,
                  {.datum = datumAlsTage(januar15) + k,
                   .uhrzeit = uhrzeitAlsTagesbruchteil(halbDrei),
                   .median = median,
                   .mittelwert = median + 0.5,
                   .standardabweichung = 12.25,
                   .zeiten = zeiten,
                   .auslassungen = 3,
                   .fehlerrueckmeldungen = 1,
                   .naechsteSollzeit = static_cast<int16_t>(median + 10),
                   .reservewert = static_cast<int16_t>(k)});
}

// Overwrites two bytes at offset with wert in little-endian order, the order the file uses.
void int16Setzen(QByteArray& b, int offset, int16_t wert) {
    qToLittleEndian(wert, b.data() + offset);
}

}  // namespace

namespace {

struct DatumUndTage {
    QDate datum;
    double tage;
};

// Each case converts both ways: 30 December 1899 is day 0, a day earlier is -1, 1 January 1900 is
// 2 and 15 January 2024 is 45306.
class TageSeitDem30Dezember1899 : public ::testing::TestWithParam<DatumUndTage> {};

TEST_P(TageSeitDem30Dezember1899, HinUndZurueck) {
    EXPECT_EQ(datumAlsTage(GetParam().datum), GetParam().tage);
    EXPECT_EQ(tageAlsDatum(GetParam().tage), GetParam().datum);
}

INSTANTIATE_TEST_SUITE_P(, TageSeitDem30Dezember1899,
                         ::testing::Values(DatumUndTage{{1899, 12, 30}, 0},
                                           DatumUndTage{{1900, 1, 1}, 2},
                                           DatumUndTage{{1899, 12, 29}, -1},
                                           DatumUndTage{januar15, 45306}),
                         [](const ::testing::TestParamInfo<DatumUndTage>& fall) {
                             // Test names come from the date, for example 2024_01_15.
                             return fall.param.datum.toString(u"yyyy_MM_dd").toStdString();
                         });

}  // namespace

// Out-of-range days give an invalid QDate instead of some arbitrary date.
TEST(Datumswerte, UngueltigeTageSindKeinDatum) {
    EXPECT_FALSE(tageAlsDatum(std::numeric_limits<double>::quiet_NaN()).isValid());
    EXPECT_FALSE(tageAlsDatum(1e300).isValid());
}

TEST(Datumswerte, UhrzeitAlsBruchteilDesTages) {
    // 14:30 is 14.5 / 24 = 29/48 of a day. Milliseconds are dropped, so 14:30:00.999 gives the
    // same value.
    EXPECT_EQ(uhrzeitAlsTagesbruchteil(halbDrei), 29.0 / 48.0);
    EXPECT_EQ(uhrzeitAlsTagesbruchteil(QTime(14, 30, 0, 999)), 29.0 / 48.0) << "to the second";
    EXPECT_EQ(uhrzeitAlsTagesbruchteil(QTime(12, 0)), 0.5);

    EXPECT_EQ(tagesbruchteilAlsUhrzeit(29.0 / 48.0), halbDrei);
    EXPECT_EQ(tagesbruchteilAlsUhrzeit(45306.0 + 29.0 / 48.0), halbDrei) << "date part ignored";
    // 0.999999999 days is about 86399.9999 seconds, which yields 23:59:59 rather than rolling over
    // to midnight.
    EXPECT_EQ(tagesbruchteilAlsUhrzeit(0.999999999), QTime(23, 59, 59));
    EXPECT_FALSE(tagesbruchteilAlsUhrzeit(std::numeric_limits<double>::infinity()).isValid());
}

TEST(Ergebnisdatei, EinLaufMit30ZeitenByteFuerByte) {
    Ergebnisse e;
    laufAnhaengen(e, 300, std::vector<int16_t>(30, 250));
    const QByteArray b = ergebnisseKodieren(e);

    ASSERT_EQ(b.size(), 110);  // 2 + 48 + 2 * 30
    // laufAnhaengen dated the run 45306 + 1. Resetting it to 45306 fixes the date bytes expected
    // below, while b keeps the first encoding for the size and count checks.
    e.Datum[1] = datumAlsTage(januar15);
    const QByteArray satz = ergebnisseKodieren(e).mid(2);
    EXPECT_EQ(b.left(2), QByteArray::fromHex("0100"));
    // Record layout, as these checks fix it: offset 0 holds a two-byte marker 0x0007 and offset 2
    // the date as a little-endian double. Offset 10 holds another marker, 12 the time double
    // 29/48, 20 the median and 42 the valid-time count. The first time sits at 48, right after the
    // 48-byte record.
    EXPECT_EQ(satz.left(10), QByteArray::fromHex("0700 000000 00401FE640"));
    EXPECT_EQ(satz.mid(10, 10), QByteArray::fromHex("0700 555555555555E33F"));
    EXPECT_EQ(satz.mid(20, 2), QByteArray::fromHex("2C01")) << "median 300";
    EXPECT_EQ(satz.mid(42, 2), QByteArray::fromHex("1E00")) << "30 valid times";
    EXPECT_EQ(satz.mid(48, 2), QByteArray::fromHex("FA00")) << "first time 250";
}

TEST(Ergebnisdatei, RundreiseMitMehrerenLaeufen) {
    Ergebnisse geschrieben;
    // Three runs, the middle one with median -2 and no times, so a record without times must not
    // shift the next one.
    laufAnhaengen(geschrieben, 300, {280, 290, 300, 310, 320});
    laufAnhaengen(geschrieben, -2, {});
    laufAnhaengen(geschrieben, 275, {270, 275, 280, 285});

    Ergebnisse gelesen;
    ergebnisseDekodieren(ergebnisseKodieren(geschrieben), gelesen);

    ASSERT_EQ(gelesen.AnzahlMessungen, 3);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(gelesen.Datum[k], geschrieben.Datum[k]);
        EXPECT_EQ(gelesen.Uhrzeit[k], geschrieben.Uhrzeit[k]);
        EXPECT_EQ(gelesen.Median[k], geschrieben.Median[k]);
        EXPECT_EQ(gelesen.NaechsteSollzeit[k], geschrieben.NaechsteSollzeit[k]);
        EXPECT_EQ(gelesen.Reservewert[k], geschrieben.Reservewert[k]);
        EXPECT_EQ(gelesen.Mittelwert[k], geschrieben.Mittelwert[k]);
        EXPECT_EQ(gelesen.Standardabweichung[k], geschrieben.Standardabweichung[k]);
        EXPECT_EQ(gelesen.Auslassungen[k], geschrieben.Auslassungen[k]);
        EXPECT_EQ(gelesen.Fehlerrueckmeldungen[k], geschrieben.Fehlerrueckmeldungen[k]);
        ASSERT_EQ(gelesen.AnzahlGueltigerReaktionen[k], geschrieben.AnzahlGueltigerReaktionen[k]);
        for (int i = 1; i <= gelesen.AnzahlGueltigerReaktionen[k]; ++i)
            EXPECT_EQ(gelesen.Reaktionszeiten(k, i), geschrieben.Reaktionszeiten(k, i));
    }
}

TEST(Ergebnisdatei, LesenLeertDenSpeicherZuerst) {
    Ergebnisse e;
    // Decoding into a store that already holds two runs of four times must leave nothing of them
    // behind.
    laufAnhaengen(e, 300, {280, 290, 300, 310});
    laufAnhaengen(e, 310, {300, 310, 320, 330});
    Ergebnisse einLauf;
    laufAnhaengen(einLauf, 500, {500, 510, 520, 530, 540});
    // Only 2 of the 5 entered times are written, so time 3 of the decoded run reads 0 rather than
    // 520 or the earlier 300.
    einLauf.AnzahlGueltigerReaktionen[1] = 2;

    ergebnisseDekodieren(ergebnisseKodieren(einLauf), e);
    EXPECT_EQ(e.AnzahlMessungen, 1);
    EXPECT_EQ(e.Reaktionszeiten(1, 3), 0) << "no time left from the person read before";
    EXPECT_EQ(e.Median[2], 0);
    EXPECT_EQ(e.Datum[2], 0);

    // An empty input clears the store to zero runs.
    ergebnisseDekodieren(QByteArray(), e);
    EXPECT_EQ(e.AnzahlMessungen, 0);
    EXPECT_EQ(e.Median[1], 0);
}

// Two runs: run 1 with the times 301..303 (record at 2, 54 bytes), run 2 with 401, 402
// (record at 56, 52 bytes); 108 bytes in all.
namespace {

constexpr int satz1 = 2;
// Run 1 starts at 2, after the count; run 2 starts at 2 + 48 + 3 * 2 = 56.
constexpr int satz2 = 56;
QByteArray zweiLaeufe() {
    Ergebnisse e;
    laufAnhaengen(e, 302, {301, 302, 303});
    laufAnhaengen(e, 401, {401, 402});
    return ergebnisseKodieren(e);
}

class BeschaedigteErgebnisdatei : public testing::Test {
protected:
    QByteArray gut = zweiLaeufe();
};

TEST_F(BeschaedigteErgebnisdatei, DieVorlageHatIhreLaenge) {
    EXPECT_EQ(gut.size(), 108);
}

// A damaged file and what reading it gives.
struct Beschaedigung {
    const char* name;  // of the test case
    std::function<QByteArray(QByteArray gut)> daten;
    int16_t anzahl;
    int16_t n1;                      // valid times of run 1
    int16_t zeit1_3;                 // third time of run 1
    std::optional<int16_t> median2;  // median of run 2; unchecked where it is made of other bytes
};

// Returns a function that patches an int16 into its own copy of the template file; ersteBytes
// returns one that cuts the file to its first bytes.
std::function<QByteArray(QByteArray)> mitInt16(int offset, int16_t wert) {
    return [offset, wert](QByteArray b) {
        int16Setzen(b, offset, wert);
        return b;
    };
}
std::function<QByteArray(QByteArray)> ersteBytes(int anzahl) {
    return [anzahl](const QByteArray& b) { return b.left(anzahl); };
}

}  // namespace

class BeschaedigteErgebnisdateien : public ::testing::TestWithParam<Beschaedigung> {};

// Whatever the damage, the count and run 1's fields must match the table, and each run's
// valid-time count must stay within 0 to MaxReaktionen.
TEST_P(BeschaedigteErgebnisdateien, LiefernImmerEinBestimmtesErgebnis) {
    const Beschaedigung& f = GetParam();
    Ergebnisse e;
    ergebnisseDekodieren(f.daten(zweiLaeufe()), e);
    EXPECT_EQ(e.AnzahlMessungen, f.anzahl);
    EXPECT_EQ(e.AnzahlGueltigerReaktionen[1], f.n1);
    EXPECT_EQ(e.Reaktionszeiten(1, 3), f.zeit1_3);
    if (f.median2) {
        EXPECT_EQ(e.Median[2], *f.median2);
    }
    for (int k = 1; k <= e.AnzahlMessungen; ++k) {
        EXPECT_GE(e.AnzahlGueltigerReaktionen[k], 0);
        EXPECT_LE(e.AnzahlGueltigerReaktionen[k], Ergebnisse::MaxReaktionen);
    }
}

// A count larger than the records present reads only those records, and a negative count reads
// none. A file cut 30 bytes into run 2 still yields that run, median included; one cut 21 bytes
// into run 1 yields a run without times. A time count of 30000 is capped at 1000 and leaves no run
// 2, a negative one reads as no times, and a changed marker is not checked.
INSTANTIATE_TEST_SUITE_P(
    , BeschaedigteErgebnisdateien,
    ::testing::Values(
        Beschaedigung{"leer", ersteBytes(0), 0, 0, 0, 0},
        Beschaedigung{"nur_ein_Byte", [](const QByteArray&) { return QByteArray("\x02", 1); }, 0, 0,
                      0, 0},
        Beschaedigung{"nur_die_Anzahl", ersteBytes(2), 0, 0, 0, 0},
        Beschaedigung{"Anzahl_30000", mitInt16(0, 30000), 2, 3, 303, 401},
        Beschaedigung{"negative_Anzahl", mitInt16(0, -2), 0, 0, 0, 0},
        Beschaedigung{"Anzahl_1_mit_zwei_Saetzen", mitInt16(0, 1), 1, 3, 303, 0},
        Beschaedigung{"mitten_im_zweiten_Satz_abgeschnitten", ersteBytes(satz2 + 30), 2, 3, 303,
                      401},
        Beschaedigung{"mitten_im_ersten_Satz_abgeschnitten", ersteBytes(satz1 + 21), 1, 0, 0, 0},
        Beschaedigung{"n_des_ersten_Satzes_30000", mitInt16(satz1 + 42, 30000), 1, 1000, 303, 0},
        Beschaedigung{"n_des_ersten_Satzes_negativ", mitInt16(satz1 + 42, -5), 2, 0, 0,
                      std::nullopt},
        Beschaedigung{"anderes_Typkennzeichen", mitInt16(satz1, 5), 2, 3, 303, 401}),
    [](const ::testing::TestParamInfo<Beschaedigung>& fall) {
        return std::string(fall.param.name);
    });

// The claimed 1003 times are kept as 1000 in memory, yet all 1003 are skipped in the file, so run
// 2 is found after the three inserted times.
TEST_F(BeschaedigteErgebnisdatei, ZuVieleZeitenWerdenUebersprungenDerNaechsteSatzGefunden) {
    // Run 1 claims 1003 times and holds them; run 2 follows them.
    Ergebnisse e;
    laufAnhaengen(e, 302, std::vector<int16_t>(1000, 300));
    laufAnhaengen(e, 401, {401, 402});
    QByteArray b = ergebnisseKodieren(e);
    int16Setzen(b, satz1 + 42, 1003);
    // Inserts the three extra times right after run 1's 1000 stored times, at 2 + 48 + 2000.
    b.insert(satz1 + 48 + 2000, QByteArray::fromHex("0100 0200 0300"));

    Ergebnisse gelesen;
    ergebnisseDekodieren(b, gelesen);
    ASSERT_EQ(gelesen.AnzahlMessungen, 2);
    EXPECT_EQ(gelesen.AnzahlGueltigerReaktionen[1], 1000);
    EXPECT_EQ(gelesen.Median[2], 401);
    EXPECT_EQ(gelesen.Reaktionszeiten(2, 2), 402);
}

TEST_F(BeschaedigteErgebnisdatei, NaNUndUnendlichLesenAlsNull) {
    QByteArray b = gut;
    // A NaN date at offset 2 and an infinite mean at offset 26 of run 1 must both read as 0, while
    // the next field keeps 12.25.
    b.replace(satz1 + 2, 8, QByteArray::fromHex("000000000000F87F"));   // Datum NaN
    b.replace(satz1 + 26, 8, QByteArray::fromHex("000000000000F07F"));  // Mittelwert +inf
    Ergebnisse e;
    ergebnisseDekodieren(b, e);
    EXPECT_EQ(e.Datum[1], 0);
    EXPECT_EQ(e.Mittelwert[1], 0);
    EXPECT_EQ(e.Standardabweichung[1], 12.25);
}

TEST(Ergebnisdatei, MehrAls1000LaeufeWerdenAufDieKapazitaetBegrenzt) {
    Ergebnisse e;
    for (int k = 0; k < Ergebnisse::Kapazitaet; ++k)
        laufAnhaengen(e, 300, {});
    // 1000 runs without times take 2 + 1000 * 48 bytes, to which a copy of the first record and a
    // count of 1001 are added.
    QByteArray b = ergebnisseKodieren(e);
    b.append(b.mid(2, 48));  // a 1001st record
    int16Setzen(b, 0, 1001);

    Ergebnisse gelesen;
    ergebnisseDekodieren(b, gelesen);
    EXPECT_EQ(gelesen.AnzahlMessungen, 1000);

    // And a store that went beyond its limits in memory is still written readably.
    e.AnzahlMessungen = 1001;
    e.AnzahlGueltigerReaktionen[1] = 2000;
    // Encoding caps the count at 1000 (E803) and run 1's 2000 times at 1000, giving 2 + 48000 +
    // 2000 bytes.
    const QByteArray geschrieben = ergebnisseKodieren(e);
    EXPECT_EQ(geschrieben.left(2), QByteArray::fromHex("E803"));
    EXPECT_EQ(geschrieben.size(), 2 + 1000 * 48 + 2 * 1000);
}

TEST(Ergebnisdatei, ZufaelligeBytesBleibenInDenGrenzen) {
    // A fixed seed makes the 300 random inputs the same on every run.
    std::mt19937 zufall(20240115);
    // One store is reused across all tries, so each decode must reset what the previous one left.
    Ergebnisse e;
    for (int versuch = 0; versuch < 300; ++versuch) {
        QByteArray daten(static_cast<qsizetype>(zufall() % 3000), '\0');
        for (char& b : daten)
            b = static_cast<char>(zufall());
        // Small counts now and then, so that records are read too.
        if (daten.size() >= 2 && versuch % 2 == 0)
            daten[1] = 0;
        ergebnisseDekodieren(daten, e);
        ASSERT_GE(e.AnzahlMessungen, 0);
        ASSERT_LE(e.AnzahlMessungen, Ergebnisse::Kapazitaet);
        for (int k = 1; k <= e.AnzahlMessungen; ++k) {
            ASSERT_GE(e.AnzahlGueltigerReaktionen[k], 0);
            ASSERT_LE(e.AnzahlGueltigerReaktionen[k], Ergebnisse::MaxReaktionen);
            // NaN and infinity must read as 0, so every mean is finite.
            ASSERT_TRUE(std::isfinite(e.Mittelwert[k]));
        }
    }
}
