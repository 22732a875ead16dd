// The rules of the number boxes: typing, changing and leaving.
#include <QClipboard>
#include <QGuiApplication>

#include "tests/settings/OptionenTestbasis.h"

namespace {

// Only the opening words of the tolerance hint are compared, so the tests check it with startsWith
// rather than against the whole text.
const QString hinweisAnfang = QStringLiteral("Hinweis: Wenn Sie beabsichtigen");
// Expected in both adaptive modes when a tolerance above 160 is typed; the box and the record then
// go back to 110.
const QString toleranzAdaptiv = QStringLiteral(
    "Im adaptiven Modus darf der Wert für die unterste Schranke akzeptierter "
    "Reaktionszeiten 160 msec nicht überschreiten.");
// The start-of-exercise box has 99 as its upper bound, while the end box at 16 allows up to 100;
// the table at 330 uses each message with its own box.
const QString erfolg99 = QStringLiteral(
    "Prozentangaben für Erfolgswahrscheinlichkeiten bitte innerhalb der Grenzen 10 bis 99.");
const QString erfolg100 = QStringLiteral(
    "Prozentangaben für Erfolgswahrscheinlichkeiten bitte innerhalb der Grenzen 10 bis 100.");
// The same limit message appears for 10001 and for the ten-digit input in the table at 428, so an
// oversized line pause never gets Text::zuGross.
const QString zeilenpause10000 = QStringLiteral(
    "Der Wert für die Pausendauer zwischen den Zeilen darf 10000 nicht überschreiten (= 10 "
    "Sekunden).");

// Passed to gespeichert so that the dialog opens in the fixed mode. Only that mode shows txtSoll
// and gives the tolerance hint and the check against the target time.
void modusFix(Optionen& o) {
    o.SollzeitModus = ModusFix;
}

// Typing filters key by key, so only the digits of "4x,5 -.0" remain ("450"). After Backspace the
// record's PauseMax already follows the box as 45.0f, before the box is left.
TEST_F(OptionenTest, NurZiffernErreichenEinFeld) {
    oeffnen();
    tippen("txtPausenMax", QStringLiteral("4x,5 -.0"));
    EXPECT_EQ(text("txtPausenMax"), QStringLiteral("450"));
    QTest::keyClick(box("txtPausenMax"), Qt::Key_Backspace);
    EXPECT_EQ(text("txtPausenMax"), QStringLiteral("45"));
    EXPECT_EQ(o().PauseMax, 45.0f);

    // Pasted text that is not all digits is not taken; digits are.
    box("txtPausenMax")->selectAll();
    // A paste that is not all digits is refused whole rather than filtered to "12". The insert of
    // "7,5" is refused as well, so the selected "45" survives both.
    QGuiApplication::clipboard()->setText(QStringLiteral("12a"));
    box("txtPausenMax")->paste();
    box("txtPausenMax")->insert(QStringLiteral("7,5"));
    EXPECT_EQ(text("txtPausenMax"), QStringLiteral("45"));
    // "2500" replaces the selection and reaches the record at once. It is above PauseMin 1500 and
    // below the 60000 limit, so no message appears.
    QGuiApplication::clipboard()->setText(QStringLiteral("2500"));
    box("txtPausenMax")->selectAll();
    box("txtPausenMax")->paste();
    EXPECT_EQ(text("txtPausenMax"), QStringLiteral("2500"));
    EXPECT_EQ(o().PauseMax, 2500.0f);
    EXPECT_TRUE(meldungen().isEmpty());
}

// Focus by Tab and focus by mouse click both select the whole text, here the defaults 1500 and
// 110.
TEST_F(OptionenTest, DerFokusMarkiertDenGanzenText) {
    oeffnen();
    box("txtPausenMin")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(box("txtPausenMin")->selectedText(), QStringLiteral("1500"));
    QTest::mouseClick(box("txtTol"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(box("txtTol")->selectedText(), QStringLiteral("110"));
}

// One row of the table: the digits typed into txtAnzahlX, the row count expected to be derived
// into txtAnzahlY, and the cell size expected in both ZellenBreite and ZellenHoehe.
struct AnzahlProReihe {
    const char* getippt;
    const char* reihen;
    int16_t zelle;
};

class DieReihenFolgenDerAnzahlProReiheBeimTippen
    : public OptionenTest,
      public ::testing::WithParamInterface<AnzahlProReihe> {};

TEST_P(DieReihenFolgenDerAnzahlProReiheBeimTippen, Optionen) {
    const AnzahlProReihe& fall = GetParam();
    oeffnen();

    // Rows and cell size are checked right after typing, without leaving the box. Only then does
    // focus move to txtAnzahlY, and ereignisse lets the leave check run.
    tippen("txtAnzahlX", QString::fromLatin1(fall.getippt));
    EXPECT_EQ(text("txtAnzahlY"), QString::fromLatin1(fall.reihen));
    EXPECT_EQ(o().ZellenBreite, fall.zelle);
    EXPECT_EQ(o().ZellenHoehe, fall.zelle);
    box("txtAnzahlY")->setFocus();  // leaving with the product within 900
    ereignisse();

    EXPECT_TRUE(meldungen().isEmpty());
}

// Worked case for 12 per row: Int(10368 / 15360 x 12) = Int(8.1) = 8 rows. The cell is
// min(Int(15360 / 13) = 1181, Int(10368 / 9) = 1152) = 1152. For 30: 20 rows, and min(495, 493) =
// 493.
INSTANTIATE_TEST_SUITE_P(
    , DieReihenFolgenDerAnzahlProReiheBeimTippen,
    ::testing::ValuesIn(std::vector<AnzahlProReihe>{
        // Int(11520 x 0.9 / 15360 x n); cell min(Int(15360 / (n + 1)), Int(10368 / (rows + 1)))
        {"1", "1", 5184},
        {"3", "1", 3840},
        {"4", "2", 3072},
        {"12", "8", 1152},
        {"30", "20", 493},
    }),
    [](const ::testing::TestParamInfo<AnzahlProReihe>& fall) {
        // The typed text holds only digits, so the names come out as e.g. "12_pro_Reihe".
        return std::string(fall.param.getippt) + "_pro_Reihe";
    });

// "3" is accepted and derives 1 row. The appended "5" makes 35, which is over 30 and is refused
// while typing. Both count boxes and the record go back to 7 and 4, and the width becomes
// min(Int(15360 / 8), Int(10368 / 5)) = min(1920, 2073) = 1920.
TEST_F(OptionenTest, FuenfunddreissigProReiheWirdSofortAbgelehnt) {
    oeffnen();
    tippen("txtAnzahlX", QStringLiteral("3"));
    EXPECT_EQ(text("txtAnzahlY"), QStringLiteral("1"));
    EXPECT_EQ(o().AnzahlY, 1);
    QTest::keyClicks(box("txtAnzahlX"), QStringLiteral("5"));
    EXPECT_EQ(meldungen(), QStringList{Text::zahl1bis30});
    EXPECT_EQ(text("txtAnzahlX"), QStringLiteral("7"));
    EXPECT_EQ(text("txtAnzahlY"), QStringLiteral("4"));
    EXPECT_EQ(o().AnzahlX, 7);
    EXPECT_EQ(o().AnzahlY, 4);
    EXPECT_EQ(o().ZellenBreite, 1920);
}

// The count box to type into, the message expected for a zero, and the default text the box
// returns to.
struct NullImZaehlfeld {
    const char* box;
    QString meldung;
    const char* standard;
};

class NullInEinemZaehlfeldWirdSofortAbgelehnt
    : public OptionenTest,
      public ::testing::WithParamInterface<NullImZaehlfeld> {};

// A zero is refused while typing, not only on leaving. After pending events run, all three counts
// still hold their defaults 7, 4 and 1, so the zero never reaches the record.
TEST_P(NullInEinemZaehlfeldWirdSofortAbgelehnt, Optionen) {
    const NullImZaehlfeld& fall = GetParam();
    oeffnen();
    tippen(fall.box, QStringLiteral("0"));
    EXPECT_EQ(meldungen(), QStringList{fall.meldung});
    EXPECT_EQ(text(fall.box), QString::fromLatin1(fall.standard));
    ereignisse();

    EXPECT_EQ(o().AnzahlX, 7);
    EXPECT_EQ(o().AnzahlY, 4);
    EXPECT_EQ(o().AnzahlSeiten, 1);
}

INSTANTIATE_TEST_SUITE_P(, NullInEinemZaehlfeldWirdSofortAbgelehnt,
                         ::testing::ValuesIn(std::vector<NullImZaehlfeld>{
                             {"txtAnzahlX", Text::zahl1bis30, "7"},
                             {"txtAnzahlY", Text::zahl1bis20, "4"},
                             {"txtAnzahlSeiten", Text::zahl, "1"},
                         }),
                         NachBox());

// Passes 19200 and 15360 to the base; the row formula in the next test uses them in place of 15360
// and 11520.
class OptionenTest5zu4 : public OptionenTest {
public:
    OptionenTest5zu4() : OptionenTest(19200, 15360) {}
};

TEST_F(OptionenTest5zu4, AbgeleiteteReihenUeberZwanzigWerdenAbgelehnt) {
    oeffnen();
    // 30 is inside 1 to 30 itself, but it derives 21 rows, over 20. So the message is zahl1bis20;
    // the per-row box keeps 30, while the rows box and the record keep 4.
    tippen("txtAnzahlX", QStringLiteral("30"));  // Int(15360 x 0.9 / 19200 x 30) = 21
    EXPECT_EQ(meldungen(), QStringList{Text::zahl1bis20});
    EXPECT_EQ(text("txtAnzahlX"), QStringLiteral("30"));
    EXPECT_EQ(text("txtAnzahlY"), QStringLiteral("4"));
    EXPECT_EQ(o().AnzahlY, 4);
}

// The expected texts of per row, rows and pages after the rejection, joined by single spaces.
struct MehrAls900Reize {
    const char* box;
    const char* danach;  // per row, rows, pages
};

class MehrAls900ReizeWerdenBeimVerlassenJedesZaehlfeldsAbgelehnt
    : public OptionenTest,
      public ::testing::WithParamInterface<MehrAls900Reize> {};

TEST_P(MehrAls900ReizeWerdenBeimVerlassenJedesZaehlfeldsAbgelehnt, Optionen) {
    const MehrAls900Reize& fall = GetParam();
    // The stored 30 x 20 x 2 = 1200 exceeds 900 before anything is typed.
    gespeichert([](Optionen& o) {
        o.AnzahlX = 30;
        o.AnzahlY = 20;
        o.AnzahlSeiten = 2;
    });

    oeffnen();
    // Drops whatever opening produced, so that only the message from leaving is counted.
    meldungen().clear();
    box(fall.box)->setFocus();
    // Only the box being left is reset to its default, giving 7 x 4 x 2 = 56, 30 x 4 x 2 = 240 or
    // 30 x 20 x 1 = 600. Focus stays in that box.
    verlassen(fall.box);
    EXPECT_EQ(meldungen(), QStringList{Text::hoechstens900});
    EXPECT_EQ(
        QStringList({text("txtAnzahlX"), text("txtAnzahlY"), text("txtAnzahlSeiten")}).join(' '),
        QString::fromLatin1(fall.danach));
    // The record is compared with the same string, so boxes and record must agree after the reset.
    EXPECT_EQ(QString("%1 %2 %3").arg(o().AnzahlX).arg(o().AnzahlY).arg(o().AnzahlSeiten),
              QString::fromLatin1(fall.danach));
    EXPECT_EQ(fokus(), box(fall.box));
}

INSTANTIATE_TEST_SUITE_P(, MehrAls900ReizeWerdenBeimVerlassenJedesZaehlfeldsAbgelehnt,
                         ::testing::ValuesIn(std::vector<MehrAls900Reize>{
                             // 7 per row derive 4 rows again
                             {"txtAnzahlX", "7 4 2"},
                             {"txtAnzahlY", "30 4 2"},
                             {"txtAnzahlSeiten", "30 20 1"},
                         }),
                         NachBox());

TEST_F(OptionenTest, ZuVieleSeitenHaltenDenFokusBisDieReiheKurzGenugIst) {
    // Resetting the per-row box to its default 7 does not help here, since 7 x 4 x 200 is still
    // over 900. Each leave therefore gives one more message and keeps the focus.
    gespeichert([](Optionen& o) { o.AnzahlSeiten = 200; });  // 7 x 4 x 200 = 5600
    oeffnen();
    box("txtAnzahlX")->setFocus();
    for (int versuch = 1; versuch <= 2; ++versuch) {
        verlassen("txtAnzahlX");
        EXPECT_EQ(meldungen().size(), versuch);
        EXPECT_EQ(meldungen().last(), Text::hoechstens900);
        EXPECT_EQ(fokus(), box("txtAnzahlX"));
    }
    // With 1 per row the derived rows give 1 x 1 x 200 = 200. This passes without a third message
    // and lets focus leave.
    eingeben("txtAnzahlX", QStringLiteral("1"));  // 1 x 1 x 200
    EXPECT_EQ(meldungen().size(), 2);
    EXPECT_NE(fokus(), box("txtAnzahlX"));
}

TEST_F(OptionenTest, DerToleranzhinweisKommtImModusFixNurEinmal) {
    gespeichert(modusFix);
    oeffnen();
    // "20" gives no message yet; the appended "0" makes 200 and brings the hint, and the record
    // already holds 200.
    tippen("txtTol", QStringLiteral("20"));
    EXPECT_TRUE(meldungen().isEmpty());
    QTest::keyClicks(box("txtTol"), QStringLiteral("0"));
    ASSERT_EQ(meldungen().size(), 1);
    EXPECT_TRUE(meldungen().first().startsWith(hinweisAnfang));
    EXPECT_EQ(o().Toleranz, 200);

    ereignisse();
    box("txtTol")->selectAll();
    // Changing the value again within the same opening gives no second hint. Leaving is accepted
    // because 300 is below the target time 350.
    QTest::keyClicks(box("txtTol"), QStringLiteral("300"));
    EXPECT_EQ(meldungen().size(), 1);
    EXPECT_EQ(o().Toleranz, 300);
    verlassen("txtTol");  // 300 < Sollzeit 350
    EXPECT_EQ(meldungen().size(), 1);
    EXPECT_EQ(text("txtTol"), QStringLiteral("300"));

    // A new opening shows the hint again.
    oeffnen();
    // Opening again resets the once-per-opening state, so the next tolerance typed brings a second
    // hint.
    tippen("txtTol", QStringLiteral("200"));
    EXPECT_EQ(meldungen().size(), 2);
    EXPECT_TRUE(meldungen().last().startsWith(hinweisAnfang));
}

TEST_F(OptionenTest, ToleranzNichtUnterDerSollzeitWirdImModusFixAbgelehnt) {
    gespeichert([](Optionen& o) {
        o.SollzeitModus = ModusFix;
        o.Sollzeit = 200;
    });
    oeffnen();
    // With a target time of 200, a tolerance of 300 first gets the hint and then, on leaving, the
    // rejection. Box and record go back to the default 110, and focus stays in txtTol.
    eingeben("txtTol", QStringLiteral("300"));
    ASSERT_EQ(meldungen().size(), 2);
    EXPECT_TRUE(meldungen()[0].startsWith(hinweisAnfang));
    EXPECT_EQ(meldungen()[1],
              QStringLiteral("Der Wert für die unterste Schranke akzeptierter Reaktionszeiten "
                             "(Toleranzwert) muss kleiner sein als der Sollwert."));
    EXPECT_EQ(text("txtTol"), QStringLiteral("110"));
    EXPECT_EQ(o().Toleranz, 110);
    EXPECT_EQ(fokus(), box("txtTol"));
}

class InDenAdaptivenModiSindHoechstens160Erlaubt : public OptionenTest,
                                                   public ::testing::WithParamInterface<int16_t> {};

TEST_P(InDenAdaptivenModiSindHoechstens160Erlaubt, Toleranz) {
    const int16_t modus = GetParam();
    // A stored run is needed so that adaptiv + can be the open mode at all.
    laeufe(1, 300);
    gespeichert([modus](Optionen& o) { o.SollzeitModus = modus; });
    oeffnen();
    if (modus == ModusAdaptiv)
        klicken("optAdaptiv1");  // a stored run opens adaptiv +
    ASSERT_EQ(o().SollzeitModus, modus);
    // Only messages from the tolerance box are counted from here on.
    meldungen().clear();

    // 161 is refused while typing and resets box and record to 110.
    tippen("txtTol", QStringLiteral("161"));
    EXPECT_EQ(meldungen(), QStringList{toleranzAdaptiv});
    EXPECT_EQ(text("txtTol"), QStringLiteral("110"));
    EXPECT_EQ(o().Toleranz, 110);

    ereignisse();
    box("txtTol")->selectAll();
    // 160 is the largest value allowed, so leaving adds no message and the record takes 160.
    QTest::keyClicks(box("txtTol"), QStringLiteral("160"));
    verlassen("txtTol");
    EXPECT_EQ(meldungen().size(), 1);
    EXPECT_EQ(o().Toleranz, 160);
}

INSTANTIATE_TEST_SUITE_P(, InDenAdaptivenModiSindHoechstens160Erlaubt,
                         ::testing::Values(int16_t{ModusAdaptiv}, int16_t{ModusAdaptivPlus}),
                         [](const ::testing::TestParamInfo<int16_t>& fall) {
                             // Any value other than ModusAdaptiv is named "AdaptivPlus"; only the
                             // two values at 277 occur.
                             return std::string(fall.param == ModusAdaptiv ? "Adaptiv"
                                                                           : "AdaptivPlus");
                         });

TEST_F(OptionenTest, SollzeitGleichDerToleranzWirdBeimVerlassenAbgelehnt) {
    gespeichert(modusFix);
    oeffnen();
    // Each key typed into the target time is copied into the hidden start-value box and into the
    // record's Startwert.
    tippen("txtSoll", QStringLiteral("420"));
    // The hidden start value follows the target time key by key.
    EXPECT_EQ(text("txtStartwert"), QStringLiteral("420"));
    EXPECT_EQ(o().Startwert, 420.0f);
    box("txtSoll")->selectAll();
    // 110 equals the default tolerance. Typing gives no message yet, because the check runs on
    // leaving and refuses equality too.
    QTest::keyClicks(box("txtSoll"), QStringLiteral("110"));
    EXPECT_TRUE(meldungen().isEmpty());
    verlassen("txtSoll");
    EXPECT_EQ(meldungen(),
              QStringList{QStringLiteral("Der Sollwert darf die unterste Schranke akzeptierter "
                                         "Reaktionszeiten (Toleranzwert) nicht unterschreiten.")});
    // The target time and the start value that follows it both return to 350, and focus stays in
    // txtSoll.
    EXPECT_EQ(text("txtSoll"), QStringLiteral("350"));
    EXPECT_EQ(text("txtStartwert"), QStringLiteral("350"));
    EXPECT_EQ(o().Sollzeit, 350);
    EXPECT_EQ(fokus(), box("txtSoll"));
}

// One case: the box, the text typed, the message count after typing (sofort) and after leaving
// (danach), the text the box ends with, and the message expected last when danach is above zero.
struct Erfolgswahrscheinlichkeit {
    const char* box;
    const char* getippt;
    int sofort;  // messages while typing
    int danach;  // messages after leaving
    const char* text;
    QString meldung;
};

class ErfolgswahrscheinlichkeitenHabenIhreGrenzen
    : public OptionenTest,
      public ::testing::WithParamInterface<Erfolgswahrscheinlichkeit> {};

TEST_P(ErfolgswahrscheinlichkeitenHabenIhreGrenzen, Optionen) {
    const Erfolgswahrscheinlichkeit& fall = GetParam();
    oeffnen();
    meldungen().clear();
    tippen(fall.box, QString::fromLatin1(fall.getippt));
    EXPECT_EQ(meldungen().size(), fall.sofort);
    verlassen(fall.box);
    // A value already refused while typing adds no second message on leaving, as the 100 and 101
    // rows show with 1 and 1.
    EXPECT_EQ(meldungen().size(), fall.danach);
    if (fall.danach > 0) {
        EXPECT_EQ(meldungen().last(), fall.meldung);
    }
    EXPECT_EQ(text(fall.box), QString::fromLatin1(fall.text));
}

// For the start box, 100 is refused while typing, while 9 is refused only on leaving, and both go
// back to 50. For the end box, 100 and 10 are the accepted bounds and 101 goes back to 95.
INSTANTIATE_TEST_SUITE_P(, ErfolgswahrscheinlichkeitenHabenIhreGrenzen,
                         ::testing::ValuesIn(std::vector<Erfolgswahrscheinlichkeit>{
                             {"txtErfolgBeginn", "100", 1, 1, "50", erfolg99},
                             {"txtErfolgBeginn", "9", 0, 1, "50", erfolg99},
                             {"txtErfolgBeginn", "99", 0, 0, "99", erfolg99},
                             {"txtErfolgEnde", "100", 0, 0, "100", erfolg100},
                             {"txtErfolgEnde", "101", 1, 1, "95", erfolg100},
                             {"txtErfolgEnde", "10", 0, 0, "10", erfolg100},
                         }),
                         [](const ::testing::TestParamInfo<Erfolgswahrscheinlichkeit>& fall) {
                             // The name combines the box and the typed digits.
                             return fallname(std::string(fall.param.box) + " " +
                                             fall.param.getippt);
                         });

// The pause box, the value entered into it, and the opening words of the message expected.
struct Pausenverhaeltnis {
    const char* box;
    const char* getippt;
    const char* meldungsanfang;
};

class EinFehlerImPausenverhaeltnisSetztBeideGrenzenZurueck
    : public OptionenTest,
      public ::testing::WithParamInterface<Pausenverhaeltnis> {};

TEST_P(EinFehlerImPausenverhaeltnisSetztBeideGrenzenZurueck, Optionen) {
    const Pausenverhaeltnis& fall = GetParam();
    // Max 2500 and min 2000 are not the defaults, so the test can show that both bounds return to
    // 3000 and 1500.
    gespeichert([](Optionen& o) {
        o.PauseMax = 2500;
        o.PauseMin = 2000;
    });
    oeffnen();
    meldungen().clear();
    // Min 4000 above max 2500, or max 1000 below min 2000, gives one message. Both boxes and both
    // record fields are reset, not just the edited one, and focus stays in the edited box.
    eingeben(fall.box, QString::fromLatin1(fall.getippt));
    ASSERT_EQ(meldungen().size(), 1);
    EXPECT_TRUE(meldungen().first().startsWith(QString::fromUtf8(fall.meldungsanfang)));
    EXPECT_TRUE(meldungen().first().endsWith(QStringLiteral(
        "Bitte ändern Sie entsprechend den Wert für die minimale bzw. maximale Pausendauer.")));
    EXPECT_EQ(text("txtPausenMax"), QStringLiteral("3000"));
    EXPECT_EQ(text("txtPausenMin"), QStringLiteral("1500"));
    EXPECT_EQ(o().PauseMax, 3000.0f);
    EXPECT_EQ(o().PauseMin, 1500.0f);
    EXPECT_EQ(fokus(), box(fall.box));
}

INSTANTIATE_TEST_SUITE_P(, EinFehlerImPausenverhaeltnisSetztBeideGrenzenZurueck,
                         ::testing::ValuesIn(std::vector<Pausenverhaeltnis>{
                             {"txtPausenMin", "4000",
                              "Der Wert für die minimale Pausendauer darf den Wert für die "
                              "maximale Pausendauer nicht überschreiten."},
                             {"txtPausenMax", "1000",
                              "Der Wert für die maximale Pausendauer darf den Wert für die "
                              "minimale Pausendauer nicht unterschreiten."},
                         }),
                         NachBox());

TEST_F(OptionenTest, PauseZwischenZeilenHoechstensZehnSekunden) {
    oeffnen();
    // Exactly 10000 is accepted.
    eingeben("txtPauseZwischenZeilen", QStringLiteral("10000"));
    EXPECT_TRUE(meldungen().isEmpty());
    EXPECT_EQ(o().PauseZwischenZeilen, 10000);

    // 10001 is refused while typing and resets box and record to 2000.
    tippen("txtPauseZwischenZeilen", QStringLiteral("10001"));
    EXPECT_EQ(meldungen(), QStringList{zeilenpause10000});
    EXPECT_EQ(text("txtPauseZwischenZeilen"), QStringLiteral("2000"));
    EXPECT_EQ(o().PauseZwischenZeilen, 2000);
}

struct ZuGrosseZahl {
    const char* box;
    const char* getippt;
    QString meldung;
    const char* text;
};

class ZahlenDieNichtInsFeldPassenLaufenNieUeber
    : public OptionenTest,
      public ::testing::WithParamInterface<ZuGrosseZahl> {};

TEST_P(ZahlenDieNichtInsFeldPassenLaufenNieUeber, Optionen) {
    const ZuGrosseZahl& fall = GetParam();
    // Fixed mode makes txtSoll visible for the last-but-one case.
    gespeichert(modusFix);

    oeffnen();
    meldungen().clear();
    // Each oversized input gets a message and resets the box while typing. The checks after
    // leaving show that every watched record field still holds its default.
    tippen(fall.box, QString::fromLatin1(fall.getippt));
    ASSERT_FALSE(meldungen().isEmpty());
    EXPECT_EQ(meldungen().last(), fall.meldung);
    EXPECT_EQ(text(fall.box), QString::fromLatin1(fall.text));
    ereignisse();
    verlassen(fall.box);

    EXPECT_EQ(o().AnzahlSeiten, 1);
    EXPECT_EQ(o().PauseZwischenZeilen, 2000);
    EXPECT_EQ(o().Toleranz, 110);
    EXPECT_EQ(o().Sollzeit, 350);
    EXPECT_EQ(o().PauseMax, 3000.0f);
}

INSTANTIATE_TEST_SUITE_P(
    , ZahlenDieNichtInsFeldPassenLaufenNieUeber,
    ::testing::ValuesIn(std::vector<ZuGrosseZahl>{
        {"txtAnzahlSeiten", "99999", Text::zuGross, "1"},
        {"txtPauseZwischenZeilen", "3000000000", zeilenpause10000, "2000"},
        {"txtTol", "40000", Text::zuGross, "110"},
        {"txtSoll", "40000", Text::zuGross, "350"},
        {"txtPausenMax", "99999999999999999999999999999999999999999",
         QStringLiteral("Der Wert für die maximale Pausendauer darf 60000 nicht überschreiten (= "
                        "60 Sekunden)."),
         "3000"},
    }),
    NachBox());

struct LeeresFeld {
    const char* box;
    const char* meldung;
    const char* standard;
};

class LeereFelderWerdenBeimVerlassenAbgelehnt : public OptionenTest,
                                                public ::testing::WithParamInterface<LeeresFeld> {};

TEST_P(LeereFelderWerdenBeimVerlassenAbgelehnt, Optionen) {
    const LeeresFeld& fall = GetParam();
    // The stored Startwert 400 and ErfolgBeginn 60 differ from the defaults, so the checks at 469
    // and 472 show that an empty box is reset to the default, not to the stored value.
    gespeichert([](Optionen& o) {
        o.Startwert = 400;
        o.ErfolgBeginn = 60;
    });
    oeffnen();
    // txtSoll is shown only in the fixed mode, so that mode is chosen before emptying it.
    if (QLatin1String(fall.box) == QLatin1String("txtSoll"))
        klicken("optFix");
    meldungen().clear();
    leeren(fall.box);
    EXPECT_TRUE(meldungen().isEmpty());  // an empty text is no value yet
    // Leaving the empty box brings the box's own message, restores the default text and keeps the
    // focus.
    verlassen(fall.box);
    EXPECT_EQ(meldungen(), QStringList{QString::fromUtf8(fall.meldung)});
    EXPECT_EQ(text(fall.box), QString::fromLatin1(fall.standard));
    EXPECT_EQ(fokus(), box(fall.box));
    // The record holds the restored value too, not the stored one.
    if (QLatin1String(fall.box) == QLatin1String("txtStartwert")) {
        EXPECT_EQ(o().Startwert, 350.0f);
    }
    if (QLatin1String(fall.box) == QLatin1String("txtErfolgBeginn")) {
        EXPECT_EQ(o().ErfolgBeginn, 50);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , LeereFelderWerdenBeimVerlassenAbgelehnt,
    ::testing::ValuesIn(std::vector<LeeresFeld>{
        {"txtAnzahlX", "Bitte geben Sie eine Zahl zwischen 1 und 30 ein.", "7"},
        {"txtAnzahlY", "Bitte geben Sie eine Zahl zwischen 1 und 20 ein.", "4"},
        {"txtAnzahlSeiten", "Bitte geben Sie eine Zahl ein.", "1"},
        {"txtPausenMax",
         "Bitte geben Sie einen Wert für die maximale Pausendauer zwischen den Reizdarbietungen "
         "an.",
         "3000"},
        {"txtPausenMin",
         "Bitte geben Sie einen Wert für die minimale Pausendauer zwischen den Reizdarbietungen "
         "an.",
         "1500"},
        {"txtPauseZwischenZeilen",
         "Bitte geben Sie einen Wert für die zusätzliche Pausendauer beim Zeilenwechsel an.",
         "2000"},
        {"txtStartwert",
         "Bitte geben Sie einen Wert für die maximale Darbietungszeit des ersten Reizes an.",
         "350"},
        {"txtTol",
         "Bitte geben Sie einen Wert für die unterste Schranke akzeptierter Reaktionszeiten an!",
         "110"},
        {"txtErfolgBeginn",
         "Bitte geben Sie einen Prozentwert als Erfolgswahrscheinlichkeit zu Beginn der Übung an.",
         "50"},
        {"txtErfolgEnde",
         "Bitte geben Sie einen Prozentwert als Erfolgswahrscheinlichkeit gegen Ende der Übung an.",
         "95"},
        {"txtSoll", "Bitte geben Sie einen Sollwert an.", "350"},
    }),
    NachBox());

TEST_F(OptionenTest, EinKnopfDessenDruckEinePruefungScheiternLiessWirktNicht) {
    oeffnen();
    // The empty box fails its leave check when the button is clicked. The click brings one
    // message, no navigation and the restored 3000, and the button is not left pressed down.
    leeren("txtPausenMax");
    klicken("cmdVonOptionenZuTraining");
    EXPECT_EQ(meldungen().size(), 1);
    ASSERT_TRUE(u.navigator.ziele.empty());
    EXPECT_EQ(text("txtPausenMax"), QStringLiteral("3000"));
    EXPECT_EQ(fokus(), box("txtPausenMax"));
    EXPECT_FALSE(element<QAbstractButton>("cmdVonOptionenZuTraining")->isDown());

    // The box now holds a valid value, so a second click reaches the exercise.
    klicken("cmdVonOptionenZuTraining");
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Uebung});
}

TEST_F(OptionenTest, EinStartwertGleichDerSollzeitWirdNichtGegenDieToleranzGeprueft) {
    // The tolerance 150 is above the target time 120.
    gespeichert([](Optionen& o) {
        o.Toleranz = 150;
        o.Sollzeit = 120;
        o.Startwert = 500;
    });
    oeffnen();
    // 120 is below the tolerance but equal to the target time, and that case skips the tolerance
    // check.
    eingeben("txtStartwert", QStringLiteral("120"));
    EXPECT_TRUE(meldungen().isEmpty());
    EXPECT_EQ(o().Startwert, 120.0f);  // the record holds what the box shows

    // 130 is neither the target time nor above 150, so it is refused and start value and record go
    // back to 350.
    eingeben("txtStartwert", QStringLiteral("130"));
    EXPECT_EQ(meldungen(),
              QStringList{QStringLiteral("Die Darbietungszeit für den ersten Reiz muss größer sein "
                                         "als die unterste Schranke akzeptierter Reaktionszeiten "
                                         "(Toleranzwert).")});
    EXPECT_EQ(text("txtStartwert"), QStringLiteral("350"));
    EXPECT_EQ(o().Startwert, 350.0f);
}

TEST_F(OptionenTest, DerStartwertImDatensatzFolgtAuchDerSollzeitGleichemText) {
    // Typing 350 passes through 3 and 35; the last digit makes it equal to the target time.
    gespeichert([](Optionen& o) { o.Startwert = 500; });
    oeffnen();
    // The stored start value 500 differs from the default target time 350. Only the last key makes
    // the text equal to it, and after closing the record holds 350.
    eingeben("txtStartwert", QStringLiteral("350"));
    EXPECT_TRUE(meldungen().isEmpty());
    klicken("cmdClose");
    EXPECT_EQ(o().Startwert, 350.0f);
}

}  // namespace
