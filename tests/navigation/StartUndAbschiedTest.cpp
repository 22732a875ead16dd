// The instruction screen with the welcome window, and the farewell screen.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "bildschirme/navigation/frmAbschied.h"
#include "bildschirme/navigation/frmHauptmenue.h"
#include "bildschirme/navigation/frmInstruktion.h"
#include "bildschirme/navigation/frmPatientenkennungLoeschen.h"
#include "core/Datenablage.h"
#include "core/Optionen.h"
#include "logik/navigation/Texte.h"
#include "tests/navigation/Hilfen.h"
#include "tests/support/Fallname.h"

namespace {

using Art = Warten::Art;

// TearDown closes every window, so no screen carries over into the next test. instruktionOeffnen
// builds and opens the screen on this fixture's services, and returns a QPointer that becomes null
// once the screen is deleted.
class StartUndAbschied : public ::testing::Test {
protected:
    void TearDown() override { alleFensterSchliessen(); }

    QPointer<frmInstruktion> instruktionOeffnen() {
        QPointer<frmInstruktion> s = new frmInstruktion(u.dienste);
        s->oeffnen();
        return s;
    }

    TestUmgebung u;
};

// On the first opening the fanfare plays and one pumping wait is armed for 3000, which is 2000 ms
// after t0 = 1000. The welcome window is shown and the instruction screen stays hidden.
TEST_F(StartUndAbschied, BegruessungNurBeimErstenOeffnenMitFanfareUndPumpenderWartezeit) {
    u.uhr.ms = 1000.4;  // t0 is the clock rounded: 1000
    QPointer<frmInstruktion> erste = instruktionOeffnen();

    EXPECT_EQ(u.klang.gespielt, QStringList{u.ordner() + "/Audio/fanfare.wav"});
    ASSERT_EQ(u.warten.arten, std::vector<Art>{Art::Pumpend});
    EXPECT_DOUBLE_EQ(u.warten.naechsteFrist(), 3000);
    QPointer<QWidget> begruessung = offenesFenster("frmBegrüßung");
    ASSERT_TRUE(begruessung);
    EXPECT_FALSE(erste->isVisible());
    // 8940 x 4560 twips centred on 15360 x 11520: 596 x 304 pixels at (214, 232).
    EXPECT_EQ(begruessung->geometry(), QRect(214, 232, 596, 304));
    EXPECT_TRUE(begruessung->windowFlags().testFlag(Qt::FramelessWindowHint));
    auto* herz = begruessung->findChild<QLabel*>("imgHeart");
    ASSERT_TRUE(herz);
    EXPECT_FALSE(herz->pixmap().isNull());
    EXPECT_EQ(herz->size(), QSize(128, 141));
    EXPECT_EQ(begruessung->findChild<QLabel*>("lblAdresse")->text(), herstelleradresse());
    EXPECT_EQ(begruessung->findChild<QLabel*>("lblProductName")->text(), "Glitzertupfjagen");

    // Running the wait closes the welcome window, shows the instruction screen and records the
    // welcome as shown. geschlosseneLoeschen deletes closed windows, so the QPointer turns null.
    u.warten.naechsteAusfuehren();
    geschlosseneLoeschen();
    EXPECT_TRUE(erste->isVisible());
    EXPECT_FALSE(begruessung);
    EXPECT_EQ(u.zustand->BegruessungGezeigt, 1);

    // Back from the main menu: no welcome, no sound, no wait.
    erste->schliessen();
    // Because BegruessungGezeigt is now 1, the sound count and the wait count stay at one.
    QPointer<frmInstruktion> zweite = instruktionOeffnen();
    EXPECT_TRUE(zweite->isVisible());
    EXPECT_EQ(u.klang.gespielt.size(), 1);
    EXPECT_EQ(u.warten.arten.size(), 1u);
    EXPECT_EQ(offenesFenster("frmBegrüßung"), nullptr);
}

// The font follows the screen's width, Int(W / 666) points; on 4:3, 5:4 and 16:10 screens the text
// fits in it. On 16:9 screens that font would make the text taller than its label: it shrinks as
// little as needed.
struct Bildschirm {
    // breite and hoehe are in twips; 15360 x 11520 is 1024 x 768 pixels at 15 twips per pixel.
    // punkte is the expected point size.
    const char* name;
    double breite, hoehe;
    int punkte;  // 0: smaller than Int(W / 666), just small enough
};

class Instruktionsschrift : public StartUndAbschied,
                            public ::testing::WithParamInterface<Bildschirm> {};

// Each case builds its own environment with that screen size. Setting BegruessungGezeigt skips the
// welcome window, so the instruction screen is measured at once.
TEST_P(Instruktionsschrift, RichtetSichNachDerBildschirmbreite) {
    const Bildschirm& f = GetParam();
    TestUmgebung umgebung(f.breite, f.hoehe);
    umgebung.zustand->BegruessungGezeigt = 1;
    auto* s = new frmInstruktion(umgebung.dienste);
    s->oeffnen();
    auto* l = s->findChild<QLabel*>("lblInstruktion");
    const QFont schrift = l->font();
    EXPECT_TRUE(schrift.bold());
    // The whole text fits the label.
    EXPECT_LE(l->heightForWidth(l->width()), l->height());
    // Example: 15360 / 666 = 23.06, which becomes 23 points; 28800 / 666 = 43.2, which becomes 43.
    if (f.punkte > 0) {
        EXPECT_EQ(schrift.pointSizeF(), f.punkte);
    } else {
        // For a shrunk font: it is below the size the width gives, and a quarter point more no
        // longer fits, so the shrink was as small as needed.
        const int spezifiziert = static_cast<int>(f.breite / 666);
        EXPECT_LT(schrift.pointSizeF(), spezifiziert);
        QFont groesser = schrift;
        groesser.setPointSizeF(schrift.pointSizeF() + 0.25);
        l->setFont(groesser);
        EXPECT_GT(l->heightForWidth(l->width()), l->height());
    }
    // The screen was created outside the fixture's helper, so the test deletes it itself.
    delete s;
}

INSTANTIATE_TEST_SUITE_P(, Instruktionsschrift,
                         ::testing::Values(Bildschirm{"1024x768", 15360, 11520, 23},
                                           Bildschirm{"800x600", 12000, 9000, 18},
                                           Bildschirm{"1280x960", 19200, 14400, 28},
                                           Bildschirm{"1280x1024", 19200, 15360, 28},
                                           Bildschirm{"1280x800", 19200, 12000, 28},
                                           Bildschirm{"1920x1200", 28800, 18000, 43},
                                           Bildschirm{"1366x768", 20490, 11520, 0},
                                           Bildschirm{"1920x1080", 28800, 16200, 0}),
                         NachName());

// The clock, 5000.6, rounds to 5001. The click arms one blocking wait until 5201, i.e. 200 ms, and
// the navigator does not move until that wait has run.
TEST_F(StartUndAbschied, WeiterWartet200MillisekundenOhneEingabenUndOeffnetDasHauptmenue) {
    u.zustand->BegruessungGezeigt = 1;
    QPointer<frmInstruktion> s = instruktionOeffnen();
    u.uhr.ms = 5000.6;  // rounded: 5001
    QTest::mouseClick(s->findChild<QPushButton*>("cmdVonInstruktionZuHauptmenü"), Qt::LeftButton);

    ASSERT_EQ(u.warten.arten, std::vector<Art>{Art::Blockierend});
    EXPECT_DOUBLE_EQ(u.warten.naechsteFrist(), 5201);
    EXPECT_TRUE(u.navigator.ziele.empty());

    // Once the wait has run the main menu is the only target, and the instruction screen is
    // deleted.
    u.warten.alleAusfuehren();
    geschlosseneLoeschen();
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Hauptmenue});
    EXPECT_FALSE(s);
}

