// Leaving the settings screen: "&Weiter" with its derivations, "&Zurück" and "&Beenden".
#include <QDir>
#include <QFile>
#include <QImage>

#include "tests/settings/OptionenTestbasis.h"

namespace {

// One case for how "Weiter" shapes the cell. It holds a name, a function returning the picture to
// choose, and the expected cell width, cell height, border width and border height.
struct Zellenform {
    const char* name;
    QString (*bild)(OptionenTest&);  // the picture chosen; empty: the heart
    int16_t breite, hoehe, randBreite, randHoehe;
};

class WeiterFormtDieZelleNachDemBild : public OptionenTest,
                                       public ::testing::WithParamInterface<Zellenform> {};

// Each case writes a 300 × 200 (3:2) JPEG, marks the last run as ended, opens the screen, chooses
// the case's picture if any and presses "Weiter". It then expects a single navigation to Uebung,
// the screen gone or hidden, and the cell and border in both state and file. It also expects the
// run flag cleared, a target time of 350 and a success increase of 45/28.
TEST_P(WeiterFormtDieZelleNachDemBild, Optionen) {
    const Zellenform& fall = GetParam();
    // The wide picture is written before fall.bild is called, because the "breit" case only
    // returns its path and expects the file to exist.
    const QString breit = u.ordner() + QStringLiteral("/breit.jpg");
    QImage bildDatei(300, 200, QImage::Format_RGB32);
    bildDatei.fill(Qt::yellow);
    ASSERT_TRUE(bildDatei.save(breit, "JPEG"));

    const QString bild = fall.bild(*this);
    // Set to 1 so that the check at the end can see "Weiter" clear it to 0.
    u.zustand->lauf.LaufBeendet = 1;
    oeffnen();
    // An empty path leaves the picture unchosen, which is the heart case.
    if (!bild.isEmpty()) {
        u.dateiauswahl.naechsterPfad = bild;
        klicken("cmdBildAuswählen");
    }
    klicken("cmdVonOptionenZuTraining");

    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Uebung});
    // Either the screen object is gone or it is no longer visible; both count as having left.
    EXPECT_TRUE(bildschirm.isNull() || !bildschirm->isVisible());
    const Optionen& o = u.zustand->optionen;
    EXPECT_EQ(o.ZellenBreite, fall.breite);
    EXPECT_EQ(o.ZellenHoehe, fall.hoehe);
    EXPECT_EQ(o.RandBreite, fall.randBreite);
    EXPECT_EQ(o.RandHoehe, fall.randHoehe);
    const Optionen gespeichert = dateiInhalt();
    EXPECT_EQ(gespeichert.ZellenBreite, fall.breite);
    EXPECT_EQ(gespeichert.ZellenHoehe, fall.hoehe);
    EXPECT_EQ(gespeichert.RandBreite, fall.randBreite);
    // RandHoehe is compared as the two bytes at offset 72 of the file against the same bytes of
    // the encoded state.
    EXPECT_EQ(datei().mid(72, 2), optionenKodieren(o).mid(72, 2));  // RandHoehe
    EXPECT_EQ(u.zustand->lauf.LaufBeendet, 0);
    EXPECT_EQ(u.zustand->lauf.AktuelleSollzeit, 350.0);
    // 45/28 fits (ErfolgEnde − ErfolgBeginn) over AnzahlX × AnzahlY × AnzahlSeiten with the
    // defaults: (95 − 50) / (7 × 4 × 1). The test below gives −20/120 by the same form.
    EXPECT_DOUBLE_EQ(u.zustand->lauf.ErfolgZuwachs, 45.0 / 28.0);
}

// In all three cases the border is the cell side divided by 9 and rounded: 1920/9 ≈ 213, 1728/9 =
// 192, 1280/9 ≈ 142. Orang's width is 1920 × 0.9 = 1728, and the 3:2 picture's height is 1920 /
// 1.5 = 1280.
INSTANTIATE_TEST_SUITE_P(
    , WeiterFormtDieZelleNachDemBild,
    ::testing::Values(Zellenform{"Herz", [](OptionenTest&) { return QString(); }, 1920, 1920, 213,
                                 213},
                      Zellenform{"Orang",
                                 [](OptionenTest& test) {
                                     return test.u.zustand->bilddatei(QStringLiteral("Orang.bmp"));
                                 },
                                 1728, 1920, 192, 213},
                      Zellenform{"breit",
                                 [](OptionenTest& test) {
                                     return test.u.ordner() + QStringLiteral("/breit.jpg");
                                 },
                                 1920, 1280, 213, 142}),
    NachName());

