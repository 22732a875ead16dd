// Printing through CUPS into the CUPS-PDF queue that scripts/test.sh sets up: the job comes out as
// a PDF in the queue's output folder. GLITZER_CUPS_PDF_QUEUE names the queue and
// GLITZER_CUPS_PDF_AUSGABE its output folder; GLITZER_CUPS_ABWEISEND a queue that refuses jobs.
// Without them (a test run by hand, without CUPS) these tests are skipped.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QUuid>

#include "adapter/QtDrucker.h"
#include "tests/platform/PdfWerkzeuge.h"

namespace {

// The state of every CUPS job with this title (the document name); empty when there is none.
QList<ipp_jstate_t> auftraege(const QString& titel) {
    cups_job_t* liste = nullptr;
    const int anzahl = cupsGetJobs2(CUPS_HTTP_DEFAULT, &liste, nullptr, 1, CUPS_WHICHJOBS_ALL);
    QList<ipp_jstate_t> zustaende;
    for (int i = 0; i < anzahl; ++i)
        if (QString::fromUtf8(liste[i].title) == titel)
            zustaende << liste[i].state;
    cupsFreeJobs(anzahl, liste);
    return zustaende;
}

class QtDruckerCups : public ::testing::Test {
protected:
    void SetUp() override {
        warteschlange_ = qEnvironmentVariable("GLITZER_CUPS_PDF_QUEUE");
        ausgabe_ = qEnvironmentVariable("GLITZER_CUPS_PDF_AUSGABE");
        if (warteschlange_.isEmpty() || ausgabe_.isEmpty())
            GTEST_SKIP() << "GLITZER_CUPS_PDF_QUEUE and GLITZER_CUPS_PDF_AUSGABE are not set: no "
                            "CUPS-PDF queue to print to (scripts/test.sh sets one up)";
        drucker_.aktuellerDruckerSetzen(warteschlange_);
    }

    void TearDown() override {
        for (const QString& name : eigenePdfs())
            QFile::remove(QDir(ausgabe_).filePath(name));
    }

    // CUPS-PDF names its file after the job's title.
    QStringList eigenePdfs() const {
        QStringList namen = QDir(ausgabe_).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        namen.removeIf([&](const QString& n) { return !n.contains(kennung_); });
        return namen;
    }

    // CUPS prints later than it takes the job: waits up to a minute for the whole PDF, and gives
    // up earlier when CUPS gave up the job.
    QString pdfAbwarten() const {
        QDeadlineTimer frist(60000);
        while (!frist.hasExpired()) {
            for (const QString& name : eigenePdfs())
                if (pdf::vollstaendig(QDir(ausgabe_).filePath(name)))
                    return QDir(ausgabe_).filePath(name);
            const QList<ipp_jstate_t> zustaende = auftraege(kennung_);
            if (zustaende.contains(IPP_JSTATE_ABORTED) || zustaende.contains(IPP_JSTATE_CANCELED)) {
                ADD_FAILURE() << "CUPS gave the job up (see /var/log/cups/error_log)";
                return {};
            }
            QThread::msleep(100);
        }
        ADD_FAILURE() << "no PDF of the job in " << ausgabe_.toStdString() << " after 60 s";
        return {};
    }

    // Unique among all runs, so that each test finds its own job and file.
    const QString kennung_ =
        QStringLiteral("glitzer-test-") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    QtDrucker drucker_{kennung_};
    QString warteschlange_;
    QString ausgabe_;
};

}  // namespace

TEST_F(QtDruckerCups, ZeilenKommenVollstaendigAusDerWarteschlange) {
    EXPECT_TRUE(drucker_.druckdienstErreichbar());
    EXPECT_TRUE(drucker_.druckerListe().contains(warteschlange_));
    QStringList zeilen{QStringLiteral("Statistik für Müller, Jürgen (ÄÖÜß)"), QStringLiteral(" "),
                       QStringLiteral("Lauf  Datum       Median")};
    for (int i = 1; i <= 150; ++i)
        zeilen << QStringLiteral("%1  12.03.2024  %2 ms").arg(i, 4).arg(250 + i * 7 % 400, 6);
    ASSERT_TRUE(drucker_.zeilenDrucken(zeilen, QFont(QStringLiteral("Courier New"), 10), {}));

    const QString datei = pdfAbwarten();
    ASSERT_FALSE(datei.isEmpty());
    EXPECT_GE(pdf::info(datei).seiten, 2);
    zeilen.removeAll(QStringLiteral(" "));
    EXPECT_EQ(pdf::vereinfacht(pdf::textzeilen(datei)), pdf::vereinfacht(zeilen));
    for (const QStringList& seite : pdf::seiten(datei))
        EXPECT_EQ(pdf::zahlenEnden(seite).size(), 1) << seite.join(QLatin1Char('|')).toStdString();
}

