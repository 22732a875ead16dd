// The main menu driven through its real controls.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "bildschirme/navigation/frmHauptmenue.h"
#include "core/Kennung.h"
#include "logik/navigation/Texte.h"
#include "tests/navigation/Hilfen.h"
#include "tests/support/Fallname.h"

namespace {

using Art = Warten::Art;

// Object names of the menu's buttons, found with findChild; a control renamed in the screen makes
// these lookups return null.
const QString training = "cmdVonHauptmenüZuTraining";
const QString statistik = "cmdVonHauptmenüZuStatistik";
const QString verlauf = "cmdVonHauptmenüZuVerlaufsübersicht";
const QString loeschen = "cmdVonHauptmenüZuLöschen";
const QString zurueck = "cmdVonHauptmenüZuInstruktion";
const QString beenden = "cmdClose";

// Message texts compared character for character with what the menu shows.
const QString keineKennung = "Bitte geben Sie eine Personenkennung an!";
const QString keineDaten =
    "Für statistische Analysen liegen noch keine Daten vor. Also: Erst mal weiter zum Training!";
const QString zuWenigLaeufe =
    "Für eine Verlaufsdarstellung muss mindestens 2 mal trainiert worden sein. Also: Erst mal "
    "weiter zum Training!";

// Each test gets a fresh TestUmgebung u, whose navigator records every target the menu asks for;
// TearDown closes all windows so no menu is left over for the next test.
class Hauptmenue : public ::testing::Test {
protected:
    void SetUp() override {
        // As in this version of the program: statistics and chart screens are not built yet.
        u.navigator.weiter = [](Ziel z) {
            return z != Ziel::Statistik && z != Ziel::Verlaufsuebersicht;
        };
    }
    void TearDown() override { alleFensterSchliessen(); }

    // Waits until the window is active, because the focus checks and key clicks need it; an ASSERT
    // failing here ends only this helper, not the calling test.
    void oeffnen() {
        menue = new frmHauptmenü(u.dienste);
        menue->oeffnen();
        ASSERT_TRUE(QTest::qWaitForWindowActive(menue));
    }
    QComboBox* box() const { return menue->findChild<QComboBox*>("cboPatientenkennungen"); }
    QPushButton* knopf(const QString& name) const { return menue->findChild<QPushButton*>(name); }
    QStringList eintraege() const {
        QStringList liste;
        for (int i = 0; i < box()->count(); ++i)
            liste << box()->itemText(i);
        return liste;
    }
    bool fokusImPersonenfeld() const { return menue->focusWidget() == box(); }
    bool fokusAufTraining() const { return menue->focusWidget() == knopf(training); }

    // Types over the box's text as a user would.
    void tippen(const QString& text) {
        // Selecting the whole text first makes the typed keys replace the box's current text
        // instead of adding to it.
        box()->setFocus();
        box()->lineEdit()->selectAll();
        QTest::keyClicks(box(), text);
    }
    // A mouse click: the press takes the focus from the person box first.
    void druecken(const QString& name) { QTest::mouseClick(knopf(name), Qt::LeftButton); }

