// German for the user whatever language the desktop runs in: CTest starts this program with
// LANG=C and with LANG=en_US.UTF-8. The program's own start-up makes numbers, dates and Qt's
// dialogs German.
#include <gtest/gtest.h>

#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <clocale>
#include <functional>

#include "adapter/QtDienste.h"
#include "app/Sprache.h"
#include "bildschirme/settings/frmOptionen.h"
#include "bildschirme/statistics/frmStatistik.h"
#include "tests/support/Laufbau.h"
#include "tests/support/TestUmgebung.h"

// Set by the entry point: whether Qt's German texts were found.
extern bool qtTexteGeladen;

namespace {

// TearDown queues every top-level window for deletion and then delivers those deletions at once,
// so no screen from one test is still there in the next.
class Deutsch : public ::testing::Test {
protected:
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The first check makes sure LANG is not German, so that German output in the other tests comes
// from the program's start-up and not from the desktop.
TEST_F(Deutsch, QtSiehtDeutschDieCBibliothekBehaeltIhrenDezimalpunkt) {
    // Otherwise the tests below would show nothing.
    EXPECT_NE(QLocale(QString::fromLocal8Bit(qgetenv("LANG"))).language(), QLocale::German)
        << "LANG=" << qgetenv("LANG").toStdString();
    EXPECT_FALSE(qEnvironmentVariableIsSet("LC_ALL")) << "the desktop's environment is back";
    EXPECT_EQ(QLocale().name(), QStringLiteral("de_DE"));
    EXPECT_EQ(QLocale::system().name(), QStringLiteral("de_DE"));
    // Only Qt's locale is German: the C library's number formatting still uses a decimal point.
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

TEST_F(Deutsch, StatistikZeigtDeutscheZahlenUndDaten) {
    TestUmgebung u;
    ProgrammZustand& z = *u.zustand;
    z.personen.Personenkennung = QStringLiteral("Anna");
    z.optionen.ZeigeDatumUhrzeit = 1;
    z.optionen.ZeigeMittelwerte = 1;
    laeufeEintragen(z.ergebnisse, 2, [](int k) {
        return Testlauf{.datum = 45274.0 + k,              // 15. and 16.12.2023
                        .uhrzeit = 0.5 + 1.0 / 86400 * 3,  // 12:00:03
                        .median = static_cast<int16_t>(300 + k),
                        .mittelwert = 1234.5,
                        .zeiten = zeitenAus(5, [k](int i) { return k * 6 + i * 3; })};  // ties
    });
    // Gone before the state it shows.
    const std::unique_ptr<frmStatistik> f = std::make_unique<frmStatistik>(u.dienste);
    f->oeffnen();

    QStringList zeilen;
    // Each row of the statistics list is read as the text of its first column and collected for
    // the checks below.
    const QAbstractItemModel* m = f->findChild<QTableView*>("lstEinzelstatistiken")->model();
    for (int i = 0; i < m->rowCount(); ++i)
        zeilen << m->index(i, 0).data().toString();
    EXPECT_TRUE(zeilen.contains(QStringLiteral("Datum: 15.12.2023")))
        << zeilen.join('\n').toStdString();
    EXPECT_TRUE(zeilen.contains(QStringLiteral("Uhrzeit: 12:00:03")));
    // A decimal comma and no thousands separator.
    EXPECT_TRUE(zeilen.contains(QStringLiteral("Mittelwert (msec): ............. 1234,5")));
    // The period label breaks its text with LF, after "Zeitraum:" and after "bis".
    EXPECT_EQ(f->findChild<QLabel*>("lblZeitraum")->text(),
              QStringLiteral("Zeitraum: \n15.12.2023 bis \n16.12.2023"));
    // The U test of the two runs: rank sums and z with a decimal comma.
    for (const char* wert : {"lblT1", "lblT2", "lblZWert"}) {
        // Each of the three labels must show a comma and no dot, so a value formatted in the C
        // locale, such as "12.5", fails this check.
        const QString text = f->findChild<QLabel*>(wert)->text();
        EXPECT_TRUE(text.contains(u',')) << wert << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(u'.')) << wert << ": " << text.toStdString();
    }
}

// What a file dialog shows, read while it is open; then it is cancelled.
struct Dialoganblick {
    // The window title, which the PDF test does not check.
    QString titel;
    QStringList filter;
    QStringList knoepfe;
    QStringList beschriftungen;
    QStringList groessen;  // the detail view's size and date columns
    // The detail view's date column, one entry per listed file.
    QStringList daten;
};

// The dialog's list is filled by a worker thread after the dialog shows; with
// `mindestZeilen` the look waits (at most five seconds) until that many entries are listed.
Dialoganblick dialogAnsehen(const std::function<void()>& oeffnen, const QString& fotoname,
                            int mindestZeilen = 0) {
    Dialoganblick a;
    // The timer polls every 20 ms because oeffnen() blocks inside the dialog's own event loop, and
    // the timer's ticks are handled within that loop.
    auto* warten = new QTimer;
    warten->setInterval(20);
    QElapsedTimer seitSichtbar;
    // Everything captured lives on this frame, which waits in oeffnen() while the timer runs.
    QObject::connect(warten, &QTimer::timeout, [&] {
        // Until the file dialog is the active modal widget and visible, a tick does nothing and
        // the timer keeps running.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // The five-second limit counts from the first tick that sees the dialog visible, not from
        // the call.
        if (!seitSichtbar.isValid())
            seitSichtbar.start();
        const auto* liste = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        // With `mindestZeilen` 0 it never waits; otherwise it waits for more rows until 5000 ms
        // have passed, and then reads whatever is listed.
        if (liste && liste->model()->rowCount(liste->rootIndex()) < mindestZeilen &&
            seitSichtbar.elapsed() < 5000)
            return;
        // Stopped before reading, so no further tick reads the dialog again while it is being
        // rejected.
        warten->stop();
        a.titel = dialog->windowTitle();
        const auto* filter = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        for (int i = 0; filter && i < filter->count(); ++i)
            a.filter << filter->itemText(i);
        for (const QAbstractButton* k :
             dialog->findChild<QDialogButtonBox*>()->findChildren<QAbstractButton*>())
            a.knoepfe << k->text();
        // Only visible labels count, so a hidden label cannot satisfy a check for "Suchen in:".
        for (const QLabel* l : dialog->findChildren<QLabel*>())
            if (l->isVisible())
                a.beschriftungen << l->text();
        if (liste) {
            const QAbstractItemModel* m = liste->model();
            for (int i = 0; i < m->rowCount(liste->rootIndex()); ++i) {
                // Column 1 of the file system model is the size and column 3 the modification
                // date.
                a.groessen << m->index(i, 1, liste->rootIndex()).data().toString();
                a.daten << m->index(i, 3, liste->rootIndex()).data().toString();
            }
        }
        // When GLITZER_BILDSCHIRMFOTOS names a folder, the dialog's picture is saved there under
        // `fotoname`, and mkpath creates the folder first.
        const QString fotos = qEnvironmentVariable("GLITZER_BILDSCHIRMFOTOS");
        if (!fotos.isEmpty()) {
            QDir().mkpath(fotos);
            dialog->grab().save(fotos + u'/' + fotoname);
        }
        // Rejecting ends the dialog's event loop, so oeffnen() returns and the timer can be
        // deleted.
        dialog->reject();
    });
    warten->start();
    oeffnen();
    delete warten;
    return a;
}

TEST_F(Deutsch, BilddialogIstDeutschUndNenntDenFilterEinmal) {
    ASSERT_TRUE(qtTexteGeladen) << "qtbase_de.qm missing (package qt6-translations-l10n)";
    TestUmgebung u;
    // The real file choice replaces the test's one, so clicking the button opens a real
    // QFileDialog.
    QtDateiauswahl echteAuswahl;
    u.dienste.dateiauswahl = &echteAuswahl;
    u.zustand->personen.Personenkennung = QStringLiteral("Anna");
    // Gone before the state it shows.
    const std::unique_ptr<frmOptionen> fenster = std::make_unique<frmOptionen>(u.dienste);
    frmOptionen* optionen = fenster.get();
    optionen->oeffnen();
    // The screen must be shown on the display before the click can reach its button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(optionen));

    const Dialoganblick a = dialogAnsehen(
        [optionen] {
            QTest::mouseClick(optionen->findChild<QAbstractButton*>("cmdBildAuswählen"),
                              Qt::LeftButton);
        },
        QStringLiteral("Bilddialog.png"), 2);
    // Exactly one filter entry: the pattern list appears once, not twice.
    EXPECT_EQ(a.filter, QStringList{QStringLiteral("Bitmaps (*.bmp, *.gif, *.jpg, *.wmf)")});
    EXPECT_EQ(a.titel, QStringLiteral("Öffnen"));
    EXPECT_TRUE(a.knoepfe.contains(QStringLiteral("Abbrechen")))
        << a.knoepfe.join('|').toStdString();
    EXPECT_TRUE(a.beschriftungen.contains(QStringLiteral("Suchen in:")))
        << a.beschriftungen.join('|').toStdString();
    // Checks that the English caption is gone, not only that the German one is there.
    EXPECT_FALSE(a.knoepfe.contains(QStringLiteral("Cancel")));
    // The two stock pictures, their sizes with a decimal comma, dated day.month.year.
    ASSERT_EQ(a.daten.size(), 2);
    for (const QString& groesse : a.groessen)
        EXPECT_TRUE(groesse.endsWith(QStringLiteral(" KiB")) && groesse.contains(u','))
            << groesse.toStdString();
    // Dates must read day.month.two-digit-year, then hours and minutes, such as "15.12.23 12:00".
    const QRegularExpression deutschesDatum(QStringLiteral(R"(^\d\d\.\d\d\.\d\d \d\d:\d\d$)"));
    for (const QString& datum : a.daten)
        EXPECT_TRUE(deutschesDatum.match(datum).hasMatch()) << datum.toStdString();
}

TEST_F(Deutsch, PdfUndOrdnerdialogSindDeutsch) {
    ASSERT_TRUE(qtTexteGeladen);
    // The temporary folder and everything in it are removed when the test ends, and the proposed
    // "Anna.pdf" inside it need not exist.
    QTemporaryDir ordner;
    QtDateiauswahl auswahl;
    const Dialoganblick pdf = dialogAnsehen(
        [&] {
            auswahl.SpeicherortAuswaehlen(QStringLiteral("Statistik als PDF-Datei speichern"),
                                          QStringLiteral("PDF-Dateien (*.pdf)"),
                                          ordner.filePath(QStringLiteral("Anna.pdf")), nullptr);
        },
        QStringLiteral("PDF-Dialog.png"));
    EXPECT_EQ(pdf.filter, QStringList{QStringLiteral("PDF-Dateien (*.pdf)")});
    EXPECT_TRUE(pdf.knoepfe.contains(QStringLiteral("Abbrechen")))
        << pdf.knoepfe.join('|').toStdString();
    EXPECT_TRUE(pdf.beschriftungen.contains(QStringLiteral("Suchen in:")));

    // The folder dialog has no file-type filter, so only its buttons and labels are checked.
    const Dialoganblick csv = dialogAnsehen(
        [&] { auswahl.OrdnerAuswaehlen(QStringLiteral("Ordner"), ordner.path(), nullptr); },
        QStringLiteral("Ordnerdialog.png"));
    EXPECT_TRUE(csv.knoepfe.contains(QStringLiteral("Abbrechen")))
        << csv.knoepfe.join('|').toStdString();
    EXPECT_TRUE(csv.beschriftungen.contains(QStringLiteral("Suchen in:")));
}

}  // namespace