// "Weiter" stores what the boxes and option buttons show. A start above the end (80 over 60) is
// kept as stored and gives a negative increase: (60 − 80) / (10 × 6 × 2) = −20/120.
TEST_F(OptionenTest, WeiterNimmtDieWerteDerFelder) {
    gespeichert([](Optionen& o) {
        o.AnzahlX = 10;
        o.AnzahlY = 6;
        o.AnzahlSeiten = 2;
        o.ErfolgBeginn = 80;
        o.ErfolgEnde = 60;
    });
    oeffnen();
    eingeben("txtPausenMax", QStringLiteral("4500"));
    eingeben("txtPausenMin", QStringLiteral("1000"));
    eingeben("txtPauseZwischenZeilen", QStringLiteral("2500"));
    eingeben("txtStartwert", QStringLiteral("400"));
    // These three clicks become Laufrichtung 2, Tastenkontrolle 1 and ProzentFeedback 0 in the
    // file.
    klicken("optLaufrichtungNachLinks");
    klicken("optAn");
    klicken("optProzentFeedbackAus");
    klicken("cmdVonOptionenZuTraining");

    ASSERT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Uebung});
    EXPECT_DOUBLE_EQ(u.zustand->lauf.ErfolgZuwachs, -20.0 / 120.0);
    EXPECT_EQ(u.zustand->lauf.AktuelleSollzeit, 400.0);
    const Optionen d = dateiInhalt();
    EXPECT_EQ(d.PauseMax, 4500.0f);
    EXPECT_EQ(d.PauseMin, 1000.0f);
    EXPECT_EQ(d.PauseZwischenZeilen, 2500);
    EXPECT_EQ(d.Startwert, 400.0f);
    EXPECT_EQ(d.Laufrichtung, 2);
    EXPECT_EQ(d.Tastenkontrolle, 1);
    EXPECT_EQ(d.ProzentFeedback, 0);
    EXPECT_EQ(d.SollzeitModus, ModusAdaptiv);
    EXPECT_EQ(d.ErfolgBeginn, 80);
    EXPECT_EQ(d.ErfolgEnde, 60);
}

// One case: the stored mode, the expected starting target time, and the mode expected in the file
// afterwards.
struct Anfangssollzeit {
    const char* name;  // of the test case
    int16_t gespeicherterModus;
    double anfang;
    int16_t gespeichert;
};

class DieAnfangssollzeitFolgtDemModus : public OptionenTest,
                                        public ::testing::WithParamInterface<Anfangssollzeit> {};

TEST_P(DieAnfangssollzeitFolgtDemModus, Optionen) {
    const Anfangssollzeit& fall = GetParam();
    // Two stored runs; 287 is the value the adaptive case expects as its start.
    laeufe(2, 287);
    gespeichert([&fall](Optionen& o) {
        o.SollzeitModus = fall.gespeicherterModus;
        // Sollzeit 420 and Startwert 500 differ from each other and from 287, so each case shows
        // which source its start came from.
        o.Sollzeit = 420;
        o.Startwert = 500;
    });
    oeffnen();
    klicken("cmdVonOptionenZuTraining");
    EXPECT_EQ(u.zustand->lauf.AktuelleSollzeit, fall.anfang);
    EXPECT_EQ(dateiInhalt().SollzeitModus, fall.gespeichert);
    // Sollzeit is stored unchanged in both modes; only the mode can switch.
    EXPECT_EQ(dateiInhalt().Sollzeit, 420);
}

INSTANTIATE_TEST_SUITE_P(
    , DieAnfangssollzeitFolgtDemModus,
    ::testing::ValuesIn(std::vector<Anfangssollzeit>{
        // adaptiv with stored runs becomes adaptiv +: the last run's proposal, whatever the
        // hidden start value holds
        {"adaptiv_wird_adaptivPlus", ModusAdaptiv, 287, ModusAdaptivPlus},
        {"fix", ModusFix, 420, ModusFix},
    }),
    NachName());