    TestUmgebung u;
    // QPointer turns null once the menu is deleted, so tests can check that a menu they left was
    // destroyed.
    QPointer<frmHauptmenü> menue;
};

// On first start the menu creates an empty init.dat and nothing else; Training with no identifier
// shows only the missing-identifier message and navigates nowhere.
TEST_F(Hauptmenue, ErsterStartOhnePersonenlisteVerlangtEineKennung) {
    oeffnen();
    EXPECT_TRUE(box()->currentText().isEmpty());
    EXPECT_EQ(box()->count(), 0);
    EXPECT_TRUE(fokusImPersonenfeld());
    EXPECT_TRUE(u.existiert("Daten/init.dat"));
    EXPECT_TRUE(u.lesen("Daten/init.dat").isEmpty());
    EXPECT_EQ(menue->windowTitle(), "  Hauptmenü");
    const QLabel* frage = menue->findChild<QLabel*>("lblPatientenauswählen");
    EXPECT_EQ(frage->text(), "Bitte Namen auswählen bzw. neu eingeben:");
    // The question label must be at least one text line high, so its text is not cut off.
    EXPECT_GE(frage->height(), frage->fontMetrics().height());

    druecken(training);
    EXPECT_EQ(u.meldungen.texte, QStringList{keineKennung});
    EXPECT_TRUE(u.navigator.ziele.empty());
    EXPECT_EQ(datenordnerInhalt(u), QStringList{"init.dat"});
}

// Typing alone already marks the identifier as new; Statistik then creates Anna, reports that she
// has no data yet and moves the focus to the Training button.
TEST_F(Hauptmenue, NeueKennungMitStatistikLegtDiePersonAnUndMeldetFehlendeDaten) {
    oeffnen();
    tippen("Anna");
    EXPECT_EQ(u.zustand->NeueKennungEingegeben, 1);
    druecken(statistik);

    EXPECT_EQ(u.meldungen.texte, (QStringList{"Neue Personenkennung Anna angelegt.", keineDaten}));
    EXPECT_EQ(eintraege(), QStringList{"Anna"});
    EXPECT_EQ(box()->currentText(), "Anna");
    EXPECT_EQ(u.zustand->NeueKennungEingegeben, 0);
    EXPECT_EQ(u.lesen("Daten/init.dat"), QByteArray("\x01\x00", 2));
    // list.dat begins with the current person and then holds the list, so Anna appears twice.
    EXPECT_EQ(u.lesen("Daten/list.dat"), listenBytes("Anna", {"Anna"}));
    EXPECT_TRUE(fokusAufTraining());
    EXPECT_TRUE(u.navigator.ziele.empty());
}

// Return in the person box acts like the Training button: the new person is created and the menu
// goes on to Optionen.
TEST_F(Hauptmenue, EnterImPersonenfeldStartetDasTraining) {
    oeffnen();
    tippen("Carl");
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_EQ(u.meldungen.texte,
              QStringList{"Es wurde eine neue Person mit der Kennung Carl angelegt."});
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Optionen});
}

// The first press on an existing typed identifier is refused with a message; the second press
// takes Anna as the existing person without a further message, saves her as current and leaves the
// count at 2.
TEST_F(Hauptmenue, GetippteVorhandeneKennungWirdErstBeimZweitenDruckGenommen) {
    personenSpeichern(u, {"Anna", "Bert"}, "Bert");
    oeffnen();
    tippen("Anna");
    druecken(training);
    EXPECT_EQ(u.meldungen.texte,
              QStringList{"Diese Kennung ist bereits in der Liste vorhanden. Für eine "
                          "Neuanmeldung vergeben Sie bitte eine neue Kennung!"});
    EXPECT_TRUE(u.navigator.ziele.empty());

    druecken(training);
    EXPECT_EQ(u.meldungen.texte.size(), 1);
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Optionen});
    EXPECT_EQ(u.zustand->personen.Personenkennung, "Anna");
    EXPECT_EQ(u.lesen("Daten/init.dat"), QByteArray("\x02\x00", 2));
    EXPECT_EQ(u.lesen("Daten/list.dat"), listenBytes("Anna", {"Anna", "Bert"}));
}

// The box sorts without regard to case (Anna, bert, Carl), but identifiers are compared with case,
// so "anna" is a new person and is appended to the end of list.dat.
TEST_F(Hauptmenue, KennungenUnterscheidenGrossUndKleinschreibungDieListeNicht) {
    personenSpeichern(u, {"bert", "Anna", "Carl"}, "Anna");
    oeffnen();
    EXPECT_EQ(eintraege(), (QStringList{"Anna", "bert", "Carl"}));
    EXPECT_TRUE(fokusAufTraining());

    tippen("anna");
    druecken(verlauf);
    EXPECT_EQ(u.meldungen.texte,
              (QStringList{"Es wurde eine neue Personenkennung anna angelegt.", zuWenigLaeufe}));
    EXPECT_EQ(u.lesen("Daten/list.dat"), listenBytes("anna", {"bert", "Anna", "Carl", "anna"}));
    EXPECT_EQ(eintraege().size(), 4);
    EXPECT_TRUE(fokusAufTraining());
}

struct Verlassen {
    const char* name;
    QString knopf;
    Ziel ziel;
};

// Uses its own TestUmgebung and window, not the fixture's, so each parameter starts from a list
// holding only Anna.
class ZurueckUndBeenden : public Hauptmenue, public ::testing::WithParamInterface<Verlassen> {};

