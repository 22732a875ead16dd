// The training screen and its driver: what opening the screen shows, how keys and clicks reach
// the run, and one whole short run from the start press to the stored results file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "bildschirme/training/frmSpeichern.h"
#include "bildschirme/training/frmUebung.h"
#include "core/ProgrammZustand.h"
#include "logik/training/LaufTreiber.h"
#include "tests/support/Fallname.h"
#include "tests/support/TestUmgebung.h"
#include "tests/training/LaufTesthilfe.h"

namespace {

class UebungTest : public ::testing::Test {
protected:
    UebungTest() {
        ProgrammZustand& z = *u.zustand;
        z.personen.Personenkennung = QStringLiteral("Anna");
        OptionenZuruecksetzen(z.optionen, z.standard);
        z.lauf.AktuelleSollzeit = 350;
        z.lauf.ErfolgZuwachs = 45.0 / 28.0;
        z.lauf.LaufBeendet = 0;
        u.navigator.weiter = [this](Ziel ziel) {
            if (ziel == Ziel::Speichern) {
                speichern = new frmSpeichern(u.dienste);
                speichern->oeffnen();
            }
            return true;
        };
    }

    ~UebungTest() override {
        delete uebung.data();
        delete speichern.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One row of 4 cells, 500 ms between stimuli, 1000 ms between rows, target fixed at 350 ms,
    // warnings for repeated presses on.
    void kurzeReihe() {
        Optionen& o = u.zustand->optionen;
        o.AnzahlX = 4;
        o.AnzahlY = 1;
        o.AnzahlSeiten = 1;
        o.PauseMin = 500;
        o.PauseMax = 500;
        o.PauseZwischenZeilen = 1000;
        o.SollzeitModus = ModusFix;
        o.Sollzeit = 350;
        o.Tastenkontrolle = 1;
        o.ProzentFeedback = 1;
        ZellengroesseBerechnen(o, u.bildschirm.breite, u.bildschirm.hoehe);
        o.RandBreite = static_cast<int16_t>(o.ZellenBreite / 9);
        o.RandHoehe = o.RandBreite;
        u.zustand->lauf.ErfolgZuwachs = 45.0 / 4;
    }

    void oeffnen() {
        uebung = new frmÜbung(u.dienste);
        uebung->oeffnen();
    }

    template <typename T>
    T* element(const QString& name) {
        T* w = uebung->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QWidget* bild(int k) { return element<QWidget>(QStringLiteral("imgHeart_%1").arg(k)); }
    QWidget* rahmen(int k) { return element<QWidget>(QStringLiteral("shpFrame_%1").arg(k)); }
    // During a run a picture's widget stays shown and paints the picture or nothing.
    bool bildZuSehen(int k) {
        return bild(k)->isVisible() && bild(k)->property("sichtbar").toBool();
    }
    QString text(const char* feld) { return element<QLineEdit>(QString::fromUtf8(feld))->text(); }

    // Every deadline up to `zeit` is handled first; then the input comes at `zeit`.
    void tasteBei(double zeit, bool wiederholung = false) {
        u.warten.bisZeit(zeit);
        QKeyEvent taste(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                        wiederholung);
        QApplication::sendEvent(uebung, &taste);
    }
    void klickBei(double zeit, QWidget* w, Qt::MouseButton knopf = Qt::LeftButton) {
        u.warten.bisZeit(zeit);
        QTest::mouseClick(w, knopf);
    }

    TestUmgebung u;
    QPointer<frmÜbung> uebung;
    QPointer<frmSpeichern> speichern;
};

TEST_F(UebungTest, OeffnenZeigtStartknopfUndSetztDenLaufZurueck) {
    ProgrammZustand& z = *u.zustand;
    z.ergebnisse.AnzahlMessungen = 5;
    z.Bildpfad.clear();
    z.lauf.GeschaffteZeilen = 3;
    z.lauf.AnzahlGueltig = 9;
    z.lauf.AnzahlFehlerrueckmeldungen = 2;
    z.MausGesperrt = 1;

    oeffnen();

    EXPECT_EQ(uebung->windowTitle(), QStringLiteral("  Training: Anna"));
    EXPECT_TRUE(uebung->isVisible());
    QPushButton* start = element<QPushButton>(QStringLiteral("cmdStart"));
    EXPECT_EQ(start->text(), QStringLiteral("Trainingseinheit 6\n\nSeiten: 1\nZeitdauer:\nca. 79 "
                                            "Sekunden\n\nZum Start bitte\nTaste drücken!"));
    EXPECT_TRUE(start->isVisible());
    // W x 35 % square, centred, a quarter down the screen (15 twips per pixel).
    EXPECT_EQ(start->geometry(), QRect(333, 192, 358, 358));
    EXPECT_EQ(z.Bildpfad, u.ordner() + QStringLiteral("/Bilder/Herzchen.bmp"));
    EXPECT_EQ(z.lauf.GeschaffteZeilen, 0);
    EXPECT_EQ(z.lauf.AnzahlGueltig, 0);
    EXPECT_EQ(z.lauf.AnzahlFehlerrueckmeldungen, 0);
    EXPECT_EQ(z.MausGesperrt, 0);

    // The grid waits hidden for the run (nothing lies over the start button); the status line is
    // empty.
    for (int k = 1; k <= 28; ++k) {
        EXPECT_FALSE(bild(k)->isVisible()) << k;
        EXPECT_FALSE(rahmen(k)->isVisible()) << k;
    }
    EXPECT_EQ(uebung->findChild<QWidget*>(QStringLiteral("imgHeart_29")), nullptr);
    for (int r = 1; r <= 4; ++r)
        EXPECT_FALSE(
            element<QLabel>(QStringLiteral("lblErfolgsrückmeldung_%1").arg(r))->isVisible());
    EXPECT_FALSE(element<QLabel>(QStringLiteral("lblFeedbackTaste"))->isVisible());
    const struct {
        const char* label;
        const char* feld;
        const char* text;
    } status[] = {{"lblLetzteIstzeit", "txtLetzteIstzeit", "Letzte Istzeit:  "},
                  {"lblNächsteSollzeit", "txtNächsteSollzeit", "Nächste Sollzeit:  "},
                  {"lblAktuellerMedian", "txtAktuellerMedian", "Akt. Median:  "}};
    for (const auto& s : status) {
        QLabel* label = element<QLabel>(QString::fromUtf8(s.label));
        QLineEdit* feld = element<QLineEdit>(QString::fromUtf8(s.feld));
        EXPECT_EQ(label->text(), QString::fromUtf8(s.text));
        EXPECT_TRUE(feld->text().isEmpty());
        EXPECT_EQ(label->buddy(), feld);
        // The label ends where its box begins, on the line at 90 % of the height.
        EXPECT_EQ(label->geometry().right() + 1, feld->x()) << s.label;
        EXPECT_EQ(feld->y(), 691);
    }
}

struct Laufrichtung {
    const char* name;
    int16_t laufrichtung;
    int zelle1Links;  // pixels
    int zelle7Links;
};

class ZellenLiegenNachDemGitter : public UebungTest,
                                  public ::testing::WithParamInterface<Laufrichtung> {};

TEST_P(ZellenLiegenNachDemGitter, InLaufrichtung) {
    const Laufrichtung& f = GetParam();
    u.zustand->optionen.Laufrichtung = f.laufrichtung;
    oeffnen();
    // 1707 twips wide and high; rows at 1113.6 and 3187.2 twips.
    EXPECT_EQ(bild(1)->geometry(), QRect(f.zelle1Links, 74, 114, 114));
    EXPECT_EQ(rahmen(1)->geometry(), bild(1)->geometry());
    EXPECT_EQ(bild(7)->x(), f.zelle7Links);
    EXPECT_EQ(bild(8)->geometry().topLeft(), QPoint(f.zelle1Links, 212));
}

INSTANTIATE_TEST_SUITE_P(, ZellenLiegenNachDemGitter,
                         ::testing::Values(Laufrichtung{"von links", 1, 64, 832},
                                           Laufrichtung{"von rechts", 2, 846, 78}),
                         NachName());

// A whole run of one row: a key hit, a click hit, clicks that do nothing, a repeated press with
// its warning, a missed stimulus with a late press after it, the blocking end, the save screen,
// and the bytes of the results file.
TEST_F(UebungTest, KurzerLaufBisZurGespeichertenDatei) {
    kurzeReihe();
    oeffnen();
    ASSERT_EQ(u.uhr.ms, 1000);

    QTest::keyClick(uebung, Qt::Key_Space);  // start: page pause to 2000, pause to 3000
    EXPECT_FALSE(element<QPushButton>(QStringLiteral("cmdStart"))->isVisible());
    for (int k = 1; k <= 4; ++k) {
        EXPECT_TRUE(rahmen(k)->isVisible());
        EXPECT_FALSE(rahmen(k)->property("gefuellt").toBool());
    }
    EXPECT_EQ(u.warten.anzahlOffen(), 1);
    EXPECT_EQ(u.warten.naechsteFrist(), 2000);

    tasteBei(3250);  // picture 1 since 3000
    EXPECT_TRUE(bildZuSehen(1));
    EXPECT_EQ(text("txtLetzteIstzeit"), QStringLiteral("250"));

    klickBei(4150, bild(2));  // picture 2 since 3850
    EXPECT_EQ(text("txtLetzteIstzeit"), QStringLiteral("300"));
    // Clicks on a label or a text box are no presses: no warning for a second press.
    klickBei(4160, element<QLabel>(QStringLiteral("lblLetzteIstzeit")));
    klickBei(4170, element<QLineEdit>(QStringLiteral("txtAktuellerMedian")));
    QLabel* warnung = element<QLabel>(QStringLiteral("lblFeedbackTaste"));
    EXPECT_FALSE(warnung->isVisible());

    tasteBei(4900);        // picture 3 since 4700
    tasteBei(4920, true);  // the key auto-repeats: a second press
    EXPECT_TRUE(warnung->isVisible());
    EXPECT_EQ(warnung->text(), QStringLiteral("\n").repeated(9) +
                                   QStringLiteral("  Bitte nur einmal kurz drücken, sobald das "
                                                  "Bild erscheint!\n"));
    EXPECT_FALSE(element<QLineEdit>(QStringLiteral("txtLetzteIstzeit"))->isVisible());
    EXPECT_EQ(u.warten.naechsteFrist(), 8920);  // the warning holds the run for 4000 ms
    u.warten.bisZeit(8920);
    EXPECT_FALSE(warnung->isVisible());
    EXPECT_TRUE(element<QLineEdit>(QStringLiteral("txtLetzteIstzeit"))->isVisible());

    // Picture 4 from 9420 (the pause began when the warning ended) to 9770, without a press.
    u.warten.bisZeit(9800);
    EXPECT_FALSE(bildZuSehen(4));
    EXPECT_TRUE(rahmen(4)->property("gefuellt").toBool());
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(bildZuSehen(k)) << "hit pictures stay in their row";
        EXPECT_FALSE(rahmen(k)->property("gefuellt").toBool());
    }
    QLabel* zeile = element<QLabel>(QStringLiteral("lblErfolgsrückmeldung_1"));
    EXPECT_TRUE(zeile->isVisible());
    EXPECT_EQ(zeile->text(), QStringLiteral("75%"));
    EXPECT_GT(zeile->x(), bild(4)->geometry().right());

    tasteBei(10020);  // late, 600 ms after picture 4
    EXPECT_EQ(text("txtLetzteIstzeit"), QStringLiteral("600"));
    EXPECT_EQ(text("txtNächsteSollzeit"), QStringLiteral("350"));
    EXPECT_EQ(text("txtAktuellerMedian"), QStringLiteral("275"));

    // The last pause ends at 10270; the end of the run discards input for 1600 ms.
    u.warten.bisZeit(11000);
    EXPECT_EQ(u.warten.arten.back(), Warten::Art::Blockierend);
    tasteBei(11000);
    QTest::mouseClick(uebung, Qt::LeftButton);
    EXPECT_EQ(u.zustand->lauf.AnzahlGueltig, 4);
    EXPECT_TRUE(u.navigator.ziele.empty());

    u.warten.bisZeit(11870);
    ASSERT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Speichern});
    ASSERT_FALSE(speichern.isNull());
    EXPECT_FALSE(uebung->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(uebung.isNull());
    EXPECT_EQ(u.warten.anzahlOffen(), 0);

    const QString treffer = u.zustand->klangdatei(QStringLiteral("Treffer.wav"));
    const QString spaet = u.zustand->klangdatei(QStringLiteral("Spät.wav"));
    EXPECT_EQ(u.klang.gespielt, (QStringList{treffer, treffer, treffer, spaet}));

    QTest::mouseClick(speichern->findChild<QPushButton*>(QStringLiteral("cmdSpeichernJa")),
                      Qt::LeftButton);
    EXPECT_EQ(u.navigator.ziele.back(), Ziel::Hauptmenue);
    EXPECT_TRUE(u.meldungen.texte.isEmpty());
    const QByteArray erwartet = QByteArray::fromHex(
        "0100"                    // one stored run
        "0700 0000000040 1fe640"  // date tag, 15.01.2024
        "0700 555555555555 e33f"  // time tag, 14:30:00
        "1301"                    // median 275
        "5802"                    // next target: the longest valid time (one row)
        "0000"                    // reserve value of a first run
        "0000000000107540"        // mean 337
        "0000000000606340"        // standard deviation 155
        "0400"                    // valid reactions
        "0000"                    // omissions
        "0100"                    // error feedbacks
        "fa00 2c01 c800 5802");   // 250, 300, 200, 600 in the order they came
    EXPECT_EQ(u.lesen(QStringLiteral("Daten/Anna_Stats.dat")).toHex(' ').toStdString(),
              erwartet.toHex(' ').toStdString());
}

// Clicks count on the form and as double clicks; once the abort button has been pressed only
// keys count, and its release ends the run.
TEST_F(UebungTest, MausUndAbbruchknopf) {
    kurzeReihe();
    oeffnen();
    QPushButton* abbruch = element<QPushButton>(QStringLiteral("cmdBreak"));
    QTest::mouseClick(element<QPushButton>(QStringLiteral("cmdStart")), Qt::LeftButton);
    ASSERT_FALSE(abbruch->isHidden());

    klickBei(3200, uebung);  // picture 1 since 3000, clicked beside it
    EXPECT_EQ(text("txtLetzteIstzeit"), QStringLiteral("200"));
    // The second click of a double click comes as a double-click event: a repeated press.
    u.warten.bisZeit(3220);
    QMouseEvent doppel(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(uebung, &doppel);
    EXPECT_TRUE(element<QLabel>(QStringLiteral("lblFeedbackTaste"))->isVisible());
    EXPECT_EQ(u.zustand->lauf.AnzahlFehlerrueckmeldungen, 1);

    // After the warning (to 7220) the pause runs to 7720: picture 2.
    u.warten.bisZeit(7720);
    ASSERT_TRUE(bildZuSehen(2));
    // Any button over the abort button locks the mouse and is no reaction itself.
    u.uhr.ms = 7750;
    QTest::mousePress(abbruch, Qt::RightButton);
    EXPECT_EQ(u.zustand->MausGesperrt, 1);
    klickBei(7800, bild(2));
    klickBei(7810, uebung);
    EXPECT_EQ(text("txtLetzteIstzeit"), QStringLiteral("200"));
    tasteBei(7900);
    EXPECT_EQ(text("txtLetzteIstzeit"), QStringLiteral("180"));
    EXPECT_TRUE(u.navigator.ziele.empty());

    QTest::mouseRelease(abbruch, Qt::RightButton);
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Hauptmenue});  // 2 valid reactions
    EXPECT_FALSE(uebung->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(uebung.isNull());
    EXPECT_EQ(u.warten.anzahlOffen(), 0);
}

TEST_F(UebungTest, KeinWegHinausAusserDemLauf) {
    oeffnen();
    // No key works the abort button, not even its access key: Alt+A is a press and starts.
    QTest::keyClick(uebung, Qt::Key_A, Qt::AltModifier);
    EXPECT_FALSE(element<QPushButton>(QStringLiteral("cmdStart"))->isVisible());
    EXPECT_TRUE(u.navigator.ziele.empty());
    // Nor can the window be closed from the title bar or by the window manager.
    ASSERT_NE(uebung->windowHandle(), nullptr);
    EXPECT_FALSE(uebung->windowHandle()->close());
    EXPECT_FALSE(uebung->close());
    EXPECT_TRUE(uebung->isVisible());
}

class StartknopfStartetBeimLoslassen : public UebungTest,
                                       public ::testing::WithParamInterface<Qt::MouseButton> {};

TEST_P(StartknopfStartetBeimLoslassen, MitDerMaustaste) {
    const Qt::MouseButton knopf = GetParam();
    oeffnen();
    QPushButton* start = element<QPushButton>(QStringLiteral("cmdStart"));
    QTest::mousePress(start, knopf);
    EXPECT_TRUE(start->isVisible()) << "pressed";
    EXPECT_EQ(u.warten.anzahlOffen(), 0);
    QTest::mouseRelease(start, knopf);
    EXPECT_FALSE(start->isVisible()) << "released";
    EXPECT_EQ(u.warten.anzahlOffen(), 1);
}

INSTANTIATE_TEST_SUITE_P(, StartknopfStartetBeimLoslassen,
                         ::testing::Values(Qt::LeftButton, Qt::RightButton),
                         [](const ::testing::TestParamInfo<Qt::MouseButton>& fall) {
                             return std::string(fall.param == Qt::LeftButton ? "Links" : "Rechts");
                         });

TEST_F(UebungTest, AbbruchVorDemStartFuehrtZumHauptmenue) {
    oeffnen();
    QTest::mouseClick(element<QPushButton>(QStringLiteral("cmdBreak")), Qt::LeftButton);
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Hauptmenue});
    EXPECT_FALSE(uebung->isVisible());
    EXPECT_EQ(u.warten.anzahlOffen(), 0);
}

