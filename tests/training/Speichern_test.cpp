// The save screen: what it shows, "Ja" with and without enough valid reactions, "Nein", the
// keyboard, and results files that cannot be written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "bildschirme/training/frmSpeichern.h"
#include "core/Ergebnisse.h"
#include "core/ProgrammZustand.h"
#include "tests/support/Fallname.h"
#include "tests/support/TestUmgebung.h"

namespace {

const QString Datei = QStringLiteral("Daten/Anna_Stats.dat");

class SpeichernTest : public ::testing::Test {
protected:
    SpeichernTest() {
        ProgrammZustand& z = *u.zustand;
        z.personen.Personenkennung = QStringLiteral("Anna");
        OptionenZuruecksetzen(z.optionen, z.standard);
        // A run of one page that ended normally.
        z.lauf.Seitenzaehler = 2;
        z.lauf.AktuelleZelle = 0;
        gueltigeZeiten({300, 310, 320, 331});
        z.lauf.AktuellerMedian = 315.75;
        z.lauf.SollzeitVorschlag = 320;
    }
    ~SpeichernTest() override {
        delete fenster.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void gueltigeZeiten(const std::vector<int16_t>& zeiten) {
        u.zustand->lauf.AnzahlGueltig = static_cast<int16_t>(zeiten.size());
        for (size_t i = 0; i < zeiten.size(); ++i)
            u.zustand->lauf.Einzelzeiten[i + 1] = zeiten[i];
    }

    // A results file with one stored run, as the program writes it.
    QByteArray einGespeicherterLauf() {
        Ergebnisse e;
        e.AnzahlMessungen = 1;
        e.Median[1] = 400;
        e.NaechsteSollzeit[1] = 420;
        e.AnzahlGueltigerReaktionen[1] = 4;
        for (int i = 1; i <= 4; ++i)
            e.Reaktionszeiten(1, i) = static_cast<int16_t>(390 + i);
        const QByteArray bytes = ergebnisseKodieren(e);
        u.schreiben(Datei, bytes);
        return bytes;
    }

    void oeffnen() {
        fenster = new frmSpeichern(u.dienste);
        fenster->oeffnen();
    }
    QPushButton* knopf(const char* name) {
        return fenster->findChild<QPushButton*>(QString::fromUtf8(name));
    }
    void ja() { QTest::mouseClick(knopf("cmdSpeichernJa"), Qt::LeftButton); }

    TestUmgebung u;
    QPointer<frmSpeichern> fenster;
};

TEST_F(SpeichernTest, ZeigtMedianUndFrage) {
    u.zustand->lauf.AktuelleZelle = 10;
    oeffnen();

    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("  Speichern ?"));
    EXPECT_EQ(u.zustand->lauf.AktuelleZelle, 0);
    auto* name = fenster->findChild<QLabel*>(QStringLiteral("lblName"));
    auto* frage = fenster->findChild<QLabel*>(QStringLiteral("lblSpeichern"));
    ASSERT_TRUE(name && frage);
    EXPECT_EQ(name->text(), QStringLiteral("Name: \nAnna "));
    EXPECT_EQ(name->pos(), QPoint(23, 23));  // H x 0.03 from the top and from the left
    EXPECT_EQ(frage->text(),
              QStringLiteral("Mittlere Reaktionszeit (Median) bei 4 gültigen Reaktionen: "
                             "\n\n315 msec\n\n\nErgebnis speichern?"));
    EXPECT_EQ(frage->geometry(), QRect(256, 192, 512, 338));
    EXPECT_EQ(knopf("cmdSpeichernJa")->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(knopf("cmdSpeichernNein")->text(), QStringLiteral("&Nein"));
    EXPECT_EQ(knopf("cmdSpeichernJa")->geometry(), QRect(420, 538, 82, 34));
    EXPECT_EQ(knopf("cmdSpeichernNein")->geometry(), QRect(522, 538, 82, 34));
}

// "Ja" appends to the runs on disk, with the cell taken over at opening (an abort in cell 10 of
// page 1 with 8 valid reactions: 2 omissions), and shows the run's messages.
TEST_F(SpeichernTest, JaHaengtDenLaufAnUndZeigtDieMeldungen) {
    const QByteArray alt = einGespeicherterLauf();
    ProgrammZustand& z = *u.zustand;
    z.ergebnisse.leeren();  // the save screen must read the file itself
    z.optionen.SollzeitModus = ModusFix;
    z.optionen.AnzahlSeiten = 1;
    z.lauf.GeschaffteZeilen = 4;  // every row complete
    z.lauf.Seitenzaehler = 1;
    z.lauf.AktuelleZelle = 10;
    gueltigeZeiten({300, 310, 320, 331, 340, 350, 299, 305});
    oeffnen();

    ja();

    EXPECT_EQ(u.meldungen.texte,
              QStringList{QStringLiteral("Sie haben alle 4 Zeilen geschafft! Fürs nächste Mal "
                                         "sollten Sie die Sollzeit entsprechend verkürzen oder in "
                                         "den Modus adaptiv + wechseln.")});
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Hauptmenue});
    EXPECT_FALSE(fenster->isVisible());
    const QByteArray neu = u.lesen(Datei);
    Ergebnisse e;
    ergebnisseDekodieren(neu, e);
    ASSERT_EQ(e.AnzahlMessungen, 2);
    EXPECT_EQ(neu.mid(2, alt.size() - 2), alt.mid(2)) << "the stored run stays as it was";
    EXPECT_EQ(e.AnzahlGueltigerReaktionen[2], 8);
    EXPECT_EQ(e.Auslassungen[2], 2);
    EXPECT_EQ(e.Median[2], 315);
    EXPECT_EQ(e.Reaktionszeiten(2, 8), 305);
}