TEST_P(ZurueckUndBeenden, VerwerfenEineUnbestaetigteKennung) {
    const Verlassen& f = GetParam();
    TestUmgebung umgebung;
    personenSpeichern(umgebung, {"Anna"}, "Anna");
    QPointer<frmHauptmenü> m = new frmHauptmenü(umgebung.dienste);
    m->oeffnen();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    QComboBox* feld = m->findChild<QComboBox*>("cboPatientenkennungen");
    feld->setFocus();
    feld->lineEdit()->selectAll();
    QTest::keyClicks(feld, "Zoe");
    // The typed Zoe is never confirmed; leaving drops it: list.dat gets an empty current person
    // and the count stays 1.
    QTest::mouseClick(m->findChild<QPushButton*>(f.knopf), Qt::LeftButton);
    // Leaving passes through a pending wait (see the 200 ms test), so all waits are run before the
    // target can be checked.
    umgebung.warten.alleAusfuehren();

    EXPECT_EQ(umgebung.navigator.ziele, std::vector<Ziel>{f.ziel}) << f.knopf.toStdString();
    EXPECT_EQ(umgebung.lesen("Daten/list.dat"), listenBytes("", {"Anna"})) << f.knopf.toStdString();
    EXPECT_EQ(umgebung.lesen("Daten/init.dat"), QByteArray("\x01\x00", 2)) << f.knopf.toStdString();
    // After geschlosseneLoeschen the QPointer m must be null, showing that the menu was destroyed
    // once it was left.
    geschlosseneLoeschen();
    EXPECT_FALSE(m);
}

INSTANTIATE_TEST_SUITE_P(, ZurueckUndBeenden,
                         ::testing::Values(Verlassen{"Zurueck", zurueck, Ziel::Instruktion},
                                           Verlassen{"Beenden", beenden, Ziel::Abschied}),
                         NachName());

// Zurück records no target at once; it starts a blocking wait timed from the clock: 7000 + 200 =
// 7200 ms.
TEST_F(Hauptmenue, ZurueckWartet200MillisekundenOhneEingaben) {
    personenSpeichern(u, {"Anna"}, "Anna");
    oeffnen();
    u.uhr.ms = 7000.5;  // rounded to even: 7000
    druecken(zurueck);
    EXPECT_TRUE(u.navigator.ziele.empty());
    EXPECT_EQ(u.warten.arten.back(), Art::Blockierend);
    EXPECT_DOUBLE_EQ(u.warten.naechsteFrist(), 7200);

    // Nothing else starts meanwhile.
    druecken(beenden);
    // Beenden pressed during the wait is ignored: once all waits have run, Instruktion is the only
    // target.
    u.warten.alleAusfuehren();
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Instruktion});
}

// The entry chosen with the Down key becomes the current person at once and is saved, so a new
// ProgrammZustand on the same folder preselects Bert.
TEST_F(Hauptmenue, GewaehltePersonIstNachNeustartVorgewaehlt) {
    personenSpeichern(u, {"Anna", "Bert"}, "Anna");
    oeffnen();
    EXPECT_EQ(box()->currentText(), "Anna");
    box()->setFocus();
    QTest::keyClick(box(), Qt::Key_Down);  // choose the next entry of the list
    EXPECT_EQ(box()->currentText(), "Bert");
    EXPECT_EQ(u.zustand->personen.Personenkennung, "Bert");
    EXPECT_EQ(u.zustand->NeueKennungEingegeben, 0);
    druecken(beenden);
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Abschied});
    geschlosseneLoeschen();

    // A new program run on the same folder.
    u.zustand = std::make_unique<ProgrammZustand>(u.ordner());
    // dienste refers to the state through a plain pointer, so it must be pointed at the new state;
    // otherwise it would still refer to the state just destroyed.
    u.dienste.zustand = u.zustand.get();
    oeffnen();
    EXPECT_EQ(box()->currentText(), "Bert");
    EXPECT_TRUE(fokusAufTraining());
}

// One stored run is enough for Statistik (no message, target recorded), but Verlaufsgrafik needs
// two: it shows zuWenigLaeufe, adds no target and returns the focus to Training.
TEST_F(Hauptmenue, StatistikAbEinemLaufVerlaufsgrafikAbZwei) {
    personenSpeichern(u, {"Anna"}, "Anna");
    laeufeSpeichern(u, "Anna", 1);
    oeffnen();
    EXPECT_EQ(u.zustand->ergebnisse.AnzahlMessungen, 1);

    druecken(statistik);
    EXPECT_TRUE(u.meldungen.texte.isEmpty());
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Statistik});
    ASSERT_TRUE(menue);  // the statistics screen is not built yet: the menu stays

    druecken(verlauf);
    EXPECT_EQ(u.meldungen.texte, QStringList{zuWenigLaeufe});
    EXPECT_EQ(u.navigator.ziele.size(), 1u);
    EXPECT_TRUE(fokusAufTraining());
}