TEST_F(StartUndAbschied, InfoNenntDieKontaktadresseUndDenDatenordner) {
    u.zustand->BegruessungGezeigt = 1;
    u.zustand->ordner.daten = "/home/anna/.local/share/Glitzertupfjagen/Daten";
    QPointer<frmInstruktion> s = instruktionOeffnen();
    // The info box is one message. It ends with the address and the data folder path that was set
    // in the state.
    QTest::mouseClick(s->findChild<QPushButton*>("cmdInfos"), Qt::LeftButton);

    ASSERT_EQ(u.meldungen.texte.size(), 1);
    const QString& text = u.meldungen.texte[0];
    EXPECT_TRUE(text.startsWith("Lieber Nutzer dieses Programms!\r\n\r\nBei dem vorliegenden"));
    EXPECT_TRUE(text.endsWith("zur Verfügung.\r\n\r\nKontaktadresse: \r\n" + herstelleradresse() +
                              "\r\n\r\n\r\nDanke und viel Spaß beim Üben und Üben lassen!"
                              "\r\n\r\nIhre Daten liegen in: "
                              "/home/anna/.local/share/Glitzertupfjagen/Daten"));
    EXPECT_EQ(herstelleradresse().count("\r\n"), 2);  // three lines
}

// Opening the farewell screen saves the list and Anna's options at once, plays Ciao and arms a
// blocking wait. programmBeenden only counts its calls here, so the test can see when the program
// would end.
TEST_F(StartUndAbschied, AbschiedSpeichertZweimalSpieltCiaoUndBeendetNachBlockierendenWartezeiten) {
    ProgrammZustand& z = *u.zustand;
    z.personen.AnzahlPersonen = 1;
    z.personen.Personenliste[1] = "Anna";
    z.personen.Personenkennung = "Anna";
    z.optionen.AnzahlX = 7;
    int beendet = 0;
    u.dienste.programmBeenden = [&beendet] { ++beendet; };

    QPointer<frmAbschied> s = new frmAbschied(u.dienste);
    s->oeffnen();
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->windowTitle(), " Adieu");
    const QLabel* text = s->findChild<QLabel*>("lblAbschied");
    EXPECT_EQ(text->text(), "Tschüss und bis zum nächsten mal!");
    EXPECT_NEAR(text->geometry().center().x(), 512, 1);
    EXPECT_NEAR(text->geometry().center().y(), 384, 1);

    EXPECT_EQ(u.klang.gespielt, QStringList{u.ordner() + "/Audio/Ciao.wav"});
    EXPECT_EQ(u.lesen("Daten/list.dat"), listenBytes("Anna", {"Anna"}));
    Optionen gelesen;
    optionenDekodieren(u.lesen("Daten/Anna_Opt.dat"), gelesen);
    EXPECT_EQ(gelesen.AnzahlX, 7);
    ASSERT_EQ(u.warten.arten, std::vector<Art>{Art::Blockierend});
    EXPECT_DOUBLE_EQ(u.warten.naechsteFrist(), 9000);

    // The second saving writes what is in memory then.
    QFile::remove(u.ordner() + "/Daten/list.dat");
    z.optionen.AnzahlX = 9;
    u.warten.naechsteAusfuehren();
    EXPECT_EQ(u.lesen("Daten/list.dat"), listenBytes("Anna", {"Anna"}));
    optionenDekodieren(u.lesen("Daten/Anna_Opt.dat"), gelesen);
    EXPECT_EQ(gelesen.AnzahlX, 9);
    ASSERT_EQ(u.warten.arten, (std::vector<Art>{Art::Blockierend, Art::Blockierend}));
    EXPECT_DOUBLE_EQ(u.warten.naechsteFrist(), 11500);
    EXPECT_EQ(beendet, 0);

    // Only the second wait ends the program; it ends it once, deletes the screen and shows no box.
    u.warten.naechsteAusfuehren();
    geschlosseneLoeschen();
    EXPECT_EQ(beendet, 1);
    EXPECT_FALSE(s);
    EXPECT_TRUE(u.meldungen.texte.isEmpty());
}