// A press that arrives while the run is still inside a call (here: while it starts) is handed
// to the run after that call, never into it.
TEST(LaufTreiber, EingabeWaehrendEinesAufrufsWirdDanachVerarbeitet) {
    class StoerendeAnzeige : public AufzeichnendeAnzeige {
    public:
        using AufzeichnendeAnzeige::AufzeichnendeAnzeige;
        void laufBeginnt() override {
            AufzeichnendeAnzeige::laufBeginnt();
            if (treiber != nullptr && !gestoert) {
                gestoert = true;
                treiber->druck(1000.5);
            }
        }
        LaufTreiber* treiber = nullptr;
        bool gestoert = false;
    };
    ProgrammZustand z(QStringLiteral("/nicht-vorhanden"));
    OptionenZuruecksetzen(z.optionen, Standardwerte{});
    z.lauf.AktuelleSollzeit = 350;
    FakeUhr uhr;
    FakeWarten warten(uhr);
    StoerendeAnzeige anzeige(uhr);
    Lauf lauf(z, anzeige, uhr, [] { return 0.5; });
    LaufTreiber treiber(lauf, warten, uhr, nullptr);
    anzeige.treiber = &treiber;

    treiber.druck(1000);

    EXPECT_TRUE(anzeige.gestoert);
    EXPECT_EQ(anzeige.anzahl("laufBeginnt"), 1);
    EXPECT_EQ(anzeige.anzahl("seiteLeeren"), 1);
    EXPECT_EQ(z.lauf.Seitenzaehler, 1);
    EXPECT_EQ(warten.anzahlOffen(), 1);
    EXPECT_EQ(warten.naechsteFrist(), 3000);  // page pause of 2000 ms from the start press
}

// With a display server that stamps input and reports drawings: the stored time runs from the
// reported onset to the stamped press, however late the screen handled either.
TEST_F(UebungTest, ZeitenVomServerGestempelt) {
    FakeServerzeit server;
    server.stempelNull = 0;  // stamps are readings of the program's clock
    u.dienste.serverzeit = &server;
    kurzeReihe();
    oeffnen();
    QTest::keyClick(uebung, Qt::Key_Space);
    u.warten.bisZeit(3000);  // picture 1 drawn; the clock read 3000 right after
    ASSERT_EQ(server.offen.size(), 1u);
    server.antworten(2998);  // the server had drawn it at 2998
    EXPECT_EQ(u.warten.naechsteFrist(), 2998 + 350);

    u.warten.bisZeit(3300);  // the press is handled at 3300, made at 3248
    QKeyEvent taste(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    taste.setTimestamp(3248);
    QApplication::sendEvent(uebung, &taste);
    EXPECT_EQ(text("txtLetzteIstzeit"), QStringLiteral("250"));
    u.dienste.serverzeit = nullptr;
}

}  // namespace