// A single space does not count as an identifier: Training shows the missing-identifier message
// and creates no person.
TEST_F(Hauptmenue, EinzelnesLeerzeichenIstKeineKennungFuersTraining) {
    oeffnen();
    tippen(" ");
    druecken(training);
    EXPECT_EQ(u.meldungen.texte, QStringList{keineKennung});
    EXPECT_TRUE(u.navigator.ziele.empty());
    EXPECT_EQ(u.zustand->personen.AnzahlPersonen, 0);
}

// The Training button reacts to the release of a key pressed on it, for any key; a release alone
// does nothing, and the press alone does not start the training either.
TEST_F(Hauptmenue, TastendruckAufDemTrainingsknopfStartetDasTraining) {
    personenSpeichern(u, {"Anna"}, "Anna");
    oeffnen();
    // A key released here that went down elsewhere (the Tab that brought the focus) does
    // nothing.
    QTest::keyRelease(knopf(training), Qt::Key_Tab);
    QTest::keyRelease(knopf(training), Qt::Key_A);
    EXPECT_TRUE(u.navigator.ziele.empty());

    QTest::keyPress(knopf(training), Qt::Key_A);
    EXPECT_TRUE(u.navigator.ziele.empty());
    QTest::keyRelease(knopf(training), Qt::Key_A);
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Optionen});
}

// Each mouse click on Löschen and on Beenden asks for exactly one target, and a Space key click on
// Löschen counts as one more, three in all.
TEST_F(Hauptmenue, MausklickAufLoeschenUndBeendenWirktNurEinmal) {
    personenSpeichern(u, {"Anna"}, "Anna");
    // Returning false keeps the menu open, so that several presses can be counted.
    u.navigator.weiter = [](Ziel) { return false; };  // stay, to count
    oeffnen();
    druecken(loeschen);
    druecken(beenden);
    EXPECT_EQ(u.navigator.ziele, (std::vector<Ziel>{Ziel::Loeschen, Ziel::Abschied}));
    QTest::keyClick(knopf(loeschen), Qt::Key_Space);  // a click by keyboard
    EXPECT_EQ(u.navigator.ziele.back(), Ziel::Loeschen);
    EXPECT_EQ(u.navigator.ziele.size(), 3u);
}

// The user's first input for each case: a key on a label, or a right click on an image.
struct ErsterDruck {
    const char* name;
    std::function<void(frmHauptmenü*)> eingabe;
};

class HerzSchlaegt : public Hauptmenue, public ::testing::WithParamInterface<ErsterDruck> {};

// The heart beats only until the first input. Opened at clock 1000, the first beat is due at 1900,
// 900 ms later. It shrinks for 300 ms (due at 2200) and returns to rest with the next beat due at
// 3100.
TEST_P(HerzSchlaegt, BisZumErstenDruckUndBleibtDannStill) {
    const ErsterDruck& f = GetParam();
    TestUmgebung umgebung;
    auto* m = new frmHauptmenü(umgebung.dienste);
    umgebung.uhr.ms = 1000;
    m->oeffnen();
    const QWidget* herz = m->findChild<QLabel*>("imgHerzchen");
    const QRect ruhe = herz->geometry();
    EXPECT_EQ(ruhe.size(), QSize(48, 48));
    EXPECT_EQ(umgebung.warten.anzahlOffen(), 1);
    EXPECT_DOUBLE_EQ(umgebung.warten.naechsteFrist(), 1900);

    // 300 ms at 84 %, moved 7.5 % of the new size (604.8 twips) right and down.
    umgebung.warten.naechsteAusfuehren();
    // 84 % of 48 is 40.32, shown as 40; 7.5 % of 40 is 3, so the heart moves 3 pixels right and
    // down.
    EXPECT_EQ(herz->geometry(), QRect(ruhe.topLeft() + QPoint(3, 3), QSize(40, 40)));
    EXPECT_DOUBLE_EQ(umgebung.warten.naechsteFrist(), 2200);
    umgebung.warten.naechsteAusfuehren();
    EXPECT_EQ(herz->geometry(), ruhe);
    EXPECT_DOUBLE_EQ(umgebung.warten.naechsteFrist(), 3100);
    umgebung.warten.naechsteAusfuehren();  // shrunken again

    // After any first input no wait is left open and the heart is back at its resting size and
    // place.
    f.eingabe(m);
    EXPECT_EQ(umgebung.warten.anzahlOffen(), 0) << f.name;
    EXPECT_EQ(herz->geometry(), ruhe) << f.name;
    // Moving the clock without running any wait shows that nothing changes the heart on its own.
    umgebung.uhr.ms += 10000;
    EXPECT_EQ(herz->geometry(), ruhe) << f.name;
    EXPECT_TRUE(umgebung.navigator.ziele.empty()) << f.name;
    // Created outside the fixture, so this window is deleted here.
    delete m;
}