class VerlaufsgrafikBeimAbschied : public StartUndAbschied,
                                   public ::testing::WithParamInterface<int> {};

// The number of runs comes from AnzahlMessungen. The graph hook is replaced by a plain top-level
// widget, so the test can see whether and when the graph opens and closes.
TEST_P(VerlaufsgrafikBeimAbschied, NurAbZweiLaeufenUndNurWaehrendDerErstenWartezeit) {
    const int laeufe = GetParam();
    TestUmgebung umgebung;
    umgebung.zustand->ergebnisse.AnzahlMessungen = static_cast<int16_t>(laeufe);
    umgebung.dienste.programmBeenden = [] {};
    QPointer<QWidget> grafik;
    auto* s = new frmAbschied(umgebung.dienste);
    s->verlaufsgrafikOeffnen = [&grafik] {
        grafik = new QWidget;
        grafik->show();
        return grafik.data();
    };
    s->oeffnen();
    EXPECT_EQ(grafik != nullptr, laeufe > 1) << laeufe;
    if (grafik) {
        // The graph must be hidden once the first wait has run. It has no parent, so the test
        // deletes it.
        umgebung.warten.naechsteAusfuehren();
        EXPECT_FALSE(grafik->isVisible());
        delete grafik.data();
    }
    umgebung.warten.alleAusfuehren();
    geschlosseneLoeschen();
}

