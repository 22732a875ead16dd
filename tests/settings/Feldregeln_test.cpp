// The rules of the settings screen that need no window.
#include <gtest/gtest.h>

#include "core/ProgrammZustand.h"
#include "logik/settings/Feldregeln.h"

TEST(Feldregeln, DerWertEinesTextes) {
    const struct {
        const char* text;
        Feldwert::Art art;
        double wert;
    } faelle[] = {
        {"", Feldwert::Art::Leer, 0},
        {"0", Feldwert::Art::Zahl, 0},
        {"007", Feldwert::Art::Zahl, 7},
        {"32768", Feldwert::Art::Zahl, 32768},
        {"3000000000", Feldwert::Art::Zahl, 3000000000.0},
        {"-5", Feldwert::Art::Zahl, -5},  // only a damaged file puts a sign there
        {"-", Feldwert::Art::KeineZahl, 0},
        {"12a", Feldwert::Art::KeineZahl, 0},
        {"1,5", Feldwert::Art::KeineZahl, 0},
        {" 1", Feldwert::Art::KeineZahl, 0},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.text);
        const Feldwert w = feldwertLesen(QString::fromLatin1(fall.text));
        EXPECT_EQ(w.art, fall.art);
        if (fall.art == Feldwert::Art::Zahl) {
            EXPECT_EQ(w.wert, fall.wert);
        }
    }
    // Digits of other scripts are no digits here.
    EXPECT_EQ(feldwertLesen(QStringLiteral("\u0663")).art, Feldwert::Art::KeineZahl);
    // Far beyond every field: still read, as a very large number.
    EXPECT_GT(feldwertLesen(QString(60, QLatin1Char('9'))).wert, 1e59);
}

TEST(Feldregeln, WasInEinFeldPasst) {
    EXPECT_TRUE(passtInsFeld(Feld::Tol, 32767));
    EXPECT_FALSE(passtInsFeld(Feld::Tol, 32768));
    EXPECT_FALSE(passtInsFeld(Feld::AnzahlSeiten, 99999));
    EXPECT_TRUE(passtInsFeld(Feld::PauseZwischenZeilen, 2147483647.0));
    EXPECT_FALSE(passtInsFeld(Feld::PauseZwischenZeilen, 2147483648.0));
    EXPECT_TRUE(passtInsFeld(Feld::PausenMax, 1e30));
    EXPECT_FALSE(passtInsFeld(Feld::Startwert, 1e39));
}

TEST(Feldregeln, NurZiffernUndSteuerzeichenSindTastbar) {
    for (const char* erlaubt : {"0", "9", "\b", "\x16", ""})
        EXPECT_TRUE(tastentextErlaubt(QString::fromLatin1(erlaubt))) << erlaubt;
    for (const char* verboten : {"a", " ", ",", ".", "-", "+", "1a"})
        EXPECT_FALSE(tastentextErlaubt(QString::fromLatin1(verboten))) << verboten;
}

TEST(Feldregeln, DieAnzahlDerReizeLaeuftNichtUeber) {
    Optionen o;
    o.AnzahlX = 30;
    o.AnzahlY = 20;
    o.AnzahlSeiten = 32767;
    EXPECT_EQ(anzahlDerReize(o), int64_t{19660200});
}

TEST(Feldregeln, DieReihenFolgenDenProportionenDesBildschirms) {
    const struct {
        int anzahlX;
        double W, H;
        int reihen;
    } faelle[] = {
        {3, 15360, 11520, 1},   {4, 15360, 11520, 2}, {7, 15360, 11520, 4},   {12, 15360, 11520, 8},
        {30, 15360, 11520, 20}, {7, 28800, 16200, 3}, {30, 19200, 15360, 21},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(reihenZurReihenlaenge(fall.anzahlX, fall.W, fall.H), fall.reihen)
            << fall.anzahlX << " on " << fall.W << " x " << fall.H;
}

TEST(Feldregeln, DieZelleNimmtDieProportionenDesBildesAn) {
    const struct {
        int16_t breite, hoehe;
        float verhaeltnis;
        int16_t neueBreite, neueHoehe, randBreite, randHoehe;
    } faelle[] = {
        {1920, 1920, 1.0f, 1920, 1920, 213, 213},
        {1920, 1920, 0.9f, 1728, 1920, 192, 213},
        {1920, 1920, 1.5f, 1920, 1280, 213, 142},
        {5, 5, 2.0f, 5, 2, 1, 0},  // 2.5 rounds to even
        {7, 7, 2.0f, 7, 4, 1, 0},  // 3.5 rounds to even
        {5, 5, 0.5f, 2, 5, 0, 1},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.verhaeltnis);
        Optionen o;
        o.ZellenBreite = fall.breite;
        o.ZellenHoehe = fall.hoehe;
        zellenformAnpassen(o, fall.verhaeltnis);
        EXPECT_EQ(o.ZellenBreite, fall.neueBreite);
        EXPECT_EQ(o.ZellenHoehe, fall.neueHoehe);
        EXPECT_EQ(o.RandBreite, fall.randBreite);
        EXPECT_EQ(o.RandHoehe, fall.randHoehe);
    }
}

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
    inDatensatzSchreiben(o, f, 123);
    EXPECT_EQ(datensatzText(o, f), QStringLiteral("123"));
    for (Feld andere : alleFelder) {
        if (andere != f) {
            EXPECT_EQ(wertImDatensatz(o, andere), 0) << beschreibung(andere).name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, Feldbeschreibungen, ::testing::ValuesIn(alleFelder),
                         [](const ::testing::TestParamInfo<Feld>& fall) {
                             // "txtAnzahlX" -> "AnzahlX"
                             return std::string(beschreibung(fall.param).name + 3);
                         });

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
