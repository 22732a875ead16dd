// The three target-time modes: what each shows, and how adaptiv + depends on stored runs.
#include "tests/settings/OptionenTestbasis.h"

namespace {

// Expected when the proposed target time is clicked in adaptiv +.
const QString nurAnzeige = QStringLiteral(
    "Wenn Sie selbst eine bestimmte Sollzeit einzustellen möchten, wählen Sie "
    "bitte den Modus mit fixer Sollzeit!");

// Per element: shown (or enabled, for labels) in fix, adaptiv, adaptiv +.
const struct {
    // Names the widget; each row is checked under its own trace.
    const char* element;
    const char* maske;  // nullptr for labels, which are disabled instead of hidden
    // The flag for the clicked mode is chosen at 600.
    bool fix, adaptiv, adaptivPlus;
} tabelle[] = {
    {"txtSoll", "txtSollMask", true, false, false},
    {"lblStartwert", nullptr, false, true, false},
    {"txtStartwert", "txtStartwertMask", false, true, false},
    {"lblErfolgsentwicklung", nullptr, false, true, false},
    {"lblErfolgBeginn", nullptr, false, true, false},
    {"lblErfolgEnde", nullptr, false, true, false},
    {"txtErfolgBeginn", "txtErfolgBeginnMask", false, true, false},
    {"txtErfolgEnde", "txtErfolgEndeMask", false, true, false},
    {"txtAdaptiv2", "txtAdaptiv2Mask", false, false, true},
    {"txtTol", nullptr, true, true, true},
    {"lblTol", nullptr, true, true, true},
};

struct Modus {
    const char* option;
    int16_t modus;
};

class JederModusZeigtSeineFelderUndVerdecktDieAnderen
    : public OptionenTest,
      public ::testing::WithParamInterface<Modus> {};

TEST_P(JederModusZeigtSeineFelderUndVerdecktDieAnderen, Optionen) {
    const Modus& m = GetParam();
    // A stored run lets optAdaptiv2 be selected without falling back.
    laeufe(1, 300);
    oeffnen();
    klicken(m.option);
    EXPECT_EQ(o().SollzeitModus, m.modus);
    for (const auto& zeile : tabelle) {
        SCOPED_TRACE(zeile.element);
        // Any mode other than fix and adaptiv takes the adaptivPlus flag.
        const bool an = m.modus == ModusFix       ? zeile.fix
                        : m.modus == ModusAdaptiv ? zeile.adaptiv
                                                  : zeile.adaptivPlus;
        QWidget* w = element(zeile.element);
        // A masked box and its mask take turns. The mask is shown when the box is hidden, is
        // disabled, lies exactly over the box and shows "***".
        if (zeile.maske) {
            EXPECT_EQ(w->isVisible(), an);
            QWidget* maske = element(zeile.maske);
            EXPECT_EQ(maske->isVisible(), !an);
            EXPECT_FALSE(maske->isEnabled());
            EXPECT_EQ(maske->geometry(), w->geometry());
            EXPECT_EQ(element<QLineEdit>(zeile.maske)->text(), QStringLiteral("***"));
        } else {
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->isEnabled(), an);
        }
    }
    EXPECT_TRUE(meldungen().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, JederModusZeigtSeineFelderUndVerdecktDieAnderen,
                         ::testing::Values(Modus{"optFix", ModusFix},
                                           Modus{"optAdaptiv1", ModusAdaptiv},
                                           Modus{"optAdaptiv2", ModusAdaptivPlus}),
                         [](const ::testing::TestParamInfo<Modus>& fall) {
                             return std::string(fall.param.option);
                         });

TEST_F(OptionenTest, GespeichertesAdaptivPlusOhneLaufFaelltAufAdaptivZurueck) {
    // Opening with no stored run refuses the stored adaptiv +. It falls back to adaptiv, shows the
    // start value, and moves focus to the training button.
    gespeichert([](Optionen& o) { o.SollzeitModus = ModusAdaptivPlus; });
    oeffnen();
    EXPECT_EQ(meldungen(), QStringList{Text::adaptivPlusOhneLauf});
    EXPECT_TRUE(gewaehlt("optAdaptiv1"));
    EXPECT_EQ(o().SollzeitModus, ModusAdaptiv);
    EXPECT_TRUE(element("txtStartwert")->isVisible());
    EXPECT_EQ(fokus(), element("cmdVonOptionenZuTraining"));
}

TEST_F(OptionenTest, GespeichertesAdaptivMitLaeufenOeffnetAlsAdaptivPlus) {
    // Three stored runs make the dialog open in adaptiv +. Setting entry 2 to 999 leaves the shown
    // proposal at 287.
    laeufe(3, 287);
    u.zustand->ergebnisse.NaechsteSollzeit[2] = 999;  // an earlier run's proposal is not used
    oeffnen();
    EXPECT_TRUE(meldungen().isEmpty());
    EXPECT_TRUE(gewaehlt("optAdaptiv2"));
    EXPECT_EQ(o().SollzeitModus, ModusAdaptivPlus);
    EXPECT_TRUE(element("txtAdaptiv2")->isVisible());
    EXPECT_EQ(text("txtAdaptiv2"), QStringLiteral("287"));
}

TEST_F(OptionenTest, AdaptivPlusOhneLaufWirdBeimWaehlenAbgelehnt) {
    oeffnen();
    // Focus starts in txtTol so the test can show it moving to the training button after the
    // refusal.
    box("txtTol")->setFocus();
    klicken("optAdaptiv2");
    EXPECT_EQ(meldungen(), QStringList{Text::adaptivPlusOhneLauf});
    EXPECT_TRUE(gewaehlt("optAdaptiv1"));
    EXPECT_EQ(o().SollzeitModus, ModusAdaptiv);
    EXPECT_FALSE(element("txtAdaptiv2")->isVisible());
    EXPECT_EQ(fokus(), element("cmdVonOptionenZuTraining"));
}

TEST_F(OptionenTest, EinKlickInDieVorgeschlageneSollzeitAendertNichts) {
    laeufe(2, 287);
    gespeichert([](Optionen& o) {
        o.Startwert = 500;
        o.Sollzeit = 300;
    });
    oeffnen();
    // The whole record is kept and compared by equality afterwards, so no field may change from
    // the click.
    const Optionen vorher = o();
    const QString startwert = text("txtStartwert");
    QTest::mouseClick(box("txtAdaptiv2"), Qt::LeftButton);
    ereignisse();
    EXPECT_EQ(meldungen(), QStringList{nurAnzeige});
    EXPECT_EQ(o(), vorher);
    EXPECT_TRUE(gewaehlt("optAdaptiv2"));
    EXPECT_EQ(text("txtAdaptiv2"), QStringLiteral("287"));
    EXPECT_EQ(text("txtStartwert"), startwert);
    EXPECT_EQ(fokus(), element("cmdVonOptionenZuTraining"));
    // The box only displays: typing reaches it neither.
    QTest::keyClicks(box("txtAdaptiv2"), QStringLiteral("5"));
    EXPECT_EQ(text("txtAdaptiv2"), QStringLiteral("287"));
}

TEST_F(OptionenTest, FixMitSollzeitNullZeigtUndSpeichert350) {
    oeffnen();
    // Set in the record after opening, so only the switch to fix can correct it.
    o().Sollzeit = 0;  // as only a damaged file holds it
    klicken("optFix");
    // The switch writes 350 to the target time and the start value, and puts focus on txtSoll with
    // its text selected.
    EXPECT_EQ(o().Sollzeit, 350);
    EXPECT_EQ(text("txtSoll"), QStringLiteral("350"));
    EXPECT_EQ(text("txtStartwert"), QStringLiteral("350"));
    EXPECT_EQ(fokus(), box("txtSoll"));
    EXPECT_EQ(box("txtSoll")->selectedText(), QStringLiteral("350"));
    klicken("cmdVonOptionenZuTraining");
    // Navigating to training writes the file, which then holds 350 and the fixed mode.
    EXPECT_EQ(dateiInhalt().Sollzeit, 350);
    EXPECT_EQ(dateiInhalt().SollzeitModus, ModusFix);
}

TEST_F(OptionenTest, AdaptivSetztDenStartwertAuf350) {
    gespeichert([](Optionen& o) { o.Startwert = 500; });
    oeffnen();
    EXPECT_EQ(text("txtStartwert"), QStringLiteral("500"));
    klicken("optFix");
    // Choosing adaptiv overwrites the stored start value 500 with 350 in the box and the record.
    klicken("optAdaptiv1");
    EXPECT_EQ(text("txtStartwert"), QStringLiteral("350"));
    EXPECT_EQ(o().Startwert, 350.0f);
}

TEST_F(OptionenTest, EineImModusFixAngenommeneToleranzBleibtBeimModuswechsel) {
    gespeichert([](Optionen& o) { o.SollzeitModus = ModusFix; });
    oeffnen();
    // 300 is above the adaptive limit of 160 but is accepted in fix with only the hint.
    eingeben("txtTol", QStringLiteral("300"));
    ASSERT_EQ(meldungen().size(), 1);  // the hint
    // The mode switch keeps the accepted 300 and gives no message.
    klicken("optAdaptiv1");
    EXPECT_EQ(text("txtTol"), QStringLiteral("300"));
    EXPECT_EQ(o().Toleranz, 300);
    EXPECT_EQ(meldungen().size(), 1);
    // Typing in the box again applies the limit of the adaptive modes.
    tippen("txtTol", QStringLiteral("290"));
    EXPECT_EQ(meldungen().size(), 2);
    EXPECT_EQ(o().Toleranz, 110);
}

}  // namespace