INSTANTIATE_TEST_SUITE_P(
    , HerzSchlaegt,
    ::testing::Values(ErsterDruck{"Taste",
                                  [](frmHauptmenü* m) {
                                      QTest::keyClick(
                                          m->findChild<QLabel*>("lblPatientenauswählen"), 'x');
                                  }},
                      ErsterDruck{"Maus",
                                  [](frmHauptmenü* m) {
                                      QTest::mouseClick(m->findChild<QLabel*>("imgStatistik"),
                                                        Qt::RightButton);
                                  }}),
    NachName());

// Identifiers that kennungPruefen rejects: a slash, "..", a colon, a Windows path, and characters
// outside Windows-1252.
struct UnbrauchbareKennung {
    const char* name;
    QString kennung;
};

class UnbrauchbareKennungen : public Hauptmenue,
                              public ::testing::WithParamInterface<UnbrauchbareKennung> {};

// The identifier is typed character by character, then all four buttons are pressed; the test
// expects three messages, each kennungPruefen's reason, no target, and a data folder the same as
// before typing.
TEST_P(UnbrauchbareKennungen, BeruehrenKeineDatei) {
    const QString kennung = GetParam().kennung;
    TestUmgebung umgebung;
    umgebung.navigator.weiter = [](Ziel) { return false; };
    auto* m = new frmHauptmenü(umgebung.dienste);
    m->oeffnen();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    const QStringList vorher = datenordnerInhalt(umgebung);
    QComboBox* feld = m->findChild<QComboBox*>("cboPatientenkennungen");
    feld->setFocus();
    zeichenTippen(feld, kennung);
    for (const QString& k : {statistik, training, verlauf, loeschen})
        QTest::mouseClick(m->findChild<QPushButton*>(k), Qt::LeftButton);

    const QString grund = kennungPruefen(kennung);
    ASSERT_FALSE(grund.isEmpty()) << kennung.toStdString();
    EXPECT_EQ(umgebung.meldungen.texte, QStringList(3, grund)) << kennung.toStdString();
    EXPECT_TRUE(umgebung.navigator.ziele.empty()) << kennung.toStdString();
    EXPECT_EQ(datenordnerInhalt(umgebung), vorher) << kennung.toStdString();
    EXPECT_EQ(umgebung.zustand->personen.AnzahlPersonen, 0);
    delete m;
}

INSTANTIATE_TEST_SUITE_P(, UnbrauchbareKennungen,
                         ::testing::Values(UnbrauchbareKennung{"Schraegstrich", "a/b"},
                                           UnbrauchbareKennung{"ZweiPunkte", ".."},
                                           UnbrauchbareKennung{"Doppelpunkt", "x:y"},
                                           UnbrauchbareKennung{"Windowspfad", "C:\\temp\\x"},
                                           UnbrauchbareKennung{"NichtInWindows1252", "日本"}),
                         NachName());

// The list already holds Personen::Kapazitaet persons (1000, as the message says); a further
// identifier is refused and neither the count bytes nor the list change.
TEST_F(Hauptmenue, DieTausendUndErstePersonWirdAbgewiesen) {
    QStringList tausend;
    for (int i = 1; i <= Personen::Kapazitaet; ++i)
        tausend << QString("P%1").arg(i);
    personenSpeichern(u, tausend, "P1");
    const QByteArray zahlVorher = u.lesen("Daten/init.dat");
    oeffnen();
    tippen("Neu");
    druecken(training);

    ASSERT_EQ(u.meldungen.texte.size(), 1);
    EXPECT_TRUE(u.meldungen.texte[0].startsWith(
        "Die Personenliste ist voll: Es können höchstens 1000 Personen angelegt werden."));
    EXPECT_TRUE(u.navigator.ziele.empty());
    EXPECT_EQ(u.lesen("Daten/init.dat"), zahlVorher);
    Personen gelesen;
    gelesen.AnzahlPersonen = Personen::Kapazitaet;
    personenlisteDekodieren(u.lesen("Daten/list.dat"), gelesen);
    EXPECT_EQ(gelesen.AnzahlPersonen, Personen::Kapazitaet);
    EXPECT_EQ(gelesen.position("Neu"), 0);
    EXPECT_EQ(gelesen.Personenliste[1000], "P1000");
}