TEST_F(SpeichernTest, ZuWenigeGueltigeReaktionenSpeichernNichts) {
    gueltigeZeiten({300, 310, 320});
    oeffnen();

    ja();

    EXPECT_EQ(u.meldungen.texte,
              QStringList{QStringLiteral("Zum Abspeichern einer Trainingseinheit müssen "
                                         "mindestens 4 gültige Reaktionen vorliegen.")});
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Hauptmenue});
    EXPECT_FALSE(u.existiert(Datei));
}

TEST_F(SpeichernTest, NeinLaesstDieDateiUnberuehrt) {
    const QByteArray alt = einGespeicherterLauf();
    oeffnen();

    QTest::mouseClick(knopf("cmdSpeichernNein"), Qt::LeftButton);

    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Hauptmenue});
    EXPECT_TRUE(u.meldungen.texte.isEmpty());
    EXPECT_EQ(u.lesen(Datei), alt);
}

// Enter answers with the default button "Ja", or with "Nein" when that has the focus; a key
// still auto-repeating from the run answers nothing.
struct Tastendruck {
    const char* name;
    const char* ziel;  // receiver of the key; empty: the form
    bool wiederholung;
    bool gespeichert;
};

class TastaturAntwortet : public SpeichernTest,
                          public ::testing::WithParamInterface<Tastendruck> {};

TEST_P(TastaturAntwortet, MitEnter) {
    const Tastendruck& f = GetParam();
    oeffnen();
    QWidget* empfaenger = *f.ziel ? static_cast<QWidget*>(knopf(f.ziel)) : fenster.data();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                    f.wiederholung);
    QApplication::sendEvent(empfaenger, &enter);

    EXPECT_EQ(u.existiert(Datei), f.gespeichert);
    EXPECT_EQ(u.navigator.ziele.size(), f.wiederholung ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    , TastaturAntwortet,
    ::testing::Values(Tastendruck{"Enter", "", false, true},
                      Tastendruck{"Enter on Ja", "cmdSpeichernJa", false, true},
                      Tastendruck{"Enter on Nein", "cmdSpeichernNein", false, false},
                      Tastendruck{"auto-repeated Enter", "", true, false},
                      Tastendruck{"auto-repeated Enter on Ja", "cmdSpeichernJa", true, false}),
    NachName());

// A results file that cannot be read or written: the user is told, nothing is half stored, and
// the program goes on to the main menu.
enum class Hindernis { ErgebnisdateiIstOrdner, DatenordnerNurLesbar };

struct Unschreibbar {
    const char* name;
    Hindernis hindernis;
};

class NichtSchreibbareErgebnisdatei : public SpeichernTest,
                                      public ::testing::WithParamInterface<Unschreibbar> {
protected:
    ~NichtSchreibbareErgebnisdatei() override {
        if (GetParam().hindernis == Hindernis::DatenordnerNurLesbar)
            QFile::setPermissions(daten, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        else
            QDir(u.ordner() + "/" + Datei).removeRecursively();
    }

    // False where the case cannot be made: permissions do not bind a privileged user.
    bool vorbereiten() {
        if (GetParam().hindernis == Hindernis::ErgebnisdateiIstOrdner)
            return QDir().mkpath(u.ordner() + "/" + Datei);
        einGespeicherterLauf();
        QFile::setPermissions(daten, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(daten + "/probe");
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            return false;
        }
        return true;
    }

    const QString daten = u.ordner() + "/Daten";
};

TEST_P(NichtSchreibbareErgebnisdatei, MeldetUndGehtZumHauptmenue) {
    if (!vorbereiten())
        GTEST_SKIP() << "file permissions do not bind this user";
    const QByteArray vorher = u.lesen(Datei);
    oeffnen();
    ja();
    ASSERT_EQ(u.meldungen.texte.size(), 1);
    EXPECT_TRUE(u.meldungen.texte[0].startsWith(
        QStringLiteral("Das Ergebnis konnte nicht gespeichert werden.")));
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Hauptmenue});
    EXPECT_EQ(u.lesen(Datei), vorher);
}

INSTANTIATE_TEST_SUITE_P(
    , NichtSchreibbareErgebnisdatei,
    ::testing::Values(Unschreibbar{"results file is a folder", Hindernis::ErgebnisdateiIstOrdner},
                      Unschreibbar{"read-only data folder", Hindernis::DatenordnerNurLesbar}),
    NachName());

}  // namespace
