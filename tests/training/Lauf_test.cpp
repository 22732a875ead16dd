// The run procedure driven by a fake clock: timeline, reactions and their feedback, the warning
// for repeated presses, abort and end of run.
#include <gtest/gtest.h>

#include "logik/training/LaufTexte.h"
#include "tests/support/Fallname.h"
#include "tests/training/LaufTesthilfe.h"

namespace {

class LaufTest : public ::testing::Test, public LaufUmgebung {};

const QString Treffer = QStringLiteral("Treffer.wav");
const QString Spaet = QStringLiteral("Spät.wav");
const QString Applaus = QStringLiteral("Applaus.wav");

// Onset of cell k in a run without hits and with default settings, started at 1000 ms: two row
// pauses before the first picture, 350 + 2250 ms per cell, 2000 ms more after each row.
double onsetOhneTreffer(int k) {
    const int zeile = (k - 1) / 7;
    return 5000.0 + (k - 1) * 2600.0 + zeile * 2000.0;
}

TEST_F(LaufTest, StandardablaufOhneReaktionen) {
    starten();
    bisZumEnde();

    const std::vector<double> onsets = anzeige.zeitenVon("bild");
    ASSERT_EQ(onsets.size(), 28u);
    for (int k = 1; k <= 28; ++k) {
        EXPECT_EQ(onsets[static_cast<size_t>(k) - 1], onsetOhneTreffer(k)) << "cell " << k;
        EXPECT_EQ(anzeige.zellenVon("bild")[static_cast<size_t>(k) - 1], k);
    }
    // Every picture goes at the end of its presentation, with the late sound.
    EXPECT_EQ(anzeige.zeitenVon("verbergen").front(), 5350.0);
    EXPECT_EQ(anzeige.anzahl("verbergen"), 28);
    EXPECT_EQ(anzeige.texteVon("klang"), QStringList(28, Spaet));
    // No row pause after the page's last cell: the end comes 1600 ms after its random pause.
    EXPECT_EQ(anzeige.zeitenVon("fertig"), std::vector<double>{onsets.back() + 350 + 2250 + 1600});
    EXPECT_EQ(anzeige.anzahl("seiteLeeren"), 1);
    EXPECT_EQ(z.lauf.Seitenzaehler, 2);
    EXPECT_EQ(z.lauf.AktuelleZelle, 0);
    EXPECT_EQ(z.lauf.LaufBeendet, 1);
    EXPECT_EQ(lauf.zustand(), Lauf::Zustand::Beendet);
    EXPECT_LT(lauf.naechsteFrist(), 0);
}

TEST_F(LaufTest, ZeilenMitAllenUndMitFuenfTreffern) {
    festeSollzeit();
    laufMitTreffern(7);
    // Six hit sounds, the seventh hit gets the applause, and the row pause is 4000 ms longer.
    EXPECT_EQ(anzeige.texteVon("klang"), QStringList(6, Treffer) << Applaus);
    EXPECT_EQ(z.lauf.GeschaffteZeilen, 1);
    EXPECT_EQ(anzeige.letzterText("zeile"), "100%");
    EXPECT_EQ(bisBild(8) - bisBild(7), 350 + 2250 + 2000 + 4000);

    // Second row: five hits, two misses.
    for (int k = 8; k <= 12; ++k)
        drueckenBei(bisBild(k) + 200);
    bisBild(15);
    const auto& zeilen = anzeige.aufrufe;
    auto letzte = std::find_if(zeilen.rbegin(), zeilen.rend(),
                               [](const auto& a) { return a.was == "zeile"; });
    ASSERT_NE(letzte, zeilen.rend());
    EXPECT_EQ(letzte->zelle, 14);
    EXPECT_EQ(letzte->zeile, 2);
    EXPECT_EQ(letzte->text, "71%");
    EXPECT_EQ(z.lauf.GeschaffteZeilen, 1);
    EXPECT_EQ(bisBild(15) - bisBild(14), 350 + 2250 + 2000);
}

TEST_F(LaufTest, OhneProzentFeedbackKeineZeilenrueckmeldung) {
    festeSollzeit();
    z.optionen.ProzentFeedback = 0;
    laufMitTreffern(7);
    bisZumEnde();
    EXPECT_EQ(anzeige.anzahl("zeile"), 0);
    EXPECT_EQ(z.lauf.GeschaffteZeilen, 1);
}

TEST_F(LaufTest, ZweiSeitenMitVollerLetzterZeile) {
    festeSollzeit();
    z.optionen.AnzahlX = 3;
    z.optionen.AnzahlY = 2;
    z.optionen.AnzahlSeiten = 2;
    laufMitTreffern(6);
    bisZumEnde();

    const std::vector<double> onsets = anzeige.zeitenVon("bild");
    ASSERT_EQ(onsets.size(), 12u);
    EXPECT_EQ(anzeige.zellenVon("bild"), (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(anzeige.anzahl("seiteLeeren"), 2);
    // The page's complete last row lengthens the page pause; then comes the pause before cell 1.
    EXPECT_EQ(onsets[6] - onsets[5], 350 + 2250 + (2000 + 4000) + 2000);
    EXPECT_EQ(anzeige.zeitenVon("fertig"), std::vector<double>{onsets[11] + 350 + 2250 + 1600});
    EXPECT_EQ(z.lauf.Seitenzaehler, 3);
    EXPECT_EQ(z.lauf.GeschaffteZeilen, 2);
}

TEST_F(LaufTest, EineZelleProZeile) {
    festeSollzeit();
    z.optionen.AnzahlX = 1;
    starten();
    drueckenBei(bisBild(1) + 200);
    drueckenBei(bisBild(3) + 200);
    bisZumEnde();

    // Every hit completes its row: applause instead of the hit sound, and the longer pause.
    EXPECT_EQ(anzeige.texteVon("klang"), (QStringList{Applaus, Spaet, Applaus, Spaet}));
    EXPECT_EQ(z.lauf.GeschaffteZeilen, 2);
    const std::vector<double> onsets = anzeige.zeitenVon("bild");
    ASSERT_EQ(onsets.size(), 4u);
    EXPECT_EQ(onsets[1] - onsets[0], 350 + 2250 + 2000 + 4000);
    EXPECT_EQ(onsets[2] - onsets[1], 350 + 2250 + 2000);
    EXPECT_EQ(onsets[3] - onsets[2], 350 + 2250 + 2000 + 4000);
    EXPECT_EQ(anzeige.letzterText("zeile"), "0%");
    EXPECT_EQ(anzeige.zellenVon("verbergen"), (std::vector<int>{2, 4}));
}

struct Klassifikation {
    const char* name;
    double nach;
    bool vorDemDarbietungsende;  // the press is handled before the end of the presentation
    int gueltig;
    QStringList klaenge;  // until long after the stimulus
    bool bildBleibt;
};

class LaufKlassifikation : public ::testing::TestWithParam<Klassifikation> {};

TEST_P(LaufKlassifikation, GrenzenBeiToleranz110UndSollzeit350) {
    const Klassifikation& f = GetParam();
    LaufUmgebung u;
    u.starten();
    const double onset = u.bisBild(1);
    if (f.vorDemDarbietungsende) {
        u.uhr.ms = onset + f.nach;
        u.lauf.druck(onset + f.nach);
    } else {
        u.drueckenBei(onset + f.nach);
    }
    u.bis(onset + 2000);
    EXPECT_EQ(u.z.lauf.AnzahlGueltig, f.gueltig);
    EXPECT_EQ(u.anzeige.texteVon("istzeit"), QStringList{QString::number(f.nach)});
    EXPECT_EQ(u.anzeige.texteVon("klang"), f.klaenge);
    EXPECT_EQ(u.anzeige.anzahl("verbergen"), f.bildBleibt ? 0 : 1);
    if (f.gueltig == 1) {
        EXPECT_EQ(u.z.lauf.Einzelzeiten[1], f.nach);
    }
}

INSTANTIATE_TEST_SUITE_P(, LaufKlassifikation,
                         ::testing::Values(
                             // anticipation: silent, the picture goes with the late sound
                             Klassifikation{"109 vorweggenommen", 109, true, 0, {Spaet}, false},
                             Klassifikation{"110", 110, true, 1, {Treffer}, true},
                             Klassifikation{"350", 350, true, 1, {Treffer}, true},
                             // late, before the picture has gone
                             Klassifikation{"351 spaet", 351, true, 1, {Spaet, Spaet}, false},
                             // late after the picture has gone: silent
                             Klassifikation{"1351 nach dem Bild", 1351, false, 1, {Spaet}, false}),
                         NachName());

TEST_F(LaufTest, ReaktionszeitZaehltAbDemGezeichnetenBild) {
    anzeige.zeichendauer = 7;
    struct Fall {
        double nach;
        QString anzeige;
    };
    // Rounded to whole milliseconds, halves to even.
    const Fall faelle[] = {{250.5, "250"}, {251.5, "252"}};
    starten();
    double onset = bisBild(1);
    EXPECT_EQ(onset, 5007.0);  // the pause before cell 1 ended at 5000, the drawing took 7 ms
    for (int i = 0; i < 2; ++i) {
        if (i > 0)
            onset = bisBild(i + 1);
        drueckenBei(onset + faelle[i].nach);
        EXPECT_EQ(anzeige.letzterText("istzeit"), faelle[i].anzeige);
    }
}

TEST_F(LaufTest, DrueckeVorDemErstenBildEinerSeiteZaehlenNicht) {
    starten();
    drueckenBei(2000);  // page pause
    drueckenBei(4000);  // pause before cell 1
    EXPECT_EQ(anzeige.anzahl("istzeit"), 0);
    drueckenBei(bisBild(1) + 200);
    EXPECT_EQ(anzeige.texteVon("istzeit"), QStringList{"200"});
}

class LaufDarbietungsende : public ::testing::TestWithParam<int16_t> {};

// In mode adaptiv + a first press sets the target to the stored next target time.
TEST_P(LaufDarbietungsende, FolgtDerVonDerReaktionGesetztenSollzeit) {
    const int16_t neueSollzeit = GetParam();
    LaufUmgebung u;
    u.z.optionen.SollzeitModus = ModusAdaptivPlus;
    u.z.ergebnisse.AnzahlMessungen = 1;
    u.z.ergebnisse.NaechsteSollzeit[1] = neueSollzeit;
    u.starten();
    const double onset = u.bisBild(1);
    u.drueckenBei(onset + 250);
    EXPECT_EQ(u.lauf.naechsteFrist(), onset + neueSollzeit);
    u.bis(onset + 399);
    EXPECT_EQ(u.lauf.zustand() == Lauf::Zustand::Darbietung, neueSollzeit == 400);
    // The pause starts when the presentation ended: at once for 240, at 400 ms otherwise.
    EXPECT_EQ(u.bisBild(2) - onset, std::max(250, int{neueSollzeit}) + 2250);
    EXPECT_EQ(u.anzeige.anzahl("verbergen"), 0);  // a hit keeps its picture
}

INSTANTIATE_TEST_SUITE_P(, LaufDarbietungsende, ::testing::Values(int16_t{240}, int16_t{400}),
                         [](const ::testing::TestParamInfo<int16_t>& fall) {
                             return "Sollzeit_" + std::to_string(fall.param);
                         });

struct Tastenkontrolle {
    const char* name;
    int16_t tastenkontrolle;
    int zelle;
    int warnungen;
};

class LaufTastenkontrolle : public ::testing::TestWithParam<Tastenkontrolle> {};

TEST_P(LaufTastenkontrolle, WarnungNurBeimZweitenDruckUndNichtAufDerLetztenZelle) {
    const Tastenkontrolle& f = GetParam();
    const QString text = QStringLiteral(
        "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
        "  Bitte nur einmal kurz drücken, sobald das Bild erscheint!\r\n");
    LaufUmgebung u;
    u.z.optionen.Tastenkontrolle = f.tastenkontrolle;
    u.starten();
    const double onset = u.bisBild(f.zelle);
    for (double nach : {200.0, 220.0, 240.0, 260.0}) {
        u.uhr.ms = onset + nach;
        u.lauf.druck(onset + nach);
    }
    EXPECT_EQ(u.anzeige.texteVon("warnung"), QStringList(f.warnungen, text));
    EXPECT_EQ(u.z.lauf.AnzahlFehlerrueckmeldungen, f.warnungen);
    EXPECT_EQ(u.anzeige.texteVon("istzeit"), QStringList{"200"});
    EXPECT_EQ(u.z.lauf.AnzahlGueltig, 1);
}

INSTANTIATE_TEST_SUITE_P(, LaufTastenkontrolle,
                         ::testing::Values(Tastenkontrolle{"an, erste Zelle", 1, 1, 1},
                                           Tastenkontrolle{"an, letzte Zelle", 1, 28, 0},
                                           Tastenkontrolle{"aus, erste Zelle", 0, 1, 0}),
                         NachName());

TEST_F(LaufTest, WarnungHaeltDenLaufVierSekundenAn) {
    festeSollzeit();
    z.optionen.Tastenkontrolle = 1;
    starten();
    const double onset = bisBild(1);
    drueckenBei(onset + 200);
    drueckenBei(onset + 300);
    ASSERT_TRUE(lauf.warnungAktiv());
    EXPECT_EQ(lauf.naechsteFrist(), onset + 4300);

    // The presentation's deadline has long passed, but nothing moves before the warning ends.
    const size_t vorher = anzeige.aufrufe.size();
    lauf.tick(onset + 4299);
    EXPECT_EQ(anzeige.aufrufe.size(), vorher);
    EXPECT_EQ(lauf.zustand(), Lauf::Zustand::Darbietung);

    bis(onset + 4300);
    EXPECT_FALSE(lauf.warnungAktiv());
    EXPECT_EQ(anzeige.aufrufe[vorher].was, "warnungEnde");
    EXPECT_EQ(lauf.zustand(), Lauf::Zustand::Pause);
    EXPECT_EQ(bisBild(2), onset + 4300 + 2250);
}

struct Abbruch {
    const char* name;
    int treffer;
    bool warnungLaeuft;
    QString ziel;
};

class LaufAbbruch : public ::testing::TestWithParam<Abbruch> {};

TEST_P(LaufAbbruch, SpeichernNurMitMehrAlsZweiGueltigenReaktionen) {
    const Abbruch& f = GetParam();
    LaufUmgebung u;
    u.z.optionen.Tastenkontrolle = 1;
    if (f.treffer > 0)
        u.laufMitTreffern(f.treffer);
    if (f.warnungLaeuft)
        u.lauf.druck(u.uhr.ms);
    ASSERT_EQ(u.lauf.warnungAktiv(), f.warnungLaeuft);

    u.lauf.abbrechen();
    EXPECT_EQ(u.anzeige.aufrufe.back().was, "abgebrochen");
    EXPECT_EQ(u.anzeige.aufrufe.back().text, f.ziel);
    EXPECT_EQ(u.anzeige.anzahl("warnungEnde"), f.warnungLaeuft ? 1 : 0);
    EXPECT_EQ(u.z.MausGesperrt, 1);
    EXPECT_EQ(u.z.lauf.LaufBeendet, 1);
    EXPECT_LT(u.lauf.naechsteFrist(), 0);

    // After the abort nothing happens any more.
    const size_t vorher = u.anzeige.aufrufe.size();
    u.lauf.druck(u.uhr.ms + 10);
    u.lauf.tick(u.uhr.ms + 100000);
    u.lauf.abbrechen();
    EXPECT_EQ(u.anzeige.aufrufe.size(), vorher);
}

INSTANTIATE_TEST_SUITE_P(, LaufAbbruch,
                         ::testing::Values(Abbruch{"vor dem Start", 0, false, "hauptmenue"},
                                           Abbruch{"zwei gueltige", 2, false, "hauptmenue"},
                                           Abbruch{"drei gueltige", 3, false, "speichern"},
                                           Abbruch{"waehrend der Warnung", 3, true, "speichern"}),
                         NachName());

TEST_F(LaufTest, AbbruchknopfSperrtDieMausNurWaehrendDesLaufs) {
    lauf.abbruchknopfGedrueckt();
    EXPECT_FALSE(lauf.mausGesperrt());
    starten();
    lauf.abbruchknopfGedrueckt();
    EXPECT_TRUE(lauf.mausGesperrt());
    // Keys still count.
    drueckenBei(bisBild(1) + 200);
    EXPECT_EQ(z.lauf.AnzahlGueltig, 1);
}

struct Abschluss {
    const char* name;
    float pause;
    double fertig;
};

class LaufAbschluss : public ::testing::TestWithParam<Abschluss> {};

TEST_P(LaufAbschluss, WartetAbGerundetemBeginnUndVerwirftEingaben) {
    const Abschluss& f = GetParam();
    LaufUmgebung u;
    u.festeSollzeit();
    u.z.optionen.AnzahlX = 1;
    u.z.optionen.AnzahlY = 1;
    u.z.optionen.PauseMin = f.pause;
    u.z.optionen.PauseMax = f.pause;
    u.starten();
    u.bisZustand(Lauf::Zustand::Abschluss);
    EXPECT_TRUE(u.lauf.blockierend());
    EXPECT_EQ(u.z.lauf.LaufBeendet, 1);
    EXPECT_EQ(u.lauf.naechsteFrist(), f.fertig);

    const size_t vorher = u.anzeige.aufrufe.size();
    u.lauf.druck(f.fertig - 10);
    u.lauf.abbrechen();
    u.lauf.tick(f.fertig - 0.001);
    EXPECT_EQ(u.anzeige.aufrufe.size(), vorher);

    u.bisZumEnde();
    EXPECT_EQ(u.anzeige.zeitenVon("fertig"), std::vector<double>{f.fertig});
    EXPECT_FALSE(u.lauf.blockierend());
    EXPECT_EQ(u.anzeige.anzahl("abgebrochen"), 0);
}

// One cell: onset 5000, presentation until 5350, then the random pause; the end wait starts at
// the clock rounded to whole milliseconds, halves to even.
INSTANTIATE_TEST_SUITE_P(, LaufAbschluss,
                         ::testing::Values(Abschluss{"Pause 1000,5", 1000.5f, 6350 + 1600},
                                           Abschluss{"Pause 1001,5", 1001.5f, 6352 + 1600}),
                         NachName());

TEST_F(LaufTest, ErsteReaktionVorweggenommenLaesstSollzeitStehen) {
    starten();
    drueckenBei(bisBild(1) + 90);
    EXPECT_EQ(z.lauf.AnzahlGueltig, 0);
    EXPECT_EQ(z.lauf.AktuelleSollzeit, 350);
    EXPECT_EQ(anzeige.letzterText("istzeit"), "90");
    EXPECT_EQ(anzeige.letzterText("sollzeit"), "350");
    EXPECT_EQ(anzeige.letzterText("median"), "");
    // The picture of the first stimulus still ends after 350 ms.
    EXPECT_EQ(bisBild(2) - bisBild(1), 350 + 2250);

    drueckenBei(bisBild(2) + 300);
    EXPECT_EQ(z.lauf.AnzahlGueltig, 1);
    EXPECT_EQ(anzeige.letzterText("sollzeit"), "300");
    EXPECT_EQ(anzeige.letzterText("median"), "300");
}

struct ZahlUndText {
    double wert;
    const char* text;
};

class ZahlenMitDezimalkomma : public ::testing::TestWithParam<ZahlUndText> {};

TEST_P(ZahlenMitDezimalkomma, AlsText) {
    EXPECT_EQ(zahlAlsText(GetParam().wert), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(, ZahlenMitDezimalkomma,
                         ::testing::Values(ZahlUndText{350, "350"}, ZahlUndText{305.5, "305,5"},
                                           ZahlUndText{1234.25, "1234,25"},
                                           ZahlUndText{1000.0 / 3, "333,333333333333"}),
                         [](const ::testing::TestParamInfo<ZahlUndText>& fall) {
                             return fallname(fall.param.text);
                         });

TEST(LaufStatuszeile, ZahlenMitDezimalkommaImLauf) {
    // Through a run: with ErfolgBeginn = ErfolgEnde = 50, two times give the mean of both.
    LaufUmgebung u;
    u.z.optionen.ErfolgEnde = 50;
    u.z.lauf.ErfolgZuwachs = 0;
    u.starten();
    u.drueckenBei(u.bisBild(1) + 300);
    u.drueckenBei(u.bisBild(2) + 311);
    EXPECT_EQ(u.anzeige.letzterText("sollzeit"), "305,5");
    EXPECT_EQ(u.anzeige.letzterText("median"), "305");
}

TEST_F(LaufTest, SehrSpaeteReaktionWirdAlsLaengsteZeitGespeichert) {
    z.optionen.PauseMin = 60000;
    z.optionen.PauseMax = 60000;
    starten();
    drueckenBei(bisBild(1) + 40000);
    EXPECT_EQ(z.lauf.AnzahlGueltig, 1);
    EXPECT_EQ(z.lauf.Einzelzeiten[1], 32767);
    EXPECT_EQ(anzeige.letzterText("istzeit"), "40000");
}

TEST_F(LaufTest, VolleZeitenlisteWirdNichtUeberschritten) {
    starten();
    const double onset = bisBild(1);
    z.lauf.AnzahlGueltig = Laufzustand::MaxZeiten;
    z.lauf.Einzelzeiten[Laufzustand::MaxZeiten] = 500;
    drueckenBei(onset + 200);
    EXPECT_EQ(z.lauf.AnzahlGueltig, Laufzustand::MaxZeiten);
    EXPECT_EQ(z.lauf.Einzelzeiten[Laufzustand::MaxZeiten], 500);
    EXPECT_EQ(anzeige.letzterText("istzeit"), "200");
}

// ---- Presses at the moment they were made, onsets at the moment they were drawn ----

// The display server stamps a press when it happens; the program may handle it later, after the
// next picture appeared. Such a press belongs to the stimulus before, as a press during its pause:
// a late reaction timed from that stimulus' onset, never a negative time for the new one.
TEST_F(LaufTest, EinDruckVorDemBildGehoertZumReizDavor) {
    festeSollzeit();
    starten();
    const double erstes = bisBild(1);
    const double zweites = bisBild(2);  // no press for the first one yet
    lauf.druck(zweites - 3);            // made 3 ms before picture 2, handled after it
    EXPECT_EQ(z.lauf.AnzahlGueltig, 1);
    EXPECT_EQ(z.lauf.Einzelzeiten[1], static_cast<int16_t>(zweites - 3 - erstes));
    EXPECT_GT(z.lauf.Einzelzeiten[1], 350);  // late, no hit for picture 2

    // Picture 2 still waits for its own first press.
    lauf.druck(zweites + 180);
    EXPECT_EQ(z.lauf.AnzahlGueltig, 2);
    EXPECT_EQ(z.lauf.Einzelzeiten[2], 180);
    EXPECT_EQ(anzeige.letzterText("klang"), Treffer);
}

TEST_F(LaufTest, EinDruckVorDemErstenBildDerSeiteZaehltAuchSpaetBehandeltNicht) {
    starten();
    const double erstes = bisBild(1);
    lauf.druck(erstes - 1);
    EXPECT_EQ(z.lauf.AnzahlGueltig, 0);
    lauf.druck(erstes + 200);
    EXPECT_EQ(z.lauf.Einzelzeiten[1], 200);
}

// The onset the server reports replaces the clock reading taken after drawing: reaction time and
// the presentation's end follow it. A report from before the drawing was asked for, or one after
// a press was timed, changes nothing; a late one counts however late it is.
TEST_F(LaufTest, DerGemeldeteReizbeginnZaehlt) {
    festeSollzeit();
    starten();
    const double gelesen = bisBild(1);
    lauf.reizbeginnBestaetigen(gelesen - 2.5);
    EXPECT_EQ(lauf.naechsteFrist(), gelesen - 2.5 + 350);
    lauf.druck(gelesen + 200);
    EXPECT_EQ(z.lauf.Einzelzeiten[1], 202);  // 202.5, halves to even
    lauf.reizbeginnBestaetigen(gelesen);     // too late: a press was timed
    EXPECT_EQ(lauf.naechsteFrist(), gelesen - 2.5 + 350);

    const double zweites = bisBild(2);
    lauf.reizbeginnBestaetigen(zweites - 400);  // not this picture's moment
    EXPECT_EQ(lauf.naechsteFrist(), zweites + 350);
    // A stamp after the reading: the server was held up and drew the picture only then.
    lauf.reizbeginnBestaetigen(zweites + 8);
    EXPECT_EQ(lauf.naechsteFrist(), zweites + 8 + 350);
    lauf.druck(zweites + 208);
    EXPECT_EQ(z.lauf.Einzelzeiten[2], 200);

    // Held up by 160 ms on a busy computer: the picture is shown its full time from then on, and
    // the reaction counts from when it appeared.
    const double drittes = bisBild(3);
    lauf.reizbeginnBestaetigen(drittes + 160);
    EXPECT_EQ(lauf.naechsteFrist(), drittes + 160 + 350);
    lauf.druck(drittes + 160 + 250);
    EXPECT_EQ(z.lauf.Einzelzeiten[3], 250);
}

// The program held up between drawing and reading the clock (150 ms on a busy computer): the
// server's moment, right after the request, is the onset, and the reaction is not stored 150 ms
// too short. A moment before the request belongs to an earlier drawing.
TEST_F(LaufTest, DerGemeldeteReizbeginnZaehltAuchLangVorDemAblesen) {
    festeSollzeit();
    anzeige.zeichendauer = 150;
    starten();
    const double gelesen = bisBild(1);
    const double gefragt = gelesen - 150;
    lauf.reizbeginnBestaetigen(gefragt - 10);
    EXPECT_EQ(lauf.naechsteFrist(), gelesen + 350);
    lauf.reizbeginnBestaetigen(gefragt + 4);
    EXPECT_EQ(lauf.naechsteFrist(), gefragt + 4 + 350);
    lauf.druck(gefragt + 4 + 230);
    EXPECT_EQ(z.lauf.Einzelzeiten[1], 230);
}

// The random pause starts when the feedback of a missed stimulus is drawn, and the warning lasts
// 4000 ms from when it stands on the screen: drawing never shortens them.
TEST_F(LaufTest, PauseUndWarnungZaehlenAbDerZeichnung) {
    festeSollzeit();
    z.optionen.Tastenkontrolle = 1;
    anzeige.zeichendauer = 6;
    starten();
    const double erstes = bisBild(1);
    const double zweites = bisBild(2);  // picture 1 missed: empty frame drawn at its end
    EXPECT_EQ(zweites, erstes + 350 + 6 + 2250 + 6);

    drueckenBei(zweites + 200);
    drueckenBei(zweites + 300);  // second press: the warning, drawn in 6 ms
    ASSERT_TRUE(lauf.warnungAktiv());
    EXPECT_EQ(lauf.naechsteFrist(), zweites + 306 + 4000);
}

}  // namespace