// A printer takes a landscape page on a sheet fed upright: CUPS turns the page, and so does the
// PDF of CUPS-PDF. Either way the picture's long side lies along the sheet's long side.
TEST_F(QtDruckerCups, BildKommtQuerAusDerWarteschlange) {
    QImage bild(400, 300, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    const QString titel = QStringLiteral("Verlaufsübersicht für Jürgen");
    ASSERT_TRUE(drucker_.bildDrucken(bild, titel, 300, {}));

    const QString datei = pdfAbwarten();
    ASSERT_FALSE(datei.isEmpty());
    EXPECT_EQ(pdf::info(datei).seiten, 1);
    EXPECT_TRUE(pdf::textzeilen(datei).join(' ').contains(titel));
    const QImage seite = pdf::gerastert(datei, 30);
    const QRect blau = pdf::farbigerBereich(seite);
    ASSERT_FALSE(blau.isEmpty());
    const bool seiteHoch = seite.height() > seite.width();
    EXPECT_EQ(blau.height() > blau.width(), seiteHoch);
    const double lang = std::max(blau.width(), blau.height());
    const double kurz = std::min(blau.width(), blau.height());
    EXPECT_NEAR(lang / kurz, 4.0 / 3.0, 0.04);
    EXPECT_GE(lang, 0.7 * std::max(seite.width(), seite.height()));
}

// The system's default printer is the current one at first (PRINTER is read by libcups as a
// user's default, like lpoptions -d), and stays it for the program run.
TEST_F(QtDruckerCups, StandarddruckerIstZuerstDerAktuelle) {
    qputenv("PRINTER", warteschlange_.toLocal8Bit());
    QtDrucker drucker;
    EXPECT_EQ(drucker.aktuellerDrucker(), warteschlange_);
    qunsetenv("PRINTER");
    EXPECT_EQ(drucker.aktuellerDrucker(), warteschlange_);
    drucker.aktuellerDruckerSetzen(QStringLiteral("Anderer"));
    EXPECT_EQ(drucker.aktuellerDrucker(), QStringLiteral("Anderer"));
}

// Qt hands the job to CUPS without looking at the answer; the printer service asks first.
TEST_F(QtDruckerCups, AbweisendeWarteschlangeDrucktNichts) {
    const QString abweisend = qEnvironmentVariable("GLITZER_CUPS_ABWEISEND");
    if (abweisend.isEmpty())
        GTEST_SKIP() << "GLITZER_CUPS_ABWEISEND names no queue that refuses jobs";
    drucker_.aktuellerDruckerSetzen(abweisend);
    EXPECT_FALSE(drucker_.zeilenDrucken({QStringLiteral("Zeile")}, QFont(), {}));
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    EXPECT_FALSE(drucker_.bildDrucken(bild, QStringLiteral("Titel"), 0, {}));
    EXPECT_TRUE(auftraege(kennung_).isEmpty());
}

// QPrinter falls back to the default or the first printer for a name it does not know: the
// printout must not land on another printer.
TEST_F(QtDruckerCups, UnbekannterDruckerDrucktNirgendwo) {
    drucker_.aktuellerDruckerSetzen(QStringLiteral("Glitzer-gibt-es-nicht"));
    EXPECT_FALSE(drucker_.zeilenDrucken({QStringLiteral("Zeile")}, QFont(), {}));
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    EXPECT_FALSE(drucker_.bildDrucken(bild, QStringLiteral("Titel"), 0, {}));
    EXPECT_TRUE(auftraege(kennung_).isEmpty());
}
