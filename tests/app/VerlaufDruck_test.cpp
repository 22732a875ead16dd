// The progress chart printed with the real printer service: into the CUPS-PDF queue that
// scripts/test.sh sets up, and into a PDF file through the printer box's PDF entry. The page is
// landscape (CUPS may hand it over as a portrait sheet turned by 90°) and holds the captured chart,
// scaled to the page with its proportions; afterwards the screen layout is back as it was.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QUuid>

#include "adapter/QtDrucker.h"
#include "bildschirme/chart/frmVerlaufsuebersicht.h"
#include "core/Datenablage.h"
#include "logik/drucken/Druckerwahl.h"
#include "tests/platform/PdfWerkzeuge.h"
#include "tests/support/Laufbau.h"
#include "tests/support/TestUmgebung.h"

namespace {

class VerlaufDruckTest : public ::testing::Test {
protected:
    void SetUp() override {
        u.dienste.drucker = &drucker;
        ProgrammZustand& z = *u.zustand;
        z.personen.Personenkennung = QStringLiteral("Jürgen");
        laeufeEintragen(z.ergebnisse, 5, [](int k) {
            const auto median = static_cast<int16_t>(420 - 20 * k);
            return Testlauf{.datum = 45274.0 + 2 * k,
                            .median = median,
                            .mittelwert = 430.0 - 20 * k,
                            .standardabweichung = 50,
                            .zeiten = {median}};
        });
        ASSERT_TRUE(ErgebnisseSpeichern(z));
        z.optionen.ZeigeMittelwertSD = 1;
        ASSERT_TRUE(OptionenSpeichern(z));
    }
    void TearDown() override { delete fenster.data(); }

    frmVerlaufsübersicht& oeffnen() {
        auto* f = new frmVerlaufsübersicht(u.dienste);
        fenster = f;
        f->oeffnen();
        return *f;
    }
    // "&Drucken" with this text in the printer box; the two waits run at once.
    void drucken(const QString& boxtext) {
        fenster->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(boxtext);
        QTest::mouseClick(fenster->findChild<QAbstractButton*>(QStringLiteral("cmdDrucken")),
                          Qt::LeftButton);
        u.warten.alleAusfuehren();
    }
    // The page as the reader sees it: landscape, the red and blue marks of the chart spread over
    // most of its width (the picture was scaled up to the page, keeping its proportions).
    static void seitePruefen(const QString& datei) {
        const pdf::Info info = pdf::info(datei);
        EXPECT_EQ(info.seiten, 1);
        const QImage seite = pdf::gerastert(datei, 40);
        ASSERT_FALSE(seite.isNull());
        const bool quer = seite.width() > seite.height();
        const QRect farbig = pdf::farbigerBereich(seite);
        ASSERT_FALSE(farbig.isEmpty());
        // Five runs spread along the x axis: the marks lie along the page's long side.
        const int lang = quer ? farbig.width() : farbig.height();
        const int seitenLaenge = std::max(seite.width(), seite.height());
        EXPECT_GT(lang, seitenLaenge / 3) << farbig.width() << " x " << farbig.height();
        EXPECT_EQ(pdf::bilder(datei).size(), 1);
    }

    const QString auftrag =
        QStringLiteral("glitzer-verlauf-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QtDrucker drucker{auftrag};
    TestUmgebung u;
    QPointer<frmVerlaufsübersicht> fenster;
};

TEST_F(VerlaufDruckTest, DieGrafikKommtQuerAusDemDrucker) {
    const QString warteschlange = qEnvironmentVariable("GLITZER_CUPS_PDF_QUEUE");
    const QString ausgabe = qEnvironmentVariable("GLITZER_CUPS_PDF_AUSGABE");
    if (warteschlange.isEmpty() || ausgabe.isEmpty())
        GTEST_SKIP() << "no CUPS-PDF queue to print to (scripts/test.sh sets one up)";
    frmVerlaufsübersicht& f = oeffnen();
    QTest::mouseClick(f.findChild<QRadioButton*>(QStringLiteral("optDatum")), Qt::LeftButton);
    const int unten = f.grafik().SkalaUnten;
    drucken(warteschlange);
    EXPECT_TRUE(u.meldungen.texte.isEmpty()) << u.meldungen.texte.join('|').toStdString();
    EXPECT_EQ(drucker.aktuellerDrucker(), warteschlange);
    // Back on the screen as before.
    EXPECT_FALSE(f.imDruckModus());
    EXPECT_TRUE(f.findChild<QRadioButton*>(QStringLiteral("optDatum"))->isChecked());
    EXPECT_EQ(f.grafik().SkalaUnten, unten);

    QString datei;
    QDeadlineTimer frist(60000);
    while (datei.isEmpty() && !frist.hasExpired()) {
        for (const QString& name : QDir(ausgabe).entryList({QStringLiteral("*.pdf")}, QDir::Files))
            if (name.contains(auftrag) && pdf::vollstaendig(QDir(ausgabe).filePath(name)))
                datei = QDir(ausgabe).filePath(name);
        QThread::msleep(100);
    }
    ASSERT_FALSE(datei.isEmpty()) << "no PDF of the job in " << ausgabe.toStdString();
    seitePruefen(datei);
    EXPECT_TRUE(pdf::textzeilen(datei).join(' ').contains(QStringLiteral("Glitzertupfjagen")));
    QFile::remove(datei);
}

TEST_F(VerlaufDruckTest, DerPdfEintragSchreibtDieGrafikInEineDatei) {
    oeffnen();
    const QString datei = u.ordner() + QStringLiteral("/Jürgen_Verlauf.pdf");
    u.dateiauswahl.naechsterPfad = datei;
    drucken(pdfEintrag());
    EXPECT_TRUE(u.meldungen.texte.isEmpty()) << u.meldungen.texte.join('|').toStdString();
    ASSERT_TRUE(QFile::exists(datei));
    EXPECT_TRUE(pdf::info(datei).quer());
    seitePruefen(datei);
}

}  // namespace
