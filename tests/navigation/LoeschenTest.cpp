// Deleting a person's data.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "bildschirme/navigation/frmPatientenkennungLoeschen.h"
#include "core/Datenablage.h"
#include "tests/navigation/Hilfen.h"
#include "tests/support/Fallname.h"

namespace {

// Shared fixture. TearDown deletes every top-level window still open, so no screen from one test
// is left over for the next.
class Loeschen : public ::testing::Test {
protected:
    void TearDown() override { alleFensterSchliessen(); }

    // The state as the main menu leaves it: the stored list, `aktuell` current.
    void bereiten(TestUmgebung& umgebung, const QStringList& liste, const QString& aktuell) {
        // Stores the list with `aktuell` as the current person, then loads the count and the list
        // into the state. The screen reads its data from that state, not from the files.
        personenSpeichern(umgebung, liste, aktuell);
        PersonenzahlLaden(*umgebung.zustand);
        PersonenlisteLaden(*umgebung.zustand);
    }
    // The screen is created without a parent. It deletes itself once closed, and TearDown deletes
    // it if it stays open. The QPointer turns null when that deletion happens, which the tests
    // check with EXPECT_FALSE(s).
    QPointer<QWidget> oeffnen(TestUmgebung& umgebung) {
        auto* s = new frmPatientenkennungLöschen(umgebung.dienste);
        s->oeffnen();
        return s;
    }
    // Clicks the named button, then runs the deferred deletions, so a screen that closed on the
    // click is really gone before the checks.
    void antworten(QWidget* s, const char* knopf) {
        QTest::mouseClick(s->findChild<QPushButton*>(knopf), Qt::LeftButton);
        geschlosseneLoeschen();
    }
};

// The current person's name must stand on its own line, with an empty line above and below, and
// the lines are separated by "\r\n".
TEST_F(Loeschen, FrageNenntDieKennungAufEigenerZeile) {
    TestUmgebung u;
    bereiten(u, {"Anna"}, "Anna");
    QPointer<QWidget> s = oeffnen(u);
    EXPECT_EQ(s->windowTitle(), "  Datensatz löschen");
    const QLabel* frage = s->findChild<QLabel*>("lblPatientenkennungLöschen");
    EXPECT_EQ(
        frage->text(),
        "Sind Sie ganz sicher,\r\ndass Sie den Datensatz zu\r\n\r\nAnna\r\n\r\n löschen möchten?");
    // 512 is the centre of a 1024 wide screen. 461 and 563 below are 45 % and 55 % of 1024 (460.8
    // and 563.2), each within 1.
    EXPECT_NEAR(frage->geometry().center().x(), 512, 1);
    EXPECT_EQ(frage->y(), 154);  // 0.2 H
    // Buttons centred at 45 % and 55 % of the width, KnopfBreite 1229 twips wide.
    EXPECT_NEAR(s->findChild<QPushButton*>("cmdJa")->geometry().center().x(), 461, 1);
    EXPECT_NEAR(s->findChild<QPushButton*>("cmdNein")->geometry().center().x(), 563, 1);
}

struct Loeschfall {
    const char* name;
    QStringList liste;
    QString aktuell;
    // Two bytes: 2 for the cases that end with two people listed, 0 when the only person is
    // deleted.
    QByteArray zahlDanach;
    QStringList listeDanach;  // empty: list.dat stays as it was
};

class JaEntfernt : public Loeschen, public ::testing::WithParamInterface<Loeschfall> {};

// The person's own files must go, and another person's file must stay unless it belongs to the
// deleted name.
TEST_P(JaEntfernt, DieLetzteGleicheStelleUndBeideDateien) {
    const Loeschfall& f = GetParam();
    TestUmgebung u;
    bereiten(u, f.liste, f.aktuell);
    // Kept only for the "die einzige" case, where list.dat must stay byte for byte as it was.
    const QByteArray listeVorher = u.lesen("Daten/list.dat");
    u.schreiben("Daten/" + f.aktuell + "_Opt.dat", QByteArray(74, '\1'));
    u.schreiben("Daten/" + f.aktuell + "_Stats.dat", QByteArray(2, '\0'));
    u.schreiben("Daten/Anna_Opt.dat", QByteArray(74, '\2'));
    if (f.aktuell == "Anna")
        u.schreiben("Daten/Carl_Opt.dat", QByteArray(74, '\2'));

    QPointer<QWidget> s = oeffnen(u);
    antworten(s, "cmdJa");

    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Hauptmenue});
    EXPECT_FALSE(s);
    EXPECT_TRUE(u.zustand->personen.Personenkennung.isEmpty());
    EXPECT_EQ(u.lesen("Daten/init.dat"), f.zahlDanach);
    EXPECT_EQ(u.lesen("Daten/list.dat"),
              f.listeDanach.isEmpty() ? listeVorher : listenBytes("", f.listeDanach));
    EXPECT_FALSE(u.existiert("Daten/" + f.aktuell + "_Opt.dat"));
    EXPECT_FALSE(u.existiert("Daten/" + f.aktuell + "_Stats.dat"));
    EXPECT_EQ(u.existiert("Daten/Anna_Opt.dat"), f.aktuell != "Anna");
    EXPECT_TRUE(u.meldungen.texte.isEmpty());
}

