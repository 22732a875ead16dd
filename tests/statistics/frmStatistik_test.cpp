/*
 * Drives the statistics screen through its real widgets and checks what it shows, stores, prints
 * and exports against the same logic the screen uses. The fixture builds a TestUmgebung whose
 * state holds the person "Anna" with twelve runs, and whose fakes record navigation, messages,
 * print jobs and file-dialog answers. Each test changes the state or the fakes first, then calls
 * oeffnen(), because the window reads the state when it opens. Controls are found by object name
 * through kind<T>(). Expected list lines are rebuilt by druckzeilen from the current state, so
 * they follow the stored switches. TearDown deletes whatever window is still alive and flushes
 * deferred deletes.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "bildschirme/statistics/frmStatistik.h"
#include "core/Datenablage.h"
#include "logik/statistics/CsvExport.h"
#include "logik/statistics/Statistikdruck.h"
#include "logik/statistics/UTest.h"
#include "tests/statistics/Textausgabe.h"
#include "tests/support/Fallname.h"
#include "tests/support/Laufbau.h"
#include "tests/support/TestUmgebung.h"

namespace {

// What a screen reader calls a control: its accessible name, and the labels it is labelled by
// (under Linux a combo box's name is its value, and its label is found through that relation).
QStringList vorgeleseneNamen(QWidget* w) {
    // The result is null when the widget has no accessible interface; the empty list then makes
    // every expected name fail to match.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a)
        return {};
    // simplified() folds line breaks and repeated spaces into single spaces, so a label written on
    // two lines still compares with a one-line expected text.
    QStringList namen{a->text(QAccessible::Name).simplified()};
    // Each relation is a pair of the related interface and its relation flags; only label
    // relations are asked for, and each labelling widget adds its own name.
    for (const auto& [beschriftung, art] : a->relations(QAccessible::Label))
        namen << beschriftung->text(QAccessible::Name).simplified();
    return namen;
}

// A person with `anzahl` runs; run k has 9 + k valid times (k x 10 + i ms) and 2 omissions.
void laeufeAnlegen(ProgrammZustand& z, int anzahl) {
    // With k counting from 1, run 1 has 10 times (11..20 ms), run 11 has 20 (111..130) and run 12
    // has 21 (121..141); these give the N1/N2 values the U test cases expect. The dates run from
    // 15.12.2023 for k = 1 to 26.12.2023 for k = 12.
    laeufeEintragen(z.ergebnisse, anzahl, [](int k) {
        return Testlauf{.datum = 45274.0 + k,  // 14.12.2023 + k days
                        .uhrzeit = 0.5,
                        .median = static_cast<int16_t>(300 + k),
                        .mittelwert = 310.0 + k,
                        .standardabweichung = 20,
                        .zeiten = zeitenAus(9 + k, [k](int i) { return k * 10 + i; }),
                        .auslassungen = 2};
    });
}

// Gives each test a fresh environment and tracks at most one open statistics window.
class StatistikTest : public ::testing::Test {
protected:
    // Sets the starting point every test shares: twelve runs for "Anna", the date/time switch on
    // and the others at their Optionen defaults, and two printers with "Praxis" current. Tests
    // change any of these before oeffnen() to see them on screen.
    void SetUp() override {
        z().personen.Personenkennung = QStringLiteral("Anna");
        laeufeAnlegen(z(), 12);
        z().optionen.ZeigeDatumUhrzeit = 1;  // the default switches
        // "Praxis" being current is what the printing cases fall back to when the box names no
        // installed printer.
        u.drucker.installiert = {QStringLiteral("Flur"), QStringLiteral("Praxis")};
        u.drucker.aktuell = QStringLiteral("Praxis");
    }
    // fenster is a QPointer, so it is null once the window has destroyed itself, and deleting null
    // does nothing.
    void TearDown() override {
        delete fenster.data();
        // Runs pending deleteLater calls now, so no window outlives the environment u that it
        // refers to.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ProgrammZustand& z() { return *u.zustand; }
    // fenster tracks only the newest window. A test that opens twice must let the earlier one go
    // first, either by a deferred delete or by deleting it itself.
    frmStatistik& oeffnen() {
        auto* f = new frmStatistik(u.dienste);
        fenster = f;
        f->oeffnen();
        return *f;
    }
    template <typename T>
    T* kind(const char* name) {
        // findChild searches the whole widget tree by object name.
        T* w = fenster->findChild<T*>(QString::fromUtf8(name));
        // A missing control is recorded as a test failure that carries its name.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* label) { return kind<QLabel>(label)->text(); }
    QStringList listenzeilen() {
        QStringList zeilen;
        // Each row's column 0 is read as displayed text. Lines are compared row by row, not as a
        // single string.
        const QAbstractItemModel* m = kind<QTableView>("lstEinzelstatistiken")->model();
        for (int i = 0; i < m->rowCount(); ++i)
            zeilen << m->index(i, 0).data().toString();
        return zeilen;
    }
    QStringList erwarteteZeilen(Statistikliste::Form form = Statistikliste::Form::Bildschirm) {
        // Built from the state at call time, so after a switch click it already reflects the new
        // option values. Form::Druck gives the printout's lines instead of the screen's.
        return druckzeilen(Statistikliste(z().ergebnisse, z().personen.Personenkennung,
                                          Anzeigeschalter::aus(z().optionen), form));
    }
    void klicken(const char* knopf) {
        // A real mouse click, so the buttons emit the same signals they would for a user.
        QTest::mouseClick(kind<QAbstractButton>(knopf), Qt::LeftButton);
    }

    TestUmgebung u;
    QPointer<QWidget> fenster;
};

// All twelve runs are shown, so the heading counts 12 and the period spans the first and last
// run's dates.
TEST_F(StatistikTest, OpeningShowsTheTextsTheSwitchesAndTheList) {
    // Set before opening, so the checkbox starts checked and the list includes the single times.
    z().optionen.ZeigeEinzelzeiten = 1;
    frmStatistik& f = oeffnen();
    // The expected title has two leading spaces, and the comparison is exact.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("  Statistik"));
    EXPECT_EQ(text("lblÜberschrift"), QStringLiteral("Statistiken über 12 Trainingseinheiten"));
    EXPECT_EQ(text("lblName"), QStringLiteral("Name:\nAnna"));
    EXPECT_EQ(text("lblZeitraum"), QStringLiteral("Zeitraum: \n15.12.2023 bis \n26.12.2023"));

    // Only the date/time switch from SetUp and the single-times switch from this test are expected
    // on.
    const std::vector<std::pair<const char*, bool>> schalter = {
        {"checkDatumUndUhrzeit", true},       {"checkMittelwerte", false},
        {"checkStandardabweichungen", false}, {"checkAnzahlGültigerReaktionen", false},
        {"checkAnzahlAuslassungen", false},   {"checkAnzahlFehlerrückmeldungen", false},
        {"checkEinzelzeiten", true}};
    for (const auto& [name, an] : schalter)
        EXPECT_EQ(kind<QCheckBox>(name)->isChecked(), an) << name;

    const QStringList zeilen = listenzeilen();
    EXPECT_EQ(zeilen, erwarteteZeilen());
    // Rows 4 to 10 are the person line and the start of run 1: median 300 + 1 = 301, first single
    // time 1 x 10 + 1 = 11 ms.
    EXPECT_EQ(zeilen.mid(4, 7),
              (QStringList{"Person/Kennung: Anna", "Messung Nr. 1:", "Datum: 15.12.2023",
                           "Uhrzeit: 12:00:00", "Median (msec): ................. 301",
                           "Einzelzeiten (msec): ", "(1) ................ 11"}));
}

// The controls stand where the layout puts them: a 1024 x 768 screen, 15 twips per pixel,
// KnopfBreite 1229 and KnopfHoehe 518 twips.
TEST_F(StatistikTest, ControlsAreLaidOutOnTheScreen) {
    // The knob sizes follow from twips: 1229 / 15 is about 81.9, giving 82 pixels, and 518 / 15 is
    // about 34.5, giving 35. The tolerance of one pixel allows for that rounding.
    oeffnen();
    struct Fall {
        const char* name;
        QRect lage;  // pixels; an empty size is not checked
    };
    // geometry() is relative to the parent, so the checkboxes and the cboDatensatz boxes are
    // placed within their frames, not on the screen.
    const Fall faelle[] = {
        {"lstEinzelstatistiken", QRect(51, 77, 410, 614)},
        {"frameAnzeigeoptionen", QRect(512, 77, 358, 295)},
        {"frameUTest", QRect(512, 396, 358, 295)},
        {"cmdVonStatistikZuHauptmenü", QRect(922, 630, 82, 35)},
        {"cmdClose", QRect(922, 691, 82, 35)},
        {"cmdDrucken", QRect(379, 691, 82, 35)},
        {"cmdExport", QRect(51, 691, 82, 35)},
        {"Combo1", QRect(174, 691, 164, 0)},
        {"lblZeitraum", QRect(870, 15, 105, 65)},
        {"checkDatumUndUhrzeit", QRect(36, 37, 0, 0)},
        {"checkEinzelzeiten", QRect(36, 258, 0, 0)},
        {"cboDatensatz1", QRect(179, 37, 57, 0)},
        {"cboDatensatz2", QRect(269, 37, 57, 0)},
        {"lblInterpretationsergebnis", QRect(179, 221, 175, 71)},
    };
    for (const Fall& f : faelle) {
        const QRect ist = kind<QWidget>(f.name)->geometry();
        EXPECT_NEAR(ist.x(), f.lage.x(), 1) << f.name;
        EXPECT_NEAR(ist.y(), f.lage.y(), 1) << f.name;
        // Width and height are checked separately. Combo1, for example, has its width of 164
        // checked and its height skipped.
        if (f.lage.width() > 0) {
            EXPECT_NEAR(ist.width(), f.lage.width(), 1) << f.name;
        }
        if (f.lage.height() > 0) {
            EXPECT_NEAR(ist.height(), f.lage.height(), 1) << f.name;
        }
    }
    auto* kopf = kind<QLabel>("lblÜberschrift");
    // The heading is centred on the 1024-pixel screen width, so its centre lies at x = 512.
    EXPECT_NEAR(kopf->geometry().center().x(), 512, 1);
    EXPECT_EQ(kind<QLabel>("lblName")->pos(), QPoint(15, 15));
    EXPECT_EQ(kopf->y(), 15);
}

TEST_F(StatistikTest, ASwitchRebuildsTheListAndBackStoresIt) {
    oeffnen();
    // This count has only date/time on. Turning on means and single times must lengthen the list.
    const qsizetype vorher = listenzeilen().size();
    klicken("checkMittelwerte");
    klicken("checkEinzelzeiten");
    // The clicks write into the program state at once, not only on leaving the screen.
    EXPECT_EQ(z().optionen.ZeigeMittelwerte, 1);
    EXPECT_EQ(z().optionen.ZeigeEinzelzeiten, 1);
    EXPECT_EQ(listenzeilen(), erwarteteZeilen());
    EXPECT_GT(listenzeilen().size(), vorher);
    klicken("checkDatumUndUhrzeit");
    EXPECT_EQ(z().optionen.ZeigeDatumUhrzeit, 0);
    EXPECT_EQ(listenzeilen(), erwarteteZeilen());

    klicken("cmdVonStatistikZuHauptmenü");
    // An empty message list means the options file was written without error.
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Hauptmenue});
    EXPECT_TRUE(u.meldungen.texte.isEmpty());
    // The back button ends with a deferred delete of the window. Flushing it lets the QPointer
    // show the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fenster.isNull());

    // Read back as the next opening would.
    z().optionen = Optionen{};
    ASSERT_TRUE(OptionenLaden(z()));
    EXPECT_EQ(z().optionen.ZeigeMittelwerte, 1);
    EXPECT_EQ(z().optionen.ZeigeEinzelzeiten, 1);
    EXPECT_EQ(z().optionen.ZeigeDatumUhrzeit, 0);
    // A new window takes the loaded switches. fenster now tracks this window, since the earlier
    // one was deleted above.
    oeffnen();
    EXPECT_TRUE(kind<QCheckBox>("checkMittelwerte")->isChecked());
    EXPECT_FALSE(kind<QCheckBox>("checkDatumUndUhrzeit")->isChecked());
}

TEST_F(StatistikTest, EndGoesToTheFarewellScreenWhichStoresTheSwitches) {
    oeffnen();
    klicken("checkAnzahlAuslassungen");
    klicken("cmdClose");
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Abschied});
    // The switch value is in the state when the farewell screen is reached.
    EXPECT_EQ(z().optionen.ZeigeAuslassungen, 1);
}

TEST_F(StatistikTest, BackOnAFullOrLockedFolderSaysTheSwitchesWereNotStored) {
    oeffnen();
    // A folder where the settings file belongs: it cannot be written.
    QDir(u.ordner()).mkpath(QStringLiteral("Daten/Anna_Opt.dat"));
    klicken("checkMittelwerte");
    klicken("cmdVonStatistikZuHauptmenü");
    // Exactly one message is expected: the store failure, built by speicherfehlerText for this
    // options file.
    ASSERT_EQ(u.meldungen.texte.size(), 1);
    EXPECT_EQ(u.meldungen.texte[0],
              speicherfehlerText({Dateifehler::KeineDatei, 0, z().optionendatei()}));
    // Navigation to the main menu still happens after the failed store.
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Hauptmenue});
}

// ---- The U test frame ----

TEST_F(StatistikTest, TheFrameComparesTheLastTwoRunsOnOpening) {
    oeffnen();
    // The boxes start on the last two runs. Each box lists one entry per run, so twelve entries.
    EXPECT_EQ(kind<QComboBox>("cboDatensatz1")->currentText(), QStringLiteral("11"));
    EXPECT_EQ(kind<QComboBox>("cboDatensatz2")->currentText(), QStringLiteral("12"));
    EXPECT_EQ(kind<QComboBox>("cboDatensatz1")->count(), 12);
    // The expected texts come from the same computation on the same data. N1 is 20 and N2 is 21
    // because run k has 9 + k times.
    const UTestErgebnis r = UTestRechnen(z().ergebnisse, 11, 12);
    EXPECT_EQ(text("lblN1"), QStringLiteral("N1 = 20"));
    EXPECT_EQ(text("lblN2"), QStringLiteral("N2 = 21"));
    EXPECT_EQ(text("lblT1"), r.lblT1);
    EXPECT_EQ(text("lblT2"), r.lblT2);
    EXPECT_EQ(text("lblU"), r.lblU);
    // The z caption is a fixed text; the value sits in its own label.
    EXPECT_EQ(text("lblZ"), QStringLiteral("z-Wert: "));
    EXPECT_EQ(text("lblZWert"), r.lblZWert);
    // Run 11 is faster throughout: 111..130 ms against 121..141 ms.
    EXPECT_EQ(text("lblInterpretationsergebnis"),
              QStringLiteral("Signifikanter Leistungsunterschied: Bessere Leistung in Messung 11"));
}

TEST_F(StatistikTest, OneStoredRunIsComparedWithItself) {
    // The test expects one unit afterwards, so this call must leave only one run in place of
    // SetUp's twelve.
    laeufeAnlegen(z(), 1);
    oeffnen();
    EXPECT_EQ(text("lblÜberschrift"), QStringLiteral("Statistiken über 1 Trainingseinheiten"));
    // With one run, the period starts and ends on the same date.
    EXPECT_EQ(text("lblZeitraum"), QStringLiteral("Zeitraum: \n15.12.2023 bis \n15.12.2023"));
    EXPECT_EQ(kind<QComboBox>("cboDatensatz1")->currentText(), QStringLiteral("1"));
    EXPECT_EQ(kind<QComboBox>("cboDatensatz2")->currentText(), QStringLiteral("1"));
    // A run compared with itself gives a z value of 0 and no significant difference.
    EXPECT_EQ(text("lblZWert"), QStringLiteral("0"));
    EXPECT_EQ(text("lblInterpretationsergebnis"),
              QStringLiteral("Kein signifikanter Leistungsunterschied"));
}

TEST_F(StatistikTest, TypingThirteenWithTwelveRuns) {
    oeffnen();
    auto* box = kind<QComboBox>("cboDatensatz1");
    box->setFocus();
    // The edit text is emptied so the keys build the number from nothing.
    box->setEditText(QString());
    QTest::keyClick(box, Qt::Key_1);
    // "1" is already a valid run, so run 1 (10 times) is compared at once, without waiting for the
    // box to lose focus.
    EXPECT_EQ(text("lblN1"), QStringLiteral("N1 = 10"));  // run 1
    EXPECT_TRUE(u.meldungen.texte.isEmpty());
    // "13" exceeds the twelve runs. The screen shows the range message, puts 12 in the box and
    // computes with run 12 (21 times).
    QTest::keyClick(box, Qt::Key_3);
    EXPECT_EQ(u.meldungen.texte,
              QStringList{QStringLiteral("Bitte wählen Sie eine Messung zwischen 1 und 12 aus!")});
    EXPECT_EQ(box->currentText(), QStringLiteral("12"));
    EXPECT_EQ(text("lblN1"), QStringLiteral("N1 = 21"));  // run 12
}

TEST_F(StatistikTest, LettersNeverReachABoxButTheKeyboardStillWorks) {
    oeffnen();
    auto* box = kind<QComboBox>("cboDatensatz2");
    box->setFocus();
    // Letters, the space and the dot are all dropped, so the box keeps "12" and no message
    // appears.
    QTest::keyClicks(box, "a x.");
    EXPECT_EQ(box->currentText(), QStringLiteral("12"));
    EXPECT_TRUE(u.meldungen.texte.isEmpty());
    // Backspace still edits: "1" compares run 1; the empty box waits for the focus to leave.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(text("lblN2"), QStringLiteral("N2 = 10"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->currentText(), QString());
    EXPECT_TRUE(u.meldungen.texte.isEmpty());
    // The empty box has triggered no computation, so N2 still shows run 1's count.
    EXPECT_EQ(text("lblN2"), QStringLiteral("N2 = 10"));
}

// Runs the same leave-the-box check once for an empty box and once for "0".
class LeavingAnEmptyOrZeroBox : public StatistikTest,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(LeavingAnEmptyOrZeroBox, ResetsItAndKeepsTheFocus) {
    const QString eingabe = QString::fromUtf8(GetParam());
    oeffnen();
    // Only messages raised by leaving the box should be counted.
    u.meldungen.texte.clear();
    auto* box = kind<QComboBox>("cboDatensatz1");
    // Focus only moves within the active window, so without this the box could not hold, lose or
    // regain focus.
    QApplication::setActiveWindow(fenster);
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    box->setEditText(eingabe);
    const QString vorher = text("lblN1");
    // Moving focus away, as Tab would, is what triggers the check on the box's contents.
    kind<QWidget>("cmdDrucken")->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(u.meldungen.texte,
              QStringList{QStringLiteral("Bitte wählen Sie eine Messung zwischen 1 und 12 aus!")});
    EXPECT_EQ(box->currentText(), QStringLiteral("12"));
    // The focus is pulled back into the box after the message.
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(text("lblN1"), vorher);  // no computation
}

INSTANTIATE_TEST_SUITE_P(, LeavingAnEmptyOrZeroBox, ::testing::Values("", "0"),
                         [](const ::testing::TestParamInfo<const char*>& fall) {
                             // The empty parameter's first character is the terminating null, so
                             // it is named "Empty"; "0" is named "Zero".
                             return std::string(*fall.param ? "Zero" : "Empty");
                         });

TEST_F(StatistikTest, ChoosingARunFromTheListComputesTheTest) {
    oeffnen();
    auto* box = kind<QComboBox>("cboDatensatz2");
    // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the signal
    // is sent by hand. Index 0 is run 1, which has 10 times.
    box->setCurrentIndex(0);
    emit box->activated(0);
    EXPECT_EQ(text("lblN2"), QStringLiteral("N2 = 10"));
    EXPECT_EQ(text("lblZWert"), UTestRechnen(z().ergebnisse, 11, 1).lblZWert);
}

// Text that reaches a box without a key, pasted through its context menu, obeys the same rule as
// typed text: "99" with twelve runs gives the message and run 12, and leaving the box with Tab
// computes no test for a run that does not exist.
TEST_F(StatistikTest, APastedRunNumberIsCheckedLikeATypedOne) {
    oeffnen();
    QApplication::setActiveWindow(fenster);
    auto* box = kind<QComboBox>("cboDatensatz1");
    box->setFocus();
    // Selecting all makes the paste replace the box's "11" rather than insert beside it.
    box->lineEdit()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("99"));
    // A right click opens the text field's menu; the user picks its paste entry.
    QContextMenuEvent rechtsklick(QContextMenuEvent::Mouse, QPoint(5, 5),
                                  box->lineEdit()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box->lineEdit(), &rechtsklick);
    auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menue, nullptr);
    // "Einfügen" in German, in any language the entry with the paste shortcut.
    const QString kuerzel = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction* einfuegen = nullptr;
    for (QAction* a : menue->actions())
        if (a->text().endsWith(u'\t' + kuerzel))
            einfuegen = a;
    ASSERT_NE(einfuegen, nullptr);
    // Clicking at the entry's centre triggers the paste, so "99" enters the box without a key
    // press.
    QTest::mouseClick(menue, Qt::LeftButton, {}, menue->actionGeometry(einfuegen).center());
    EXPECT_EQ(u.meldungen.texte,
              QStringList{QStringLiteral("Bitte wählen Sie eine Messung zwischen 1 und 12 aus!")});
    EXPECT_EQ(box->currentText(), QStringLiteral("12"));
    EXPECT_EQ(text("lblN1"), QStringLiteral("N1 = 21"));  // run 12

    // On to the other box: its key release computes the test with the first box's run.
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(text("lblN1"), QStringLiteral("N1 = 21"));
    // Tabbing away raises no second message, since the box already holds a valid run.
    EXPECT_EQ(u.meldungen.texte.size(), 1);
}

// A thousand values against a thousand give rank sums with seven digits and a half: each value
// stays whole, ends before the next column and inside the frame, and stays in its row.
TEST_F(StatistikTest, LongRankSumsStayWholeAndApart) {
    Ergebnisse& e = z().ergebnisse;
    for (int k = 11; k <= 12; ++k) {
        // Both compared runs are filled to the maximum count, so each side has MaxReaktionen
        // values.
        e.AnzahlGueltigerReaktionen[static_cast<size_t>(k)] = Ergebnisse::MaxReaktionen;
        for (int i = 1; i <= Ergebnisse::MaxReaktionen; ++i)
            e.Reaktionszeiten(k, i) = static_cast<int16_t>(300 + (i * (k - 4)) % 251);
    }
    const UTestErgebnis r = UTestRechnen(e, 11, 12);
    ASSERT_EQ(r.T1Halbe % 2, 1);                              // with a half
    ASSERT_GE(std::max(r.lblT1.size(), r.lblT2.size()), 14);  // "T2 = 1000500,5"
    oeffnen();
    auto* rahmen = kind<QWidget>("frameUTest");
    // The label may break a long value onto a second line where the expected text has a space.
    // Swapping the breaks back allows an exact comparison.
    const auto ohneUmbruch = [](QString t) { return t.replace(u'\n', u' '); };
    EXPECT_EQ(ohneUmbruch(text("lblT1")), r.lblT1);
    EXPECT_EQ(ohneUmbruch(text("lblT2")), r.lblT2);
    auto* t1 = kind<QLabel>("lblT1");
    auto* t2 = kind<QLabel>("lblT2");
    for (QLabel* l : {t1, t2, kind<QLabel>("lblN1"), kind<QLabel>("lblN2"), kind<QLabel>("lblU")}) {
        SCOPED_TRACE(l->objectName().toStdString());
        // The size hint fitting inside the label means no part of the text is clipped.
        EXPECT_LE(l->sizeHint().width(), l->width());
        EXPECT_LE(l->sizeHint().height(), l->height());
        // The labels are children of the frame, so their geometry and the frame's contentsRect use
        // the same coordinates.
        EXPECT_LE(l->geometry().right(), rahmen->contentsRect().right());
    }
    // T1's right edge left of T2's start means the two values on one row do not overlap.
    EXPECT_LT(t1->geometry().right(), t2->x());
    // Above the U statistic's row.
    EXPECT_LE(t1->geometry().bottom(), kind<QLabel>("lblU")->y());
    EXPECT_LE(t2->geometry().bottom(), kind<QLabel>("lblU")->y());
}

// The list is moved through as a list box is: arrows, Page keys, Home and End with or without
// Ctrl; the line reached is chosen and in sight. Tab leaves the list; a click chooses a line and
// the wheel scrolls.
TEST_F(StatistikTest, TheListIsMovedThroughByKeysMouseAndWheel) {
    // Single times make the list far longer than the view, so the page keys move by less than the
    // whole list.
    z().optionen.ZeigeEinzelzeiten = 1;  // 274 lines, some 35 in sight
    frmStatistik& f = oeffnen();
    QCoreApplication::processEvents();
    auto* liste = kind<QTableView>("lstEinzelstatistiken");
    const int letzte = liste->model()->rowCount() - 1;
    ASSERT_EQ(letzte, 273);
    // Whole rows that fit in the viewport. This sets the expected step for PageUp and PageDown.
    const int sichtbar = liste->viewport()->height() / liste->rowHeight(0);
    ASSERT_GT(sichtbar, 10);
    ASSERT_LT(sichtbar, letzte / 2);

    struct Fall {
        const char* name;
        int von;
        Qt::Key taste;
        Qt::KeyboardModifiers mit;
        int bisMindestens, bisHoechstens;
    };
    // The page cases accept two rows either way, since a partly visible row can count or not. The
    // edge cases check that Up at row 0 and Down at the last row stay put.
    const Fall faelle[] = {
        {"Down", 0, Qt::Key_Down, Qt::NoModifier, 1, 1},
        {"Up at the top", 0, Qt::Key_Up, Qt::NoModifier, 0, 0},
        {"Down at the end", letzte, Qt::Key_Down, Qt::NoModifier, letzte, letzte},
        {"PageDown", 0, Qt::Key_PageDown, Qt::NoModifier, sichtbar - 2, sichtbar + 2},
        {"PageUp", 100, Qt::Key_PageUp, Qt::NoModifier, 98 - sichtbar, 102 - sichtbar},
        {"End", 5, Qt::Key_End, Qt::NoModifier, letzte, letzte},
        {"Home", 200, Qt::Key_Home, Qt::NoModifier, 0, 0},
        {"Ctrl+End", 5, Qt::Key_End, Qt::ControlModifier, letzte, letzte},
        {"Ctrl+Home", 200, Qt::Key_Home, Qt::ControlModifier, 0, 0},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Each case starts from its own row, independent of where the previous one ended.
        liste->setCurrentIndex(liste->model()->index(fall.von, 0));
        QTest::keyClick(liste, fall.taste, fall.mit);
        const QModelIndex jetzt = liste->currentIndex();
        EXPECT_GE(jetzt.row(), fall.bisMindestens);
        EXPECT_LE(jetzt.row(), fall.bisHoechstens);
        // Exactly one row is selected, and it is the current one.
        EXPECT_EQ(liste->selectionModel()->selectedRows(), QModelIndexList{jetzt});
        EXPECT_TRUE(liste->viewport()->rect().contains(liste->visualRect(jetzt)));
    }

    // A click chooses the line under the pointer.
    liste->scrollToTop();
    const QModelIndex siebte = liste->model()->index(7, 0);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(siebte).center());
    EXPECT_EQ(liste->currentIndex(), siebte);
    EXPECT_EQ(liste->selectionModel()->selectedRows(), QModelIndexList{siebte});

    // The wheel scrolls without choosing.
    const QPointF mitte = liste->viewport()->rect().center();
    // An angle delta of -120 is one wheel notch toward the end of the list.
    QWheelEvent rad(mitte, liste->viewport()->mapToGlobal(mitte), {}, QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(liste->viewport(), &rad);
    // The first visible row has moved past row 0, while the chosen row stays the same.
    EXPECT_GT(liste->rowAt(0), 0);
    EXPECT_EQ(liste->currentIndex(), siebte);

    // Tab goes on to the next control, not to the next line.
    f.activateWindow();
    liste->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(liste->hasFocus());
    // The key must move focus to the next control without changing the current line.
    QTest::keyClick(liste, Qt::Key_Tab);
    EXPECT_FALSE(liste->hasFocus());
    EXPECT_EQ(liste->currentIndex(), siebte);
}

// A line longer than the list is wide (a long identifier) is not cut off: the list scrolls
// sideways to its end.
TEST_F(StatistikTest, ALongLineCanBeScrolledToItsEnd) {
    // Sixty wide characters make the person line longer than the list is wide.
    z().personen.Personenkennung = QString(60, u'W');
    oeffnen();
    auto* liste = kind<QTableView>("lstEinzelstatistiken");
    QCoreApplication::processEvents();
    // Row 4 is the person line, as in the opening test.
    const QModelIndex person = liste->model()->index(4, 0);
    const QString zeile = person.data().toString();
    ASSERT_EQ(zeile, QStringLiteral("Person/Kennung: ") + QString(60, u'W'));
    const int textbreite = QFontMetrics(liste->font()).horizontalAdvance(zeile);
    // Ensures the line really is wider than the view; otherwise the checks below would prove
    // nothing.
    ASSERT_GT(textbreite, liste->viewport()->width());
    // The row holds the whole line, and the scroll bar reaches its end.
    EXPECT_GE(liste->visualRect(person).width(), textbreite);
    // The scroll bar's maximum plus the visible width reaching the text width means the line's end
    // can be scrolled into view.
    EXPECT_GE(liste->horizontalScrollBar()->maximum() + liste->viewport()->width(), textbreite);

    // Still so with other columns switched on.
    klicken("checkEinzelzeiten");
    QCoreApplication::processEvents();
    EXPECT_GE(liste->visualRect(liste->model()->index(4, 0)).width(), textbreite);
}

// Screen readers name the list and the boxes, a box not only by its value.
TEST_F(StatistikTest, ListAndBoxesHaveAccessibleNames) {
    oeffnen();
    // The printer box is expected to be named "Drucker", and each run box by its label.
    const std::pair<const char*, QString> faelle[] = {
        {"lstEinzelstatistiken", QStringLiteral("Einzelstatistiken")},
        {"Combo1", QStringLiteral("Drucker")},
        {"cboDatensatz1", QStringLiteral("Vergleich zwischen Messungen (Nr):")},
        {"cboDatensatz2", QStringLiteral("Zweite Messung (Nr)")},
    };
    for (const auto& [name, erwartet] : faelle) {
        const QStringList namen = vorgeleseneNamen(kind<QWidget>(name));
        // On failure, every name found for the control is shown, joined by "|".
        EXPECT_TRUE(namen.contains(erwartet)) << name << ": " << namen.join(u'|').toStdString();
    }
}

// ---- Printing ----

struct Druckerliste {
    const char* name;
    QStringList installiert;
    QString aktuell;
    int gewaehlt;
};

class ThePrinterBox : public StatistikTest, public ::testing::WithParamInterface<Druckerliste> {};

TEST_P(ThePrinterBox, ListsThePrintersAndThePdfEntry) {
    const Druckerliste& f = GetParam();
    u.drucker.installiert = f.installiert;
    u.drucker.aktuell = f.aktuell;
    oeffnen();
    auto* box = kind<QComboBox>("Combo1");
    QStringList eintraege;
    for (int i = 0; i < box->count(); ++i)
        eintraege << box->itemText(i);
    // The installed printers appear in their given order, followed by the PDF entry.
    EXPECT_EQ(eintraege, f.installiert + QStringList{QStringLiteral("PDF-Datei …")});
    EXPECT_EQ(box->currentIndex(), f.gewaehlt);
    // With no selection the box shows empty text; otherwise it shows the chosen printer's name.
    EXPECT_EQ(box->currentText(), f.gewaehlt < 0 ? QString() : f.installiert[f.gewaehlt]);
}

// With a repeated name the last match is selected (index 2). A current printer that is not
// installed, or none at all, leaves nothing selected.
INSTANTIATE_TEST_SUITE_P(, ThePrinterBox,
                         ::testing::ValuesIn(std::vector<Druckerliste>{
                             {"current of two", {"Flur", "Praxis"}, "Praxis", 1},
                             {"the last of equal names", {"Flur", "Praxis", "Flur"}, "Flur", 2},
                             {"current not installed", {"Flur"}, "Keller", -1},
                             {"no printer", {}, "", -1},
                         }),
                         NachName());

struct Druckwahl {
    const char* name;
    QString boxtext;
    bool meldung;         // "Sie haben keinen Drucker ausgewählt!"
    QString gedrucktAuf;  // and the current printer afterwards
};

class PrintingFollows : public StatistikTest, public ::testing::WithParamInterface<Druckwahl> {};

TEST_P(PrintingFollows, TheBoxAndTheSwitches) {
    const Druckwahl& f = GetParam();
    oeffnen();
    // The box is edited as typed text, so it may name a printer that is not in the list, or be
    // empty.
    kind<QComboBox>("Combo1")->setEditText(f.boxtext);
    // Turning on the valid-reaction count puts that line into the printout; run 1 has 10 valid
    // times.
    klicken("checkAnzahlGültigerReaktionen");
    klicken("cmdDrucken");
    if (f.meldung) {
        ASSERT_EQ(u.meldungen.texte.size(), 1);
        EXPECT_EQ(u.meldungen.texte[0], QStringLiteral("Sie haben keinen Drucker ausgewählt!"));
        // The message has the title "Error" and a warning symbol.
        EXPECT_EQ(u.meldungen.titel[0], QStringLiteral("Error"));
        EXPECT_TRUE(u.meldungen.mitHinweissymbol[0]);
    } else {
        EXPECT_TRUE(u.meldungen.texte.isEmpty()) << u.meldungen.texte.join('|').toStdString();
    }
    // Exactly one job is printed in every case, even after the message.
    ASSERT_EQ(u.drucker.auftraege.size(), 1u);
    const FakeDrucker::Auftrag& a = u.drucker.auftraege[0];
    // The job goes to the printer it names, and that printer stays current afterwards.
    EXPECT_EQ(a.drucker, f.gedrucktAuf);
    EXPECT_EQ(u.drucker.aktuell, f.gedrucktAuf);
    EXPECT_TRUE(a.pdfDatei.isEmpty());
    // The family is resolved through QFont, so the test holds wherever the system maps "Courier
    // new".
    EXPECT_EQ(a.schriftart, QFont(QStringLiteral("Courier new")).family());
    EXPECT_EQ(a.schriftgroesse, 10.0);
    EXPECT_EQ(a.zeilen, erwarteteZeilen(Statistikliste::Form::Druck));
    EXPECT_TRUE(
        a.zeilen.contains(QStringLiteral("           Gültige Reaktionen: .................. 10")));
}

// An unknown name falls back silently to the current printer, while an empty box first shows the
// message and then prints there too.
INSTANTIATE_TEST_SUITE_P(, PrintingFollows,
                         ::testing::ValuesIn(std::vector<Druckwahl>{
                             {"the current printer", "Praxis", false, "Praxis"},
                             {"another printer becomes current", "Flur", false, "Flur"},
                             {"an unknown name: the current one, no message", "Keller", false,
                              "Praxis"},
                             {"empty box: message, then the current one", "", true, "Praxis"},
                         }),
                         NachName());

TEST_F(StatistikTest, ThePdfEntryAsksForAFileAndKeepsTheCurrentPrinter) {
    oeffnen();
    auto* box = kind<QComboBox>("Combo1");
    // The last entry of the box is the PDF entry.
    box->setCurrentIndex(box->count() - 1);
    const QString ziel = u.ordner() + QStringLiteral("/Anna_Statistik.pdf");
    // The fake file dialog answers with this path on its next call.
    u.dateiauswahl.naechsterPfad = ziel;
    klicken("cmdDrucken");
    // The file name suggested to the user is made from the person's identifier.
    EXPECT_TRUE(u.dateiauswahl.letzterVorschlag.endsWith(QStringLiteral("/Anna_Statistik.pdf")))
        << u.dateiauswahl.letzterVorschlag.toStdString();
    ASSERT_EQ(u.drucker.auftraege.size(), 1u);
    EXPECT_EQ(u.drucker.auftraege[0].pdfDatei, ziel);
    EXPECT_EQ(u.drucker.auftraege[0].zeilen, erwarteteZeilen(Statistikliste::Form::Druck));
    // Printing to a PDF file leaves the current printer unchanged.
    EXPECT_EQ(u.drucker.aktuell, QStringLiteral("Praxis"));
    EXPECT_TRUE(u.meldungen.texte.isEmpty());

    // Cancelling the dialog prints nothing and says nothing.
    u.dateiauswahl.naechsterPfad.clear();
    klicken("cmdDrucken");
    EXPECT_EQ(u.drucker.auftraege.size(), 1u);
    EXPECT_TRUE(u.meldungen.texte.isEmpty());
}

TEST_F(StatistikTest, APrintoutThatFailedIsNeverPassedOffAsPrinted) {
    // The fake printer now reports every job as failed.
    u.drucker.gelingt = false;
    oeffnen();
    klicken("cmdDrucken");
    ASSERT_EQ(u.meldungen.texte.size(), 1);
    // The failure message names the printer that refused the job.
    EXPECT_TRUE(u.meldungen.texte[0].contains(QStringLiteral("„Praxis“ hat den Auftrag nicht")))
        << u.meldungen.texte[0].toStdString();

    // A PDF file that could not be written.
    delete fenster.data();
    u.meldungen = FakeMeldungen{};
    oeffnen();
    auto* box = kind<QComboBox>("Combo1");
    box->setCurrentIndex(box->count() - 1);
    // A path in a folder that does not exist, so the PDF file cannot be written.
    u.dateiauswahl.naechsterPfad = QStringLiteral("/nirgends/Anna_Statistik.pdf");
    klicken("cmdDrucken");
    EXPECT_EQ(u.meldungen.texte,
              QStringList{pdfNichtGeschriebenText(QStringLiteral("/nirgends/Anna_Statistik.pdf"))});
}

// After "Sie haben keinen Drucker ausgewählt!" the second message says why nothing was printed,
// as it is: the box empty because the system has no default printer, no printer at all, no
// printing system, or the chosen printer removed since the screen opened.
struct Druckhindernis {
    const char* name;
    QStringList installiert;
    QString aktuell;
    bool dienst;
    QStringList nachDemOeffnen;  // the printers when "&Drucken" is clicked
    QString boxtext;
    QStringList meldungen;
    QStringList boxDanach;  // the box's printers after the attempt
};

const QString waehlen = QStringLiteral(
    "Es wurde nichts gedruckt: Auf diesem Computer ist kein Standarddrucker festgelegt.\n\n"
    "Bitte wählen Sie einen Drucker aus der Druckerliste aus und drücken Sie dann noch "
    "einmal „Drucken“.");
const QString keiner = QStringLiteral(
    "Es wurde nichts gedruckt: Auf diesem Computer ist kein Drucker eingerichtet.\n\n"
    "Sie können die Statistik stattdessen über „PDF-Datei …“ als Datei speichern.");
const QString keinDienst = QStringLiteral(
    "Es wurde nichts gedruckt: Der Druckdienst dieses Computers antwortet nicht, daher ist "
    "kein Drucker erreichbar.\n\nSie können die Statistik stattdessen über „PDF-Datei …“ als "
    "Datei speichern.");
const QString weg = QStringLiteral(
    "Es wurde nichts gedruckt: Der Drucker „Praxis“ ist auf diesem Computer nicht mehr "
    "eingerichtet.\n\nBitte wählen Sie einen Drucker aus der Druckerliste aus und drücken "
    "Sie dann noch einmal „Drucken“.");

class WhyNothingWasPrinted : public StatistikTest,
                             public ::testing::WithParamInterface<Druckhindernis> {};

TEST_P(WhyNothingWasPrinted, IsToldAsItIs) {
    const Druckhindernis& f = GetParam();
    u.drucker.installiert = f.installiert;
    u.drucker.aktuell = f.aktuell;
    // false stands for a printing system that does not answer.
    u.drucker.dienstErreichbar = f.dienst;
    u.meldungen = FakeMeldungen{};
    oeffnen();
    auto* box = kind<QComboBox>("Combo1");
    // The real printer service prints nothing on a printer that is not (or no longer) there.
    u.drucker.installiert = f.nachDemOeffnen;
    // Any job sent now fails, so the screen must explain why nothing was printed.
    u.drucker.gelingt = false;
    box->setEditText(f.boxtext);
    klicken("cmdDrucken");
    EXPECT_EQ(u.meldungen.texte, f.meldungen);
    QStringList eintraege;
    for (int i = 0; i < box->count(); ++i)
        eintraege << box->itemText(i);
    // After the attempt the box is refilled from the printers now installed, with the PDF entry
    // last.
    EXPECT_EQ(eintraege, f.boxDanach + QStringList{pdfEintrag()});
}

// A box naming a printer that has since been removed gives only the removal message. The same
// removal with an empty box first gives the no-printer-chosen message.
INSTANTIATE_TEST_SUITE_P(
    , WhyNothingWasPrinted,
    ::testing::ValuesIn(std::vector<Druckhindernis>{
        {"three printers, no default",
         {"Flur", "Praxis", "Keller"},
         "",
         true,
         {"Flur", "Praxis", "Keller"},
         "",
         {keinDruckerGewaehltText(), waehlen},
         {"Flur", "Praxis", "Keller"}},
        {"no printer installed", {}, "", true, {}, "", {keinDruckerGewaehltText(), keiner}, {}},
        {"no printing system running",
         {},
         "",
         false,
         {},
         "",
         {keinDruckerGewaehltText(), keinDienst},
         {}},
        {"the chosen printer removed meanwhile",
         {"Flur", "Praxis"},
         "Praxis",
         true,
         {"Flur"},
         "Praxis",
         {weg},
         {"Flur"}},
        {"the current printer removed, the box left empty",
         {"Flur", "Praxis"},
         "Praxis",
         true,
         {"Flur"},
         "",
         {keinDruckerGewaehltText(), weg},
         {"Flur"}},
    }),
    NachName());

// ---- Export ----

TEST_F(StatistikTest, TheExportWritesBothFilesIntoTheChosenFolder) {
    oeffnen();
    // Cancelled: nothing written, nothing said.
    klicken("cmdExport");
    EXPECT_TRUE(u.meldungen.texte.isEmpty());

    const QString ordner = u.ordner() + QStringLiteral("/Export");
    // The folder must exist before it can be chosen.
    QDir().mkpath(ordner);
    u.dateiauswahl.naechsterPfad = ordner;
    klicken("cmdExport");
    EXPECT_EQ(u.dateiauswahl.letzterTitel, exportOrdnerTitel());
    const QString messungen = ordner + QStringLiteral("/Anna_Messungen.csv");
    const QString einzelzeiten = ordner + QStringLiteral("/Anna_Einzelzeiten.csv");
    // One success message names both files, each prefixed with the person's identifier.
    EXPECT_EQ(u.meldungen.texte, QStringList{exportGelungenText(messungen, einzelzeiten)});
    QFile datei(messungen);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    // The runs file must match exactly the CSV built from the same results. The single-times file
    // is only named, not read.
    EXPECT_EQ(datei.readAll(), messungenAlsCsv(z().ergebnisse));
}

}  // namespace