// init.dat is a directory here: building the menu and pressing Training each show the same
// unreadable-list message, no person is created, the box stays empty and no list.dat is written.
TEST_F(Hauptmenue, IstDiePersonenzahlUnlesbarEntstehtKeinePerson) {
    QDir(u.ordner()).mkpath("Daten/init.dat/gesperrt");  // init.dat cannot be read or written
    oeffnen();
    tippen("Anna");
    druecken(training);
    const QString unlesbar = personenlisteUnlesbarText(*u.zustand);
    EXPECT_EQ(u.meldungen.texte, QStringList({unlesbar, unlesbar}));
    EXPECT_TRUE(u.navigator.ziele.empty());
    EXPECT_EQ(u.zustand->personen.AnzahlPersonen, 0);
    EXPECT_EQ(box()->count(), 0);
    EXPECT_FALSE(u.existiert("Daten/list.dat"));
}

}  // namespace

// The person list could not be read when the menu was built (here: the data folder's list file
// was away). Once it is back, opening the person box's list shows the persons, without leaving
// the menu; so does "&Datensatz löschen", which tells the user and opens nothing yet.
TEST_F(Hauptmenue, ListeKommtZurueckBeimAufklappenUndBeimLoeschen) {
    // The list's bytes are kept so wegUndOeffnen can put the same file back.
    personenSpeichern(u, {"Anna", "Bert"}, "Bert");
    const QByteArray liste = u.lesen("Daten/list.dat");
    // Replaces list.dat by a directory of that name, so it exists but cannot be read. Opens the
    // menu and checks that it shows no persons, one message, and still nothing after the popup is
    // opened. Then restores the file.
    const auto wegUndOeffnen = [&] {
        QFile::remove(u.ordner() + "/Daten/list.dat");
        QDir(u.ordner()).mkpath("Daten/list.dat");
        oeffnen();
        EXPECT_TRUE(eintraege().isEmpty());
        ASSERT_EQ(u.meldungen.texte.size(), 1);
        EXPECT_TRUE(u.meldungen.texte[0].startsWith("Die Personenliste konnte nicht gelesen"));
        // Cleared, so later checks see only the messages that follow the list's return.
        u.meldungen.texte.clear();
        box()->showPopup();  // still away
        box()->hidePopup();
        EXPECT_TRUE(eintraege().isEmpty());
        // rmdir removes only an empty directory, which this one is, so the file can take its place
        // again.
        QDir(u.ordner()).rmdir("Daten/list.dat");
        u.schreiben("Daten/list.dat", liste);
    };

    wegUndOeffnen();
    // With the file back, opening the popup reads the list again and selects Bert, the current
    // person from the file's first line, with no message.
    box()->showPopup();
    EXPECT_EQ(eintraege(), (QStringList{"Anna", "Bert"}));
    EXPECT_EQ(box()->currentText(), "Bert");
    box()->hidePopup();
    EXPECT_TRUE(u.meldungen.texte.isEmpty());
    // The first menu is closed and deleted so the second round opens a fresh one on the same
    // TestUmgebung.
    menue->close();
    geschlosseneLoeschen();

    wegUndOeffnen();
    // The first Löschen press after the list is back only reads it again and tells the user,
    // leaving the focus in the person box; the second press goes on to Loeschen.
    druecken(loeschen);
    EXPECT_EQ(u.meldungen.texte, QStringList{personenlisteWiederLesbarText()});
    EXPECT_EQ(eintraege(), (QStringList{"Anna", "Bert"}));
    EXPECT_EQ(box()->currentText(), "Bert");
    EXPECT_TRUE(u.navigator.ziele.empty());
    EXPECT_TRUE(fokusImPersonenfeld());
    druecken(loeschen);
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Loeschen});
}
