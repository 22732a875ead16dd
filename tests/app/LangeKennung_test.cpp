// The longest identifier the program takes (60 x "W", wider than the screen in one line) on every
// screen that shows it: it stays whole, inside the screen and clear of everything else. An
// identifier that looks like markup appears there as typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <cmath>
#include <functional>

#include "bildschirme/chart/frmVerlaufsuebersicht.h"
#include "bildschirme/navigation/frmPatientenkennungLoeschen.h"
#include "bildschirme/settings/frmOptionen.h"
#include "bildschirme/statistics/frmStatistik.h"
#include "bildschirme/training/frmSpeichern.h"
#include "core/Ergebnisse.h"
#include "core/Kennung.h"
#include "core/Optionen.h"
#include "tests/support/Fallname.h"
#include "tests/support/Laufbau.h"
#include "tests/support/TestUmgebung.h"
#include "werkzeug/Textanpassung.h"

namespace {

const QString langeKennung(60, u'W');

QString ohneUmbrueche(QString text) {
    return text.remove(u'\r').remove(u'\n');
}

// A person with `anzahl` stored runs of four valid reactions each.
void laeufeAnlegen(ProgrammZustand& z, int anzahl) {
    laeufeEintragen(z.ergebnisse, anzahl, [](int k) {
        return Testlauf{.datum = 45274.0 + k,
                        .uhrzeit = 0.5,
                        .median = static_cast<int16_t>(300 + 10 * k),
                        .mittelwert = 310.0 + k,
                        .standardabweichung = 20,
                        .zeiten = zeitenAus(4, [k](int i) { return 290 + 10 * k + i; })};
    });
}

struct Fall {
    const char* name;  // of the test case
    const char* bildschirm;
    const char* beschriftung;
    std::function<QWidget*(TestUmgebung&)> oeffnen;
};

template <typename Bildschirm>
QWidget* bauen(TestUmgebung& u) {
    auto* b = new Bildschirm(u.dienste);
    b->oeffnen();
    return b;
}

const Fall faelle[] = {
    {"Loeschen", "frmPatientenkennungLöschen", "lblPatientenkennungLöschen",
     bauen<frmPatientenkennungLöschen>},
    {"Optionen", "frmOptionen", "lblName", bauen<frmOptionen>},
    {"Statistik", "frmStatistik", "lblName",
     [](TestUmgebung& u) {
         laeufeAnlegen(*u.zustand, 3);
         return bauen<frmStatistik>(u);
     }},
    {"Verlauf", "frmVerlaufsübersicht", "lblName",
     [](TestUmgebung& u) {
         // The chart reads the runs from the person's results file (none for an identifier that
         // cannot name a file).
         laeufeAnlegen(*u.zustand, 3);
         if (kennungBrauchbar(u.zustand->personen.Personenkennung))
             u.schreiben(QStringLiteral("Daten/") + u.zustand->personen.Personenkennung +
                             QStringLiteral("_Stats.dat"),
                         ergebnisseKodieren(u.zustand->ergebnisse));
         return bauen<frmVerlaufsübersicht>(u);
     }},
    {"Speichern", "frmSpeichern", "lblName",
     [](TestUmgebung& u) {
         ProgrammZustand& z = *u.zustand;
         z.lauf.Seitenzaehler = 2;
         z.lauf.AnzahlGueltig = 4;
         for (int i = 1; i <= 4; ++i)
             z.lauf.Einzelzeiten[static_cast<size_t>(i)] = static_cast<int16_t>(300 + i);
         z.lauf.AktuellerMedian = 302.5;
         return bauen<frmSpeichern>(u);
     }},
};

class KennungAufBildschirm : public ::testing::TestWithParam<Fall> {
protected:
    // Opens the screen for a person of this identifier; gives the label that shows it.
    QLabel* oeffnen(const QString& kennung) {
        u_.zustand->personen.Personenkennung = kennung;
        OptionenZuruecksetzen(u_.zustand->optionen, u_.zustand->standard);
        fenster_ = GetParam().oeffnen(u_);
        QCoreApplication::processEvents();
        return fenster_->findChild<QLabel*>(QString::fromUtf8(GetParam().beschriftung));
    }
    void TearDown() override {
        delete fenster_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TestUmgebung u_;
    QPointer<QWidget> fenster_;
};

TEST_P(KennungAufBildschirm, LangeBleibtGanzImBildschirmUndUeberlapptNichts) {
    const Fall& f = GetParam();
    QLabel* l = oeffnen(langeKennung);
    ASSERT_NE(l, nullptr);
    QWidget* fenster = fenster_.data();

    EXPECT_TRUE(ohneUmbrueche(l->text()).contains(langeKennung)) << l->text().toStdString();
    const QRect bereich = l->geometry();
    EXPECT_TRUE(fenster->rect().contains(bereich))
        << bereich.x() << "," << bereich.y() << " " << bereich.width() << "x" << bereich.height();
    // Every line fits the label, so none is cut off at its edge.
    const QFontMetrics fm(l->font());
    for (const QString& zeile : QString(l->text()).remove(u'\r').split(u'\n'))
        EXPECT_LE(fm.horizontalAdvance(zeile), l->contentsRect().width()) << zeile.toStdString();
    // Nothing else of the screen lies under it: not the heading, the buttons or the frames.
    for (QWidget* anderes : fenster->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (anderes == l || !anderes->isVisible())
            continue;
        EXPECT_FALSE(anderes->geometry().intersects(bereich))
            << anderes->objectName().toStdString();
    }
    // Under Xvfb the test can leave pictures of the screens to look at.
    const QString fotos = qEnvironmentVariable("GLITZER_BILDSCHIRMFOTOS");
    if (!fotos.isEmpty()) {
        QDir().mkpath(fotos);
        EXPECT_TRUE(fenster->grab().save(fotos + u'/' + QString::fromUtf8(f.bildschirm) +
                                         QStringLiteral("-lange-Kennung.png")));
    }
}

// An identifier from a person list written by another program may hold angle brackets; no label
// may take it for markup (Qt would show "Anna" in bold and drop the tags).
TEST_P(KennungAufBildschirm, MarkupErscheintWieGeschrieben) {
    const QString kennung = QStringLiteral("<b>Anna</b>");
    QLabel* l = oeffnen(kennung);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(ohneUmbrueche(l->text()).contains(kennung)) << l->text().toStdString();
    // Plain text whatever the text around it: Qt's guess (AutoText) takes "Name: <b>Anna</b>" for
    // markup and is kept off only by a line break before the identifier.
    EXPECT_EQ(l->textFormat(), Qt::PlainText);
}

INSTANTIATE_TEST_SUITE_P(, KennungAufBildschirm, ::testing::ValuesIn(faelle),
                         [](const ::testing::TestParamInfo<Fall>& fall) {
                             return std::string(fall.param.name);
                         });

QFont schrift20() {
    QFont schrift(QStringLiteral("Liberation Sans"));
    schrift.setPixelSize(20);
    return schrift;
}

// Five W wide.
int fuenfW(const QFont& schrift) {
    return static_cast<int>(
        std::ceil(QFontMetricsF(schrift).horizontalAdvance(QStringLiteral("WWWWW"))));
}

struct Umbruch {
    const char* name;
    QString text;
    QString erwartet;
};

class ZeilenWerdenGebrochen : public ::testing::TestWithParam<Umbruch> {};

TEST_P(ZeilenWerdenGebrochen, AmLeerzeichenOderZwischenZeichen) {
    const QFont schrift = schrift20();
    EXPECT_EQ(zeilenEinpassen(GetParam().text, schrift, fuenfW(schrift)), GetParam().erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    , ZeilenWerdenGebrochen,
    ::testing::Values(Umbruch{"passt", QStringLiteral("WWW"), QStringLiteral("WWW")},
                      Umbruch{"zwischen_Zeichen", QStringLiteral("WWWWWWWWWWWW"),
                              QStringLiteral("WWWWW\nWWWWW\nWW")},
                      Umbruch{"am_Leerzeichen", QStringLiteral("WW WW WW"),
                              QStringLiteral("WW WW\nWW")},
                      Umbruch{"CRLF_bleibt", QStringLiteral("Name:\r\n\r\nWWWWWWW"),
                              QStringLiteral("Name:\r\n\r\nWWWWW\r\nWW")},
                      Umbruch{"leer", QString(), QString()}),
    NachName());

TEST(LangeKennung, SchmalerAlsEinZeichenEinZeichenJeZeile) {
    // Narrower than one character: one character a line, and the breaking ends.
    EXPECT_EQ(zeilenEinpassen(QStringLiteral("WWW"), schrift20(), 1), QStringLiteral("W\nW\nW"));
}

}  // namespace
