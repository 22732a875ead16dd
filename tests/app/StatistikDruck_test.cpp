// The statistics screen printing its run list with the real printer service: into the CUPS-PDF
// queue that scripts/test.sh sets up (GLITZER_CUPS_PDF_QUEUE, output folder
// GLITZER_CUPS_PDF_AUSGABE) and into a PDF file through the printer box's PDF entry. What comes
// out is read back with pdftotext.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QUuid>

#include "adapter/QtDrucker.h"
#include "bildschirme/statistics/frmStatistik.h"
#include "logik/statistics/Statistikdruck.h"
#include "tests/platform/PdfWerkzeuge.h"
#include "tests/support/Laufbau.h"
#include "tests/support/TestUmgebung.h"

namespace {

class StatistikDruckTest : public ::testing::Test {
protected:
    void SetUp() override {
        u.dienste.drucker = &drucker;
        ProgrammZustand& z = *u.zustand;
        z.personen.Personenkennung = QStringLiteral("Jürgen");
        laeufeEintragen(z.ergebnisse, 3, [](int k) {
            return Testlauf{.datum = 45274.0 + k,
                            .uhrzeit = 0.25,
                            .median = static_cast<int16_t>(400 - 10 * k),
                            .mittelwert = 410.0 - 10 * k,
                            .zeiten = zeitenAus(12, [k](int i) { return 300 + 10 * i + k; }),
                            .auslassungen = static_cast<int16_t>(k)};
        });
        z.optionen.ZeigeDatumUhrzeit = 1;
        z.optionen.ZeigeGueltigeReaktionen = 1;
        z.optionen.ZeigeEinzelzeiten = 1;
    }
    void TearDown() override { delete fenster.data(); }

    frmStatistik& oeffnen() {
        auto* f = new frmStatistik(u.dienste);
        fenster = f;
        f->oeffnen();
        return *f;
    }
    void drucken(const QString& boxtext) {
        fenster->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(boxtext);
        QTest::mouseClick(fenster->findChild<QAbstractButton*>(QStringLiteral("cmdDrucken")),
                          Qt::LeftButton);
    }
    // The printout's lines as pdftotext gives them back: without blank lines, blanks collapsed.
    QStringList erwartet() const {
        const ProgrammZustand& z = *u.zustand;
        QStringList zeilen = druckzeilen(Statistikliste(z.ergebnisse, z.personen.Personenkennung,
                                                        Anzeigeschalter::aus(z.optionen),
                                                        Statistikliste::Form::Druck));
        zeilen.removeIf([](const QString& zeile) { return zeile.trimmed().isEmpty(); });
        return pdf::vereinfacht(zeilen);
    }

    // Unique among all runs: CUPS-PDF names its file after the job, so each test finds its own.
    const QString auftrag =
        QStringLiteral("glitzer-statistik-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QtDrucker drucker{auftrag};
    TestUmgebung u;
    QPointer<QWidget> fenster;
};

TEST_F(StatistikDruckTest, DieListeKommtAusDemDrucker) {
    const QString warteschlange = qEnvironmentVariable("GLITZER_CUPS_PDF_QUEUE");
    const QString ausgabe = qEnvironmentVariable("GLITZER_CUPS_PDF_AUSGABE");
    if (warteschlange.isEmpty() || ausgabe.isEmpty())
        GTEST_SKIP() << "no CUPS-PDF queue to print to (scripts/test.sh sets one up)";
    oeffnen();
    drucken(warteschlange);
    EXPECT_TRUE(u.meldungen.texte.isEmpty()) << u.meldungen.texte.join('|').toStdString();
    EXPECT_EQ(drucker.aktuellerDrucker(), warteschlange);

    // CUPS prints after it took the job.
    QString datei;
    QDeadlineTimer frist(60000);
    while (datei.isEmpty() && !frist.hasExpired()) {
        for (const QString& name : QDir(ausgabe).entryList({QStringLiteral("*.pdf")}, QDir::Files))
            if (name.contains(auftrag) && pdf::vollstaendig(QDir(ausgabe).filePath(name)))
                datei = QDir(ausgabe).filePath(name);
        QThread::msleep(100);
    }
    ASSERT_FALSE(datei.isEmpty()) << "no PDF of the job in " << ausgabe.toStdString();
    EXPECT_EQ(pdf::vereinfacht(pdf::textzeilen(datei)), erwartet());
    QFile::remove(datei);
}

TEST_F(StatistikDruckTest, DerPdfEintragSchreibtDieListeInEineDatei) {
    oeffnen();
    const QString datei = u.ordner() + QStringLiteral("/Jürgen_Statistik.pdf");
    u.dateiauswahl.naechsterPfad = datei;
    const QString druckerVorher = drucker.aktuellerDrucker();
    drucken(pdfEintrag());
    EXPECT_TRUE(u.meldungen.texte.isEmpty()) << u.meldungen.texte.join('|').toStdString();
    EXPECT_EQ(drucker.aktuellerDrucker(), druckerVorher);
    ASSERT_TRUE(QFile::exists(datei));
    EXPECT_EQ(pdf::vereinfacht(pdf::textzeilen(datei)), erwartet());

    // A folder that cannot take the file: said, and nothing left behind.
    u.dateiauswahl.naechsterPfad = u.ordner() + QStringLiteral("/fehlt/Jürgen_Statistik.pdf");
    drucken(pdfEintrag());
    EXPECT_EQ(u.meldungen.texte,
              QStringList{pdfNichtGeschriebenText(u.dateiauswahl.naechsterPfad)});
    EXPECT_FALSE(QDir(u.ordner() + QStringLiteral("/fehlt")).exists());
}

}  // namespace
