// Opening the settings screen: what a person sees, what is stored, the reset button.
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include "tests/settings/OptionenTestbasis.h"

namespace {

struct Anzeige {
    const char* box;
    const char* text;
};

// Checks every box against its default text and checks that four option buttons are chosen. The
// first-open test, the unreadable-file test and both reset tests share it, so a changed default
// needs changing only in this table.
void zeigtStandardwerte(const OptionenTest& t) {
    const Anzeige erwartet[] = {
        {"txtAnzahlX", "7"},      {"txtAnzahlY", "4"},      {"txtAnzahlSeiten", "1"},
        {"txtPausenMax", "3000"}, {"txtPausenMin", "1500"}, {"txtPauseZwischenZeilen", "2000"},
        {"txtStartwert", "350"},  {"txtTol", "110"},        {"txtErfolgBeginn", "50"},
        {"txtErfolgEnde", "95"},  {"txtSoll", "350"},
    };
    // The box name is streamed into the failure message, so a mismatch names the box that
    // differed.
    for (const Anzeige& a : erwartet)
        EXPECT_EQ(t.text(a.box), QString::fromLatin1(a.text)) << a.box;
    EXPECT_TRUE(t.gewaehlt("optAdaptiv1"));
    EXPECT_TRUE(t.gewaehlt("optAus"));
    EXPECT_TRUE(t.gewaehlt("optProzentFeedbackAn"));
    EXPECT_TRUE(t.gewaehlt("optLaufrichtungNachRechts"));
}

}  // namespace

// A person with no stored settings opens the screen. They should see the defaults, get no message,
// see the window title and their name under the label, and have the focus on "Weiter". The file
// should then hold the default record in exactly OptionenDateiGroesse bytes.
TEST_F(OptionenTest, NeuePersonSiehtDieStandardwerteUndDieDateiHaeltSie) {
    oeffnen();

    zeigtStandardwerte(*this);
    EXPECT_TRUE(meldungen().isEmpty()) << meldungen().join('\n').toStdString();
    EXPECT_EQ(bildschirm->windowTitle(), QStringLiteral("  Ihre Optionen"));
    EXPECT_EQ(element<QLabel>("lblName")->text(), QStringLiteral("Name: \nAnna"));
    EXPECT_EQ(fokus(), element("cmdVonOptionenZuTraining"));

    // The expected record comes from the same reset routine applied to the state's standard
    // values, so the test does not list each field by hand.
    Optionen erwartet;
    OptionenZuruecksetzen(erwartet, u.zustand->standard);
    EXPECT_EQ(o(), erwartet);
    // ASSERT stops the test on a wrong size, so the byte comparison below never runs against a
    // file of another length.
    ASSERT_EQ(datei().size(), OptionenDateiGroesse);
    EXPECT_EQ(datei(), optionenKodieren(erwartet));
    // No picture has been chosen yet, so the path is the standard one and the aspect ratio is 1.0.
    EXPECT_EQ(u.zustand->Bildpfad, u.zustand->StandardBildpfad);
    EXPECT_FLOAT_EQ(u.zustand->Bildverhaeltnis, 1.0f);
}

// Opens the screen twice over the same stored values. Both openings must show identical texts, and
// both must replace the stored 999 cell size with the recomputed 1396.
TEST_F(OptionenTest, ZweimalGeoeffnetZeigtDasselbeUndRechnetDieZelleNeu) {
    gespeichert([](Optionen& o) {
        o.AnzahlX = 10;
        o.AnzahlY = 5;  // the stored rows stay, although 10 per row would derive 6
        o.AnzahlSeiten = 2;
        o.PauseMax = 4000;
        o.Toleranz = 120;
        // 999 matches neither derived size, so seeing 1396 afterwards proves the opening
        // recomputed the cell instead of keeping the stored value.
        o.ZellenBreite = 999;
        o.ZellenHoehe = 999;
    });
    QStringList erstesMal;
    for (int mal = 0; mal < 2; ++mal) {
        oeffnen();
        QStringList texte;
        for (const char* name : {"txtAnzahlX", "txtAnzahlY", "txtAnzahlSeiten", "txtPausenMax",
                                 "txtTol", "txtStartwert"})
            texte << text(name);
        EXPECT_EQ(texte.join(' '), QStringLiteral("10 5 2 4000 120 350"));
        if (mal == 0)
            erstesMal = texte;
        EXPECT_EQ(texte, erstesMal);
        // min(Int(15360 / 11), Int(11520 x 0.9 / 6)) = min(1396, 1728)
        EXPECT_EQ(o().ZellenBreite, 1396);
        // The height equals the width: the recomputed cell is square.
        EXPECT_EQ(o().ZellenHoehe, 1396);
    }
    EXPECT_TRUE(meldungen().isEmpty());
}

// Stored values 5, 7 and 9 match no option button. Each falls back to a fixed choice:
// Tastenkontrolle 0 ("Aus"), ProzentFeedback 0 ("Aus") and Laufrichtung 2 (to the left). The
// screen and the record agree on each.
TEST_F(OptionenTest, GespeicherteWerteAusserhalbDerOptionenWerdenNormalisiert) {
    gespeichert([](Optionen& o) {
        o.Tastenkontrolle = 5;
        o.ProzentFeedback = 7;
        o.Laufrichtung = 9;
    });
    oeffnen();
    EXPECT_TRUE(gewaehlt("optAus"));
    EXPECT_EQ(o().Tastenkontrolle, 0);
    EXPECT_TRUE(gewaehlt("optProzentFeedbackAus"));
    EXPECT_EQ(o().ProzentFeedback, 0);
    EXPECT_TRUE(gewaehlt("optLaufrichtungNachLinks"));
    EXPECT_EQ(o().Laufrichtung, 2);
}