// "Zurück" navigates to the main menu and leaves the file byte for byte as it was. The typed 3 is
// therefore lost once the stored settings are loaded again.
TEST_F(OptionenTest, ZurueckVerwirftDieAenderungen) {
    gespeichert([](Optionen&) {});
    const QByteArray vorher = datei();
    oeffnen();
    eingeben("txtAnzahlSeiten", QStringLiteral("3"));
    klicken("cmdVonOptionenZuHauptmenü");
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Hauptmenue});
    EXPECT_EQ(datei(), vorher);

    // The main menu loads the stored settings: the screen shows the stored number again.
    OptionenLaden(*u.zustand);
    oeffnen();
    EXPECT_EQ(text("txtAnzahlSeiten"), QStringLiteral("1"));
}

// "Beenden" navigates to the farewell screen without writing the file, yet the typed 3 is already
// in the state. The explicit save below then writes it.
TEST_F(OptionenTest, BeendenUeberlaesstDasSpeichernDemAbschied) {
    gespeichert([](Optionen&) {});
    const QByteArray vorher = datei();
    oeffnen();
    eingeben("txtAnzahlSeiten", QStringLiteral("3"));
    klicken("cmdClose");
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Abschied});
    EXPECT_EQ(datei(), vorher);
    EXPECT_EQ(o().AnzahlSeiten, 3);
    // No derivations: the cell stays square, as last computed.
    EXPECT_EQ(o().ZellenBreite, o().ZellenHoehe);
    OptionenSpeichern(*u.zustand);  // what the farewell screen does
    EXPECT_EQ(dateiInhalt().AnzahlSeiten, 3);
}

// The navigator refuses every target, so "Weiter" keeps the screen open. Each of the two presses
// stores the height 1280 derived from the 3:2 picture, while the state keeps the square 1920. The
// second press therefore derives from the same starting point and stores the same value.
TEST_F(OptionenTest, OhneTrainingsbildschirmBleibtDerDatensatzWieVorDemWeiter) {
    const QString breit = u.ordner() + QStringLiteral("/breit.bmp");
    QImage bild(300, 200, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    ASSERT_TRUE(bild.save(breit, "BMP"));
    u.dateiauswahl.naechsterPfad = breit;
    // Returning false makes the navigation fail, so the screen must stay.
    u.navigator.weiter = [](Ziel) { return false; };
    oeffnen();
    klicken("cmdBildAuswählen");
    for (int druck = 0; druck < 2; ++druck) {
        klicken("cmdVonOptionenZuTraining");
        EXPECT_FALSE(bildschirm.isNull());
        EXPECT_EQ(dateiInhalt().ZellenHoehe, 1280);  // derived from the square cell each time
        EXPECT_EQ(o().ZellenHoehe, 1920);
    }
}

// The file is replaced by a folder, so writing fails. The test expects exactly one message
// containing "nicht gespeichert", no navigation, the screen still open, and a state equal to the
// copy taken before the click.
TEST_F(OptionenTest, WennDasSpeichernScheitertBleibtAllesWieEsWar) {
    oeffnen();
    const Optionen vorher = o();
    // A folder where the file belongs: the settings cannot be written.
    ASSERT_TRUE(QFile::remove(u.ordner() + QStringLiteral("/Daten/Anna_Opt.dat")));
    ASSERT_TRUE(QDir(u.ordner()).mkpath(QStringLiteral("Daten/Anna_Opt.dat")));
    klicken("cmdVonOptionenZuTraining");

    ASSERT_EQ(meldungen().size(), 1);
    EXPECT_TRUE(meldungen().first().contains(QStringLiteral("nicht gespeichert")));
    EXPECT_TRUE(u.navigator.ziele.empty());
    EXPECT_FALSE(bildschirm.isNull());
    EXPECT_EQ(o(), vorher);
}

// In mode fix the ErfolgBeginn box is hidden, yet its text is still checked. Emptying it yields
// the one number message, no navigation and an unchanged file.
TEST_F(OptionenTest, OhneZahlInEinemVerdecktenFeldWirdNichtsAbgeleitet) {
    gespeichert([](Optionen& o) { o.SollzeitModus = ModusFix; });
    oeffnen();
    const QByteArray vorher = datei();
    box("txtErfolgBeginn")->setText(QString());  // hidden in mode fix
    klicken("cmdVonOptionenZuTraining");
    EXPECT_EQ(meldungen(),
              QStringList{QStringLiteral("Bitte geben Sie in jedes Feld eine Zahl ein.")});
    EXPECT_TRUE(u.navigator.ziele.empty());
    EXPECT_EQ(datei(), vorher);
}

}  // namespace
