// The whole road of the program with its real screens and the real screen sequence, on fake
// services: start, main menu, a new person, the settings of a small run, the run itself, saving,
// and a restart that finds the person and continues in mode adaptiv +.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QtEndian>
#include <functional>

#include "adapter/EreignisWarten.h"
#include "app/Anwendung.h"
#include "bildschirme/chart/frmVerlaufsuebersicht.h"
#include "core/Datenablage.h"
#include "core/Optionen.h"
#include "core/Ordnerlage.h"
#include "tests/datenbank/Testdatenbank.h"
#include "tests/datenbank/Teststation.h"
#include "tests/support/TestUmgebung.h"
#include "werkzeug/Bildschirmwerkzeug.h"

namespace {

int16_t leseInt16(const QByteArray& bytes, int position) {
    return qFromLittleEndian<int16_t>(bytes.constData() + position);
}

class GesamtablaufTest : public ::testing::Test {
protected:
    GesamtablaufTest() { neuStarten(); }

    ~GesamtablaufTest() override { alleFensterLoeschen(); }

    // Later deletion: a window may own another (the welcome window), which a direct delete of
    // both would free twice.
    static void alleFensterLoeschen() {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A fresh program run on the same program folder: new state, new screen sequence.
    void neuStarten() {
        alleFensterLoeschen();
        u.zustand = std::make_unique<ProgrammZustand>(ordnerlage());
        if (ablageMachen)
            u.zustand->ablage = ablageMachen();
        u.dienste.zustand = u.zustand.get();
        folge = std::make_unique<Bildschirmfolge>(u.dienste);
        u.dienste.navigator = folge.get();
        u.dienste.programmBeenden = [this] { beendet = true; };
    }

    // The visible screen with this object name, or null.
    static QWidget* bildschirm(const QString& name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }
    // The visible screen with this name, made active so that focus changes happen as for a user.
    QWidget* aktiv(const char* name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget* w = bildschirm(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        if (w) {
            QApplication::setActiveWindow(w);
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    template <typename T = QWidget>
    static T* element(QWidget* bildschirm, const char* name) {
        T* w = bildschirm->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Types a whole new value into a box of the settings screen and leaves it with Tab.
    static void eingeben(QWidget* optionen, const char* box, const char* wert) {
        QLineEdit* e = element<QLineEdit>(optionen, box);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(wert));
        QTest::keyClick(e, Qt::Key_Tab);
    }
    // Runs the waits until the screen with this name is visible (the waits of a run are finite).
    bool wartenBis(const char* name) {
        for (int i = 0; i < 1000 && !bildschirm(QString::fromUtf8(name)); ++i)
            if (!u.warten.naechsteAusfuehren())
                break;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return bildschirm(QString::fromUtf8(name)) != nullptr;
    }

    // The folders as the program works them out at start; in the build folder's layout unless
    // a test says otherwise.
    virtual Ordnerlage ordnerlage() { return Ordnerlage::imProgrammordner(u.ordner()); }

    // A data file of the current program run ("init.dat"); empty when missing.
    QByteArray daten(const QString& name) const {
        QFile f(u.zustand->datenordner() + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void neuePersonTrainiertUndSetztNachNeustartFort();

    // From the main menu to the chart, whose heading names the person's runs, and back.
    void grafikAusDemHauptmenue(int laeufe) {
        QTest::mouseClick(
            element<QAbstractButton>(aktiv("frmHauptmenü"), "cmdVonHauptmenüZuVerlaufsübersicht"),
            Qt::LeftButton);
        QWidget* grafik = aktiv("frmVerlaufsübersicht");
        ASSERT_NE(grafik, nullptr) << u.meldungen.texte.join(" | ").toStdString();
        EXPECT_TRUE(
            element<QLabel>(grafik, "lblÜberschrift")
                ->text()
                .startsWith(
                    QStringLiteral("Ergebnisverlauf über %1 Trainingseinheiten").arg(laeufe)));
        QTest::mouseClick(element<QAbstractButton>(grafik, "cmdVonGrafikZuHauptmenü"),
                          Qt::LeftButton);
        ASSERT_NE(aktiv("frmHauptmenü"), nullptr);
    }

    // A run of four pictures on the training screen: started with the space key, each picture
    // answered 250 ms after it appeared (by key and click in turn), the run saved, back in the
    // main menu.
    void vierBilderBeantwortenUndSpeichern(QWidget* uebung) {
        QTest::keyClick(uebung, Qt::Key_Space);
        for (int k = 1; k <= 4; ++k) {
            QWidget* bild = element<QWidget>(uebung, QStringLiteral("imgHeart_%1").arg(k).toUtf8());
            // Pictures appear by painting: the cell tells whether it shows its picture.
            const auto gezeigt = [bild] { return bild->property("sichtbar").toBool(); };
            for (int i = 0; i < 20 && !gezeigt(); ++i)
                u.warten.naechsteAusfuehren();
            ASSERT_TRUE(gezeigt()) << k;
            u.uhr.ms += 250;
            if (k % 2 == 1) {
                QKeyEvent taste(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier,
                                QStringLiteral(" "));
                QApplication::sendEvent(uebung, &taste);
            } else {
                QTest::mouseClick(bild, Qt::LeftButton);
            }
        }
        ASSERT_TRUE(wartenBis("frmSpeichern"));
        QTest::mouseClick(element<QAbstractButton>(aktiv("frmSpeichern"), "cmdSpeichernJa"),
                          Qt::LeftButton);
        ASSERT_TRUE(wartenBis("frmHauptmenü"));
    }

    TestUmgebung u;
    std::unique_ptr<Bildschirmfolge> folge;
    bool beendet = false;
    // The store each program start makes; unset: the data files.
    std::function<std::shared_ptr<Ablage>()> ablageMachen;
};

// The road with the database store: each start connects as station "Raum 1", as the program
// does with a configuration naming the database.
class DatenbankTest : public GesamtablaufTest {
protected:
    DatenbankTest() {
        if (!db.vorhanden())
            return;
        ablageMachen = [this]() -> std::shared_ptr<Ablage> {
            std::shared_ptr<PostgresAblage> station = db.station(QStringLiteral("Raum 1"));
            EXPECT_NE(station, nullptr);
            return station ? std::shared_ptr<Ablage>(station) : dateiablage();
        };
        neuStarten();
    }
    Testdatenbank db;
};

// The same road for a program installed into a prefix P: P/bin has no Daten/ beside it, the
// pictures and sounds lie in P/share/de.torvink.Glitzertupfjagen (the pictures as
// Standardbilder), and the data go to the XDG data folder.
class InstalliertTest : public GesamtablaufTest {
protected:
    InstalliertTest() {
        const QString share = u.ordner() + "/P/share/de.torvink.Glitzertupfjagen";
        EXPECT_TRUE(QDir().mkpath(share) && QDir().mkpath(u.ordner() + "/P/bin"));
        EXPECT_TRUE(QDir().rename(u.ordner() + "/Bilder", share + "/Standardbilder"));
        EXPECT_TRUE(QDir().rename(u.ordner() + "/Audio", share + "/Audio"));
        neuStarten();
    }
    Ordnerlage ordnerlage() override {
        const Ordnerlage lage =
            ordnerlageBestimmen(u.ordner() + "/P/bin", u.ordner() + "/xdg", u.ordner() + "/heim");
        EXPECT_EQ(ordnerlageAnlegen(lage), QString());
        return lage;
    }
};

// A new person trains, saves the run, and after a restart continues in mode adaptiv +.
void GesamtablaufTest::neuePersonTrainiertUndSetztNachNeustartFort() {
    // Start: the welcome window for two seconds, then the instruction screen.
    ASSERT_TRUE(folge->oeffnen(Ziel::Instruktion));
    ASSERT_TRUE(wartenBis("frmInstruktion"));
    EXPECT_EQ(u.klang.gespielt.value(0), u.zustand->klangdatei("fanfare.wav"));
    QTest::mouseClick(
        element<QAbstractButton>(aktiv("frmInstruktion"), "cmdVonInstruktionZuHauptmenü"),
        Qt::LeftButton);
    ASSERT_TRUE(wartenBis("frmHauptmenü"));

    // Main menu: a new identifier, then the training button.
    QWidget* menue = aktiv("frmHauptmenü");
    QComboBox* personen = element<QComboBox>(menue, "cboPatientenkennungen");
    personen->setFocus();
    QTest::keyClicks(personen->lineEdit(), QStringLiteral("Erika"));
    QTest::mouseClick(element<QAbstractButton>(menue, "cmdVonHauptmenüZuTraining"), Qt::LeftButton);
    EXPECT_TRUE(u.meldungen.texte.contains(
        QStringLiteral("Es wurde eine neue Person mit der Kennung Erika angelegt.")));
    EXPECT_EQ(daten("init.dat"), QByteArray("\x01\x00", 2));
    EXPECT_EQ(daten("list.dat"), QByteArray("\"Erika\"\r\n\"Erika\"\r\n"));

    // Settings: a new person starts from the defaults; one row of four with short pauses.
    QWidget* optionen = aktiv("frmOptionen");
    ASSERT_NE(optionen, nullptr);
    EXPECT_EQ(element<QLineEdit>(optionen, "txtAnzahlX")->text(), QStringLiteral("7"));
    eingeben(optionen, "txtAnzahlX", "4");
    eingeben(optionen, "txtAnzahlY", "1");
    eingeben(optionen, "txtPausenMin", "500");
    eingeben(optionen, "txtPausenMax", "600");
    eingeben(optionen, "txtPauseZwischenZeilen", "1000");
    const int meldungenVorher = static_cast<int>(u.meldungen.texte.size());
    QTest::mouseClick(element<QAbstractButton>(optionen, "cmdVonOptionenZuTraining"),
                      Qt::LeftButton);
    EXPECT_EQ(u.meldungen.texte.size(), meldungenVorher)
        << u.meldungen.texte.join(" | ").toStdString();

    // Training: start, then each picture answered 250 ms after it appeared, by key or click.
    QWidget* uebung = aktiv("frmÜbung");
    ASSERT_NE(uebung, nullptr);
    ASSERT_NO_FATAL_FAILURE(vierBilderBeantwortenUndSpeichern(uebung));

    // The results file holds the run: one record with the four times of 250 ms.
    const QByteArray datei = daten("Erika_Stats.dat");
    ASSERT_EQ(datei.size(), 2 + 48 + 2 * 4);
    EXPECT_EQ(leseInt16(datei, 0), 1);
    EXPECT_EQ(leseInt16(datei, 2), 7);
    EXPECT_EQ(leseInt16(datei, 2 + 20), 250);  // median
    EXPECT_EQ(leseInt16(datei, 2 + 42), 4);    // valid reactions
    EXPECT_EQ(leseInt16(datei, 2 + 44), 0);    // omissions
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(leseInt16(datei, 2 + 48 + 2 * i), 250) << i;
    const int16_t naechsteSollzeit = leseInt16(datei, 2 + 22);
    EXPECT_EQ(naechsteSollzeit, 250);

    // Ending and starting again: the person is preselected and continues in mode adaptiv +.
    QTest::mouseClick(element<QAbstractButton>(aktiv("frmHauptmenü"), "cmdClose"), Qt::LeftButton);
    ASSERT_TRUE(wartenBis("frmAbschied"));
    u.warten.alleAusfuehren(10);
    EXPECT_TRUE(beendet);

    neuStarten();
    ASSERT_TRUE(folge->oeffnen(Ziel::Hauptmenue));
    menue = aktiv("frmHauptmenü");
    EXPECT_EQ(element<QComboBox>(menue, "cboPatientenkennungen")->currentText(),
              QStringLiteral("Erika"));
    QTest::mouseClick(element<QAbstractButton>(menue, "cmdVonHauptmenüZuTraining"), Qt::LeftButton);
    optionen = aktiv("frmOptionen");
    ASSERT_NE(optionen, nullptr);
    EXPECT_TRUE(element<QAbstractButton>(optionen, "optAdaptiv2")->isChecked());
    EXPECT_EQ(element<QLineEdit>(optionen, "txtAdaptiv2")->text(), QStringLiteral("250"));
    EXPECT_EQ(element<QLineEdit>(optionen, "txtAnzahlX")->text(), QStringLiteral("4"));
}

TEST_F(GesamtablaufTest, NeuePersonTrainiertSpeichertUndSetztNachNeustartAdaptivPlusFort) {
    neuePersonTrainiertUndSetztNachNeustartFort();
}

TEST_F(InstalliertTest, DatenImXdgOrdnerBilderUndKlaengeAusDemPraefix) {
    const QString xdg = u.ordner() + "/xdg/Glitzertupfjagen";
    const QString share = u.ordner() + "/P/share/de.torvink.Glitzertupfjagen";
    neuePersonTrainiertUndSetztNachNeustartFort();
    EXPECT_EQ(u.zustand->datenordner(), xdg + "/Daten");
    EXPECT_TRUE(QFileInfo(xdg + "/Daten/Erika_Stats.dat").isFile());
    EXPECT_TRUE(QFileInfo(xdg + "/Bilder").isDir());
    EXPECT_FALSE(QFileInfo::exists(u.ordner() + "/P/bin/Daten"));
    EXPECT_EQ(u.klang.gespielt.value(0), share + "/Audio/fanfare.wav");
    EXPECT_EQ(u.zustand->bilddatei("Herzchen.bmp"), share + "/Standardbilder/Herzchen.bmp");
    EXPECT_TRUE(QFileInfo(u.zustand->bilddatei("Herzchen.bmp")).isFile());
}

// The main menu's "&Statistik" loads the chosen person's runs and settings and opens the
// statistics; a switch ticked there is stored by "&Zurück" and shown again next time.
TEST_F(GesamtablaufTest, StatistikZeigtDieLaeufeDerPersonUndBehaeltDieSchalter) {
    u.zustand->personen.Personenkennung = QStringLiteral("Erika");
    auto& e = u.zustand->ergebnisse;
    e.AnzahlMessungen = 2;
    for (int k = 1; k <= 2; ++k) {
        e.Datum[static_cast<size_t>(k)] = 45274 + k;
        e.Median[static_cast<size_t>(k)] = static_cast<int16_t>(300 + k);
        e.AnzahlGueltigerReaktionen[static_cast<size_t>(k)] = 1;
        e.Reaktionszeiten(k, 1) = static_cast<int16_t>(300 + k);
    }
    ASSERT_TRUE(ErgebnisseSpeichern(*u.zustand));
    u.zustand->personen.AnzahlPersonen = 1;
    u.zustand->personen.Personenliste[1] = QStringLiteral("Erika");
    ASSERT_TRUE(PersonenzahlSpeichern(*u.zustand) && PersonenlisteSpeichern(*u.zustand));
    neuStarten();

    for (int mal = 1; mal <= 2; ++mal) {
        ASSERT_TRUE(folge->oeffnen(Ziel::Hauptmenue));
        QWidget* menue = aktiv("frmHauptmenü");
        QTest::mouseClick(element<QAbstractButton>(menue, "cmdVonHauptmenüZuStatistik"),
                          Qt::LeftButton);
        QWidget* statistik = aktiv("frmStatistik");
        ASSERT_NE(statistik, nullptr) << u.meldungen.texte.join(" | ").toStdString();
        EXPECT_EQ(element<QLabel>(statistik, "lblÜberschrift")->text(),
                  QStringLiteral("Statistiken über 2 Trainingseinheiten"));
        auto* mittelwerte = element<QCheckBox>(statistik, "checkMittelwerte");
        EXPECT_EQ(mittelwerte->isChecked(), mal == 2);
        if (mal == 1)
            QTest::mouseClick(mittelwerte, Qt::LeftButton);
        QTest::mouseClick(element<QAbstractButton>(statistik, "cmdVonStatistikZuHauptmenü"),
                          Qt::LeftButton);
        ASSERT_NE(aktiv("frmHauptmenü"), nullptr);
        neuStarten();
    }
}

// With two or more runs the chart stands over the farewell screen for the first wait; what was
// changed in memory before (a statistics switch) is saved, not replaced by the file's state.
class AbschiedMitLaeufen : public GesamtablaufTest, public ::testing::WithParamInterface<int> {};

TEST_P(AbschiedMitLaeufen, ZeigtDieVerlaufsgrafikUndSpeichertDieSchalter) {
    const int laeufe = GetParam();
    ProgrammZustand& z = *u.zustand;
    z.personen.Personenkennung = QStringLiteral("Erika");
    z.ergebnisse.AnzahlMessungen = static_cast<int16_t>(laeufe);
    for (int k = 1; k <= laeufe; ++k)
        z.ergebnisse.Median[static_cast<size_t>(k)] = static_cast<int16_t>(300 + k);
    ASSERT_TRUE(ErgebnisseSpeichern(z));
    ASSERT_TRUE(OptionenSpeichern(z));
    z.optionen.ZeigeMittelwerte = 1;  // ticked on the statistics screen, not yet saved

    ASSERT_TRUE(folge->oeffnen(Ziel::Abschied));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bildschirm(QStringLiteral("frmVerlaufsübersicht")) != nullptr, laeufe == 2);
    u.warten.naechsteAusfuehren();  // the first wait
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bildschirm(QStringLiteral("frmVerlaufsübersicht")), nullptr);
    EXPECT_NE(bildschirm(QStringLiteral("frmAbschied")), nullptr);
    u.warten.alleAusfuehren(10);
    EXPECT_TRUE(beendet);

    z.optionen = Optionen{};
    ASSERT_TRUE(OptionenLaden(z));
    EXPECT_EQ(z.optionen.ZeigeMittelwerte, 1) << laeufe;
}

INSTANTIATE_TEST_SUITE_P(, AbschiedMitLaeufen, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& fall) {
                             return std::to_string(fall.param) +
                                    (fall.param == 1 ? "_Lauf" : "_Laeufe");
                         });

// The farewell's first wait is a blocking one and takes no input: a mouse moved over the chart
// shown above the farewell text leaves it without a read-out, while the same movement over the
// chart opened from the main menu shows one. Real waits on the real clock, a real X window.
class UeberDemAbschied : public GesamtablaufTest, public ::testing::WithParamInterface<Ziel> {};

TEST_P(UeberDemAbschied, FolgtDieGrafikDerMausNicht) {
    const Ziel ziel = GetParam();
    const bool abschied = ziel == Ziel::Abschied;
    SteadyUhr uhr;
    EreignisWarten warten(uhr);
    u.dienste.uhr = &uhr;
    u.dienste.warten = &warten;
    neuStarten();
    ProgrammZustand& z = *u.zustand;
    z.personen.Personenkennung = QStringLiteral("Erika");
    z.ergebnisse.AnzahlMessungen = 3;
    for (int k = 1; k <= 3; ++k)
        z.ergebnisse.Median[static_cast<size_t>(k)] = static_cast<int16_t>(400 - 10 * k);
    ASSERT_TRUE(ErgebnisseSpeichern(z) && OptionenSpeichern(z));

    ASSERT_TRUE(folge->oeffnen(ziel));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* grafik =
        dynamic_cast<frmVerlaufsübersicht*>(bildschirm(QStringLiteral("frmVerlaufsübersicht")));
    ASSERT_NE(grafik, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grafik));
    const Verlaufsgrafik& g = grafik->grafik();
    const double x = g.laeufe[1].x + 15;  // just right of the second run's tick
    const double y = (g.Y1 + g.achseY) / 2;
    QTest::mouseMove(grafik, QPoint(qRound(x / 15), qRound(y / 15)));
    // The pointer moves through the X server, whose motion event comes back later: wait for
    // the read-out from the main menu, and half a second of the farewell's 8 s blocking wait.
    const QDeadlineTimer frist(abschied ? 500 : 5000);
    while (!frist.hasExpired() && grafik->ablesung() == 0)
        QTest::qWait(10);
    EXPECT_EQ(grafik->ablesung(), abschied ? 0 : 2);
    alleFensterLoeschen();
    u.dienste.warten = &u.warten;
    u.dienste.uhr = &u.uhr;
}

INSTANTIATE_TEST_SUITE_P(, UeberDemAbschied,
                         ::testing::Values(Ziel::Verlaufsuebersicht, Ziel::Abschied),
                         [](const ::testing::TestParamInfo<Ziel>& fall) {
                             return std::string(fall.param == Ziel::Abschied ? "Abschied"
                                                                             : "Hauptmenue");
                         });

// The main menu's "&Verlaufsgrafik" opens the chart of the chosen person; "&Zurück" leads back.
TEST_F(GesamtablaufTest, VerlaufsgrafikAusDemHauptmenue) {
    ProgrammZustand& z = *u.zustand;
    z.personen.Personenkennung = QStringLiteral("Erika");
    z.ergebnisse.AnzahlMessungen = 3;
    for (int k = 1; k <= 3; ++k)
        z.ergebnisse.Median[static_cast<size_t>(k)] = static_cast<int16_t>(400 - 10 * k);
    ASSERT_TRUE(ErgebnisseSpeichern(z));
    z.personen.AnzahlPersonen = 1;
    z.personen.Personenliste[1] = QStringLiteral("Erika");
    ASSERT_TRUE(PersonenzahlSpeichern(z) && PersonenlisteSpeichern(z));
    neuStarten();

    ASSERT_TRUE(folge->oeffnen(Ziel::Hauptmenue));
    ASSERT_NO_FATAL_FAILURE(grafikAusDemHauptmenue(3));
}

// The whole road on the database: the Info names the database and this station; a person saved
// at another station is chosen, trains with key presses and clicks, the run is saved, statistics
// and chart show both runs. The runs and settings are in the database, the data folder stays
// empty.
TEST_F(DatenbankTest, PersonWaehlenTrainierenStatistikUndGrafik) {
    TESTDATENBANK_NOETIG(db);
    {
        std::shared_ptr<PostgresAblage> andere = db.station(QStringLiteral("Empfang"));
        ASSERT_NE(andere, nullptr);
        Station empfang(andere);
        empfang.listeLaden();
        empfang.anlegen(QStringLiteral("Erika"));
        empfang.laufSpeichern(300, 4);
    }

    ASSERT_TRUE(folge->oeffnen(Ziel::Instruktion));
    ASSERT_TRUE(wartenBis("frmInstruktion"));
    QWidget* instruktion = aktiv("frmInstruktion");
    QTest::mouseClick(element<QAbstractButton>(instruktion, "cmdInfos"), Qt::LeftButton);
    ASSERT_EQ(u.meldungen.texte.size(), 1);
    EXPECT_TRUE(u.meldungen.texte[0].endsWith(
        QStringLiteral("\r\n\r\nIhre Daten liegen in der Datenbank auf dem Server ") +
        QString::fromUtf8(db.host()) +
        QStringLiteral(", Port 5432.\r\nDieser Trainingscomputer heißt dort „Raum 1“.")))
        << u.meldungen.texte[0].toStdString();
    QTest::mouseClick(element<QAbstractButton>(instruktion, "cmdVonInstruktionZuHauptmenü"),
                      Qt::LeftButton);
    ASSERT_TRUE(wartenBis("frmHauptmenü"));

    // The person is chosen from the list with the keyboard, not typed.
    QWidget* menue = aktiv("frmHauptmenü");
    QComboBox* personen = element<QComboBox>(menue, "cboPatientenkennungen");
    personen->setFocus();
    QTest::keyClick(personen, Qt::Key_Down);
    ASSERT_EQ(personen->currentText(), QStringLiteral("Erika"));
    QTest::mouseClick(element<QAbstractButton>(menue, "cmdVonHauptmenüZuTraining"), Qt::LeftButton);
    QWidget* optionen = aktiv("frmOptionen");
    ASSERT_NE(optionen, nullptr) << u.meldungen.texte.join(" | ").toStdString();
    eingeben(optionen, "txtAnzahlX", "4");
    eingeben(optionen, "txtAnzahlY", "1");
    eingeben(optionen, "txtPausenMin", "500");
    eingeben(optionen, "txtPausenMax", "600");
    eingeben(optionen, "txtPauseZwischenZeilen", "1000");
    QTest::mouseClick(element<QAbstractButton>(optionen, "cmdVonOptionenZuTraining"),
                      Qt::LeftButton);

    QWidget* uebung = aktiv("frmÜbung");
    ASSERT_NE(uebung, nullptr) << u.meldungen.texte.join(" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(vierBilderBeantwortenUndSpeichern(uebung));
    // Saved without a word about the store: only the run's own message follows the Info.
    EXPECT_EQ(u.meldungen.texte.mid(1),
              QStringList{QStringLiteral("Sie haben alle 1 Zeilen geschafft! Fürs nächste Mal "
                                         "wird die Sollzeit entsprechend verkürzt.")});

    QTest::mouseClick(element<QAbstractButton>(aktiv("frmHauptmenü"), "cmdVonHauptmenüZuStatistik"),
                      Qt::LeftButton);
    QWidget* statistik = aktiv("frmStatistik");
    ASSERT_NE(statistik, nullptr) << u.meldungen.texte.join(" | ").toStdString();
    EXPECT_EQ(element<QLabel>(statistik, "lblÜberschrift")->text(),
              QStringLiteral("Statistiken über 2 Trainingseinheiten"));
    QTest::mouseClick(element<QAbstractButton>(statistik, "cmdVonStatistikZuHauptmenü"),
                      Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(grafikAusDemHauptmenue(2));

    // In the database: both runs, the new one with its four times; the settings of the run.
    PgVerbindung v(db.parameter());
    ASSERT_TRUE(v.sicherstellen());
    PgAntwort laeufe;
    ASSERT_TRUE(v.ausfuehren(
        "select median, encode(zeiten, 'hex') from laeufe where kennung = 'Erika' order by nummer",
        {}, &laeufe));
    ASSERT_EQ(laeufe.zeilen(), 2);
    EXPECT_EQ(laeufe.ganzzahl(0, 0), 300);
    EXPECT_EQ(laeufe.ganzzahl(1, 0), 250);
    // The times as the results file holds them: two bytes each, low byte first (250 = fa 00).
    EXPECT_EQ(laeufe.bytes(1, 1), QByteArray("fa00fa00fa00fa00"));
    PgAntwort einstellungen;
    ASSERT_TRUE(v.ausfuehren("select datensatz from einstellungen where kennung = 'Erika'", {},
                             &einstellungen));
    ASSERT_EQ(einstellungen.zeilen(), 1);
    Optionen gespeichert;
    optionenDekodieren(pgByteaLesen(einstellungen.bytes(0, 0)), gespeichert);
    EXPECT_EQ(gespeichert.AnzahlX, 4);
    EXPECT_EQ(QDir(u.zustand->datenordner())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

}  // namespace