// Each stored value outside its bounds yields one message, in the order listed. The box and the
// record then fall back to the defaults 4 and 2000.
TEST_F(OptionenTest, GespeicherteWerteAusserhalbDerGrenzenMeldenSichBeimOeffnen) {
    gespeichert([](Optionen& o) {
        o.AnzahlY = 25;
        o.PauseZwischenZeilen = 20000;
    });
    oeffnen();
    EXPECT_EQ(meldungen(),
              QStringList({Text::zahl1bis20,
                           QStringLiteral("Der Wert für die Pausendauer zwischen den Zeilen darf "
                                          "10000 nicht überschreiten (= 10 Sekunden).")}));
    EXPECT_EQ(text("txtAnzahlY"), QStringLiteral("4"));
    EXPECT_EQ(o().AnzahlY, 4);
    EXPECT_EQ(text("txtPauseZwischenZeilen"), QStringLiteral("2000"));
    EXPECT_EQ(o().PauseZwischenZeilen, 2000);
    // The opening sequence ends with the focus on "&Weiter".
    EXPECT_EQ(fokus(), element("cmdVonOptionenZuTraining"));
}

// A folder sits where the settings file belongs, so reading fails. The message must say "nicht
// gelesen" and the screen must still show the defaults. The last check shows the folder was left
// in place, not replaced by a new file.
TEST_F(OptionenTest, UnlesbareEinstellungenWerdenGemeldetUndNichtUeberschrieben) {
    // A folder where the settings file belongs cannot be read as one.
    QDir(u.ordner()).mkpath(QStringLiteral("Daten/Anna_Opt.dat"));
    oeffnen();
    ASSERT_FALSE(meldungen().isEmpty());
    EXPECT_TRUE(meldungen().first().contains(QStringLiteral("nicht gelesen")));
    zeigtStandardwerte(*this);
    EXPECT_TRUE(QFileInfo(u.ordner() + "/Daten/Anna_Opt.dat").isDir());
}

// Resetting after a picture was chosen returns the boxes, picture path and ratio to their
// defaults, and the preview still shows a picture. Tastenkontrolle, ProzentFeedback and
// Laufrichtung go back to 0, 1 and 1 and the mode to adaptiv. ZeigeAuslassungen and GrafikMax keep
// their stored 1 and 12, and the file is unchanged.
TEST_F(OptionenTest, ZuruecksetzenStelltDasBildZurueckUndSpeichertNichts) {
    gespeichert([](Optionen& o) {
        o.AnzahlSeiten = 3;
        o.Toleranz = 130;
        o.Tastenkontrolle = 1;
        o.ProzentFeedback = 0;
        o.Laufrichtung = 2;
        o.ZeigeAuslassungen = 1;
        o.GrafikMax = 12;
    });
    // The next file dialog returns Orang.bmp, so the click on cmdBildAuswählen chooses it, giving
    // a ratio of 0.9.
    u.dateiauswahl.naechsterPfad = u.zustand->bilddatei(QStringLiteral("Orang.bmp"));
    oeffnen();
    klicken("cmdBildAuswählen");
    ASSERT_FLOAT_EQ(u.zustand->Bildverhaeltnis, 0.9f);
    // Taken after the picture is chosen, so the final comparison shows that the reset click itself
    // writes nothing.
    const QByteArray vorher = datei();

    klicken("cmdStandardeinstellung");

    zeigtStandardwerte(*this);
    EXPECT_EQ(u.zustand->Bildpfad, u.zustand->StandardBildpfad);
    EXPECT_FLOAT_EQ(u.zustand->Bildverhaeltnis, 1.0f);
    EXPECT_FALSE(element<QLabel>("imgBildauswahl")->pixmap().isNull());
    EXPECT_EQ(o().Tastenkontrolle, 0);
    EXPECT_EQ(o().ProzentFeedback, 1);
    EXPECT_EQ(o().Laufrichtung, 1);
    EXPECT_EQ(o().SollzeitModus, ModusAdaptiv);
    EXPECT_EQ(o().ZeigeAuslassungen, 1);
    EXPECT_EQ(o().GrafikMax, 12);
    EXPECT_EQ(datei(), vorher);
}

class OptionenTest16zu9 : public OptionenTest {
protected:
    // Passes 28800 and 16200 as the screen's width and height, the values the derivations below
    // divide and multiply by.
    OptionenTest16zu9() : OptionenTest(28800, 16200) {}
};

TEST_F(OptionenTest16zu9, ZuruecksetzenLeitetDieReihenAusDemBildschirmAb) {
    oeffnen();
    // Typing into the box derives the rows at once, before any button is pressed.
    eingeben("txtAnzahlX", QStringLiteral("10"));
    ASSERT_EQ(text("txtAnzahlY"), QStringLiteral("5"));  // Int(16200 x 0.9 / 28800 x 10)

    klicken("cmdStandardeinstellung");
    // 7 per row derives Int(16200 x 0.9 / 28800 x 7) = 3 rows on the open screen.
    EXPECT_EQ(text("txtAnzahlX"), QStringLiteral("7"));
    EXPECT_EQ(text("txtAnzahlY"), QStringLiteral("3"));
    // The record follows the box: the derived 3 is stored in the state, not only shown.
    EXPECT_EQ(o().AnzahlY, 3);

    // When the box already shows 7, nothing derives: the default 4 rows come back.
    klicken("cmdStandardeinstellung");
    EXPECT_EQ(text("txtAnzahlY"), QStringLiteral("4"));
    EXPECT_EQ(o().AnzahlY, 4);
    EXPECT_TRUE(meldungen().isEmpty());
}