// Cases with 0, 1, 2 and 5 runs, named like "2_Laeufe".
INSTANTIATE_TEST_SUITE_P(, VerlaufsgrafikBeimAbschied, ::testing::Values(0, 1, 2, 5),
                         [](const ::testing::TestParamInfo<int>& fall) {
                             return std::to_string(fall.param) + "_Laeufe";
                         });

// Both saves fail because list.dat is a folder with a child, yet exactly one box is shown.
TEST_F(StartUndAbschied, AbschiedMeldetEinmalWennNichtsGespeichertWerdenKann) {
    ProgrammZustand& z = *u.zustand;
    z.personen.AnzahlPersonen = 1;
    z.personen.Personenliste[1] = "Anna";
    z.personen.Personenkennung = "Anna";
    QDir(u.ordner()).mkpath("Daten/list.dat/gesperrt");  // list.dat cannot be replaced
    u.dienste.programmBeenden = [] {};

    auto* s = new frmAbschied(u.dienste);
    s->oeffnen();
    u.warten.alleAusfuehren();
    EXPECT_EQ(u.meldungen.texte,
              QStringList{"Die Datei\r\n" + z.personenlistendatei() +
                          "\r\nkonnte nicht gespeichert werden.\r\nAn ihrer Stelle liegt keine "
                          "gewöhnliche Datei, sondern z. B. ein Ordner."});
}

}  // namespace

namespace {

// Screens replace each other and the program does not end with its last window: a close by the
// window manager must not leave it running without any window.
struct Bildschirmbau {
    const char* name;
    std::function<Vollbildschirm*(Dienste&)> bauen;
};

// Builds a factory for screen type Fenster: it constructs the screen on the given services, opens
// it and returns it.
template <typename Fenster>
Bildschirmbau bau(const char* name) {
    return {name, [](Dienste& dienste) -> Vollbildschirm* {
                auto* s = new Fenster(dienste);
                s->oeffnen();
                return s;
            }};
}

class FensterverwaltungKannKeinenBildschirmSchliessen
    : public ::testing::TestWithParam<Bildschirmbau> {};

// A spontaneous close event stands for the window manager. The screen must ignore it, and close()
// must fail too; only schliessen hides the screen, and geschlosseneLoeschen then deletes it.
TEST_P(FensterverwaltungKannKeinenBildschirmSchliessen, Bildschirme) {
    TestUmgebung u;
    u.zustand->BegruessungGezeigt = 1;
    u.dienste.programmBeenden = [] {};
    QPointer<Vollbildschirm> s = GetParam().bauen(u.dienste);
    const std::string name = s->objectName().toStdString();
    QCloseEvent vonDerFensterverwaltung;
    QSpontaneKeyEvent::setSpontaneous(&vonDerFensterverwaltung);
    qApp->notify(s, &vonDerFensterverwaltung);  // sendEvent would clear the flag
    EXPECT_FALSE(vonDerFensterverwaltung.isAccepted()) << name;
    EXPECT_FALSE(s->close()) << name << ": only the screen itself closes it";
    s->schliessen();
    EXPECT_FALSE(s->isVisible()) << name;
    geschlosseneLoeschen();
    EXPECT_FALSE(s) << name << " is deleted once closed";
}

INSTANTIATE_TEST_SUITE_P(, FensterverwaltungKannKeinenBildschirmSchliessen,
                         ::testing::Values(bau<frmInstruktion>("Instruktion"),
                                           bau<frmHauptmenü>("Hauptmenue"),
                                           bau<frmPatientenkennungLöschen>("Loeschen"),
                                           bau<frmAbschied>("Abschied")),
                         NachName());

}  // namespace