// With Anna listed twice, only the last Anna is removed, leaving Anna,Bert. Zoe is not listed, so
// the list keeps both names, but her files are still removed.
INSTANTIATE_TEST_SUITE_P(
    , JaEntfernt,
    ::testing::Values(
        Loeschfall{
            "Mitte", {"Anna", "Bert", "Carl"}, "Bert", QByteArray("\x02\x00", 2), {"Anna", "Carl"}},
        Loeschfall{"doppelt die letzte",
                   {"Anna", "Bert", "Anna"},
                   "Anna",
                   QByteArray("\x02\x00", 2),
                   {"Anna", "Bert"}},
        Loeschfall{"nicht in der Liste",
                   {"Anna", "Bert"},
                   "Zoe",
                   QByteArray("\x02\x00", 2),
                   {"Anna", "Bert"}},
        Loeschfall{"die einzige", {"Bert"}, "Bert", QByteArray("\x00\x00", 2), {}}),
    NachName());

// "Nein" must write list.dat again with the same names and Bert still current, and must delete
// nothing.
TEST_F(Loeschen, NeinSchreibtDieListeUnveraendertNeuUndLoeschtNichts) {
    TestUmgebung u;
    bereiten(u, {"Anna", "Bert"}, "Bert");
    u.schreiben("Daten/Bert_Opt.dat", QByteArray(74, '\1'));
    QPointer<QWidget> s = oeffnen(u);
    // Removed only after opening, so a list.dat found afterwards can only have been written by the
    // answer.
    QFile::remove(u.ordner() + "/Daten/list.dat");

    antworten(s, "cmdNein");
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Hauptmenue});
    EXPECT_FALSE(s);
    EXPECT_EQ(u.lesen("Daten/list.dat"), listenBytes("Bert", {"Anna", "Bert"}));
    EXPECT_EQ(u.lesen("Daten/init.dat"), QByteArray("\x02\x00", 2));
    EXPECT_TRUE(u.existiert("Daten/Bert_Opt.dat"));
    EXPECT_EQ(u.zustand->personen.Personenkennung, "Bert");
}

// When a file cannot be removed, one message is shown and the count, the list and the current
// person all stay as they were.
TEST_F(Loeschen, NichtLoeschbareDateienLassenDiePersonInDerListe) {
    TestUmgebung u;
    bereiten(u, {"Anna", "Bert"}, "Bert");
    // A non-empty folder in place of Bert_Stats.dat, so removing it as a file fails.
    QDir(u.ordner()).mkpath("Daten/Bert_Stats.dat/belegt");  // cannot be removed as a file

    QPointer<QWidget> s = oeffnen(u);
    antworten(s, "cmdJa");
    ASSERT_EQ(u.meldungen.texte.size(), 1);
    EXPECT_TRUE(u.meldungen.texte[0].startsWith("Der Datensatz zu Bert konnte nicht gelöscht"));
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Hauptmenue});
    EXPECT_EQ(u.lesen("Daten/init.dat"), QByteArray("\x02\x00", 2));
    EXPECT_EQ(u.lesen("Daten/list.dat"), listenBytes("Bert", {"Anna", "Bert"}));
    EXPECT_EQ(u.zustand->personen.Personenkennung, "Bert");
}

}  // namespace
