#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QtMath>

#include "bildschirme/chart/frmVerlaufsuebersicht.h"
#include "core/Datenablage.h"
#include "logik/drucken/Druckerwahl.h"
#include "tests/chart/Verlaufsfixture.h"
#include "werkzeug/Bildschirmwerkzeug.h"

namespace {

// What a screen reader calls a control: its accessible name, and the labels it is labelled by
// (under Linux a combo box's name is its value, and its label is found through that relation).
QStringList vorgeleseneNamen(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a)
        return {};
    QStringList namen{a->text(QAccessible::Name).simplified()};
    for (const auto& [beschriftung, art] : a->relations(QAccessible::Label))
        namen << beschriftung->text(QAccessible::Name).simplified();
    return namen;
}

class VerlaufTest : public VerlaufFixture {
protected:
    template <typename T>
    T* kind(const char* name) {
        T* w = fenster->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void klicken(const char* name) {
        QTest::mouseClick(kind<QAbstractButton>(name), Qt::LeftButton);
    }
    // Moves the mouse to a point given in twips.
    void mausNach(frmVerlaufsübersicht& f, double x, double y) {
        QTest::mouseMove(&f, QPoint(qRound(x / 15), qRound(y / 15)));
    }
    void waehlen(const char* box, int index) {
        auto* b = kind<QComboBox>(box);
        b->setCurrentIndex(index);
        emit b->activated(index);
    }
};

TEST_F(VerlaufTest, OpeningShowsTheChartOfTheStoredRuns) {
    frmVerlaufsübersicht& f = oeffnen();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("  Verlaufsgrafik"));
    EXPECT_EQ(kind<QLabel>("lblÜberschrift")->text(),
              QStringLiteral("Ergebnisverlauf über 4 Trainingseinheiten\n(Mediane der "
                             "Reaktionszeiten in msec)"));
    EXPECT_EQ(kind<QLabel>("lblName")->text(), QStringLiteral("Name:\nAnna"));
    const Verlaufsgrafik& g = f.grafik();
    ASSERT_EQ(g.laeufe.size(), 4u);
    // Largest median 360: the automatic range 100 to 500 ms, stored in the settings.
    EXPECT_EQ(g.SkalaUnten, 100);
    EXPECT_EQ(g.SkalaOben, 500);
    EXPECT_EQ(z().optionen.GrafikMin, 4);
    EXPECT_EQ(z().optionen.GrafikMax, 20);
    EXPECT_FALSE(kind<QCheckBox>("checkDefiniert")->isChecked());
    EXPECT_FALSE(kind<QComboBox>("cboMin")->isEnabled());
    EXPECT_EQ(kind<QComboBox>("cboMax")->count(), 21);
    EXPECT_TRUE(kind<QCheckBox>("checkStandardabweichung")->isChecked());
    EXPECT_TRUE(kind<QRadioButton>("optNummer")->isChecked());
    EXPECT_EQ(kind<QComboBox>("Combo1")->currentText(), QStringLiteral("Praxis"));
    // The chart is one painted widget: no child per element.
    EXPECT_LT(f.findChildren<QWidget*>().size(), 30);
    // Every switch lies inside its frame (on this small screen the first caption breaks again).
    const QWidget* rahmen = kind<QWidget>("frameAnzeigeoptionen");
    for (const char* name : {"checkStandardabweichung", "optDatum", "optNummer", "checkDefiniert"})
        EXPECT_LE(kind<QWidget>(name)->geometry().right(), rahmen->width()) << name;
    EXPECT_TRUE(kind<QCheckBox>("checkStandardabweichung")->text().startsWith("Mittelwert +"));
}

TEST_F(VerlaufTest, TheReadOutFollowsTheMouse) {
    frmVerlaufsübersicht& f = oeffnen();
    const Verlaufsgrafik& g = f.grafik();
    const double mitteY = (g.Y1 + g.achseY) / 2;
    const double schritt = g.XAchsenLaenge / 5.0;
    struct Fall {
        double x, y;
        int lauf;
    };
    const Fall faelle[] = {
        {g.X1 + schritt / 2, mitteY, 0},           // between the y axis and tick 1
        {g.laeufe[1].x + 15, mitteY, 2},           // just right of tick 2
        {g.laeufe[2].x - 30, mitteY, 2},           // just before tick 3
        {g.laeufe[3].x + schritt / 2, mitteY, 4},  // right of the last tick
        {g.laeufe[1].x + 15, g.Y1 - 100, 0},       // above the y axis
        {g.laeufe[1].x + 15, g.achseY + 100, 0},   // below the x axis
        {g.X2 + 100, mitteY, 0},                   // right of the x axis
    };
    for (const Fall& fall : faelle) {
        mausNach(f, fall.x, fall.y);
        EXPECT_EQ(f.ablesung(), fall.lauf) << fall.x << ", " << fall.y;
    }
}

// A read-out repaints only where its box and ring leave and arrive. What the window shows after
// a jump from the first run to the last and out of the plot equals a painting of the whole
// window: no box or ring is left behind, nothing between them is spoilt.
TEST_F(VerlaufTest, TheReadOutLeavesNothingBehind) {
    frmVerlaufsübersicht& f = oeffnen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const Verlaufsgrafik& g = f.grafik();
    const double mitteY = (g.Y1 + g.achseY) / 2;
    const QImage ohne = gezeigt(f);
    const Schritt schritte[] = {
        {g.laeufe[0].x + 15, mitteY, 1},
        {g.laeufe[3].x + 15, mitteY + 600, 4},
        {g.laeufe[3].x + 15, g.achseY + 300, 0},
    };
    for (const Schritt& s : schritte) {
        mausNach(f, s.x, s.y);
        ASSERT_EQ(f.ablesung(), s.lauf);
        const QImage bild = gezeigt(f);
        EXPECT_EQ(bild, f.grab().toImage().convertToFormat(QImage::Format_RGB32)) << s.lauf;
        if (s.lauf != 0) {
            EXPECT_NE(bild, ohne);
        }
    }
    EXPECT_EQ(gezeigt(f), ohne);
}

TEST_F(VerlaufTest, SwitchesAndLabelModesChangeNoRange) {
    frmVerlaufsübersicht& f = oeffnen();
    const int unten = f.grafik().SkalaUnten;
    klicken("checkStandardabweichung");
    EXPECT_EQ(z().optionen.ZeigeMittelwertSD, 0);
    klicken("optDatum");
    // Runs 1 and 2 share a day: only the first of them is labelled.
    std::vector<bool> datum;
    for (const Laufpunkt& l : f.grafik().laeufe) {
        datum.push_back(l.datumSichtbar);
        EXPECT_FALSE(l.nummerSichtbar);
    }
    EXPECT_EQ(datum, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(f.grafik().SkalaUnten, unten);
    EXPECT_EQ(z().optionen.GrafikBenutzerdefiniert, 0);
}

// The label mode and the mean switch lay their elements over the chart as it is painted; only a
// range drawing paints the chart anew.
TEST_F(VerlaufTest, LabelsAndMeansAreLaidOverTheChartWithoutRepaintingIt) {
    frmVerlaufsübersicht& f = oeffnen();
    // The chart, without the side panel (its switches show focus and state).
    const auto grafikBild = [&f] {
        return f.grab().toImage().copy(0, 0, f.width() * 84 / 100, f.height());
    };
    const QImage vorher = grafikBild();
    const int gemalt = f.grafikGemalt();
    ASSERT_GT(gemalt, 0);
    // The median line runs between the markers: a third of the way from run 1 to run 2.
    const QLineF strecke = f.grafik().medianverlauf.at(0);
    const QPointF drittel = strecke.pointAt(1.0 / 3) / 15;
    const QColor linie = vorher.pixelColor(drittel.toPoint());
    EXPECT_TRUE(linie.red() > 150 && linie.green() < 100 && linie.blue() < 100)
        << linie.name().toStdString();

    klicken("optDatum");
    const QImage datum = grafikBild();
    EXPECT_NE(datum, vorher);
    klicken("checkStandardabweichung");
    EXPECT_NE(grafikBild(), datum);
    klicken("optNummer");
    klicken("checkStandardabweichung");
    EXPECT_EQ(grafikBild(), vorher);  // pixel for pixel as before
    EXPECT_EQ(f.grafikGemalt(), gemalt);

    klicken("checkDefiniert");  // a range drawing
    grafikBild();
    EXPECT_EQ(f.grafikGemalt(), gemalt + 1);
}

// The run numbers are painted all at once; they look as each one laid out and painted on its own:
// centred on its run, below the x axis.
TEST_F(VerlaufTest, RunNumbersLookAsEachPaintedOnItsOwn) {
    // Twelve runs: numbers of two digits too ("11" is a pair the font may kern).
    laeufeEintragen(z().ergebnisse, 12, [](int k) {
        const auto median = static_cast<int16_t>(300 + 7 * k);
        return Testlauf{.datum = 45274.0 + k,
                        .median = median,
                        .mittelwert = median + 10.0,
                        .standardabweichung = 20,
                        .zeiten = {median}};
    });
    ASSERT_TRUE(ErgebnisseSpeichern(z()));
    frmVerlaufsübersicht& f = oeffnen();
    const Verlaufsgrafik& g = f.grafik();
    const QFont arial = schrift(QStringLiteral("Arial"), 8.25);
    const QFontMetricsF m(arial);
    const double oben = g.laeufe.front().beschriftungOben / 15;
    const QRect streifen(0, static_cast<int>(oben), qRound(g.X2 / 15), qCeil(m.height()));
    QImage erwartet(f.size(), QImage::Format_RGB32);
    erwartet.fill(z().Hintergrundfarbe);
    {
        QPainter p(&erwartet);
        p.setFont(arial);
        p.setPen(f.palette().color(QPalette::WindowText));
        for (const Laufpunkt& l : g.laeufe)
            p.drawText(QPointF(l.x / 15 - m.horizontalAdvance(l.nummerText) / 2, oben + m.ascent()),
                       l.nummerText);
    }
    const QImage bild = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The glyphs are placed by the font's kerned advances where the text layout places them by
    // its shaping: the two may differ by a small fraction of a pixel, which changes an edge pixel
    // of a kerned pair ("11") by a level or so of 255. A number out of place by even a tenth of
    // its width changes whole strokes.
    int groessteAbweichung = 0;
    for (int x = streifen.left(); x <= streifen.right(); ++x)
        for (int y = streifen.top(); y <= streifen.bottom(); ++y) {
            const QRgb a = bild.pixel(x, y);
            const QRgb b = erwartet.pixel(x, y);
            groessteAbweichung =
                std::max({groessteAbweichung, std::abs(qRed(a) - qRed(b)),
                          std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(groessteAbweichung, 3);
    // Dark pixels of the numbers are there at all.
    int dunkel = 0;
    for (int x = streifen.left(); x <= streifen.right(); ++x)
        for (int y = streifen.top(); y <= streifen.bottom(); ++y)
            dunkel += bild.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    EXPECT_GT(dunkel, 20);
}

// Means and deviations above the plot (a user range below them) stand in front of the heading;
// the heading stands in front of the medians there.
TEST_F(VerlaufTest, MeansAboveThePlotStandInFrontOfTheHeading) {
    z().optionen.GrafikBenutzerdefiniert = 1;
    z().optionen.GrafikMin = 4;  // 100 to 200 ms
    z().optionen.GrafikMax = 8;
    ASSERT_TRUE(OptionenSpeichern(z()));
    const QRect kopf = oeffnen().findChild<QLabel*>(QStringLiteral("lblÜberschrift"))->geometry();
    const Verlaufsgrafik g = fenster->grafik();
    delete fenster.data();
    // The value that lies at the middle of the heading's height.
    const double mitteY = kopf.center().y() * 15.0;
    const double wert =
        g.SkalaUnten + (g.achseY - mitteY) * (g.SkalaOben - g.SkalaUnten) / g.YAchsenLaenge;
    Ergebnisse& e = z().ergebnisse;
    e.Mittelwert[2] = wert;
    e.Median[3] = static_cast<int16_t>(std::lround(wert));
    e.Mittelwert[3] = 150;
    ASSERT_TRUE(ErgebnisseSpeichern(z()));

    frmVerlaufsübersicht& f = oeffnen();
    ASSERT_EQ(f.grafik().SkalaOben, 200);
    const QImage bild = f.grab().toImage();
    const QPoint mittelwert(qRound(f.grafik().laeufe[1].x / 15), kopf.center().y());
    const QPoint median(qRound(f.grafik().laeufe[2].x / 15), kopf.center().y());
    ASSERT_TRUE(kopf.contains(mittelwert) && kopf.contains(median));
    ASSERT_LT(f.grafik().laeufe[2].median.y() / 15, kopf.bottom());
    EXPECT_EQ(bild.pixelColor(mittelwert), QColor(0, 0, 255));
    // In the heading: its text, and nothing of the median line and marker behind it.
    EXPECT_TRUE(kind<QLabel>("lblÜberschrift")->isVisible());
    int schwarz = 0, rot = 0;
    for (int x = kopf.left(); x <= kopf.right(); ++x)
        for (int y = kopf.top(); y <= kopf.bottom(); ++y) {
            const QColor c = bild.pixelColor(x, y);
            schwarz += c.lightness() < 60 ? 1 : 0;
            rot += c.red() > 120 && c.green() < 90 ? 1 : 0;
        }
    EXPECT_GT(schwarz, 200);
    EXPECT_EQ(rot, 0);
}

TEST_F(VerlaufTest, TheUserRangeWithItsChecks) {
    frmVerlaufsübersicht& f = oeffnen();
    klicken("checkDefiniert");
    EXPECT_EQ(z().optionen.GrafikBenutzerdefiniert, 1);
    EXPECT_TRUE(kind<QComboBox>("cboMin")->isEnabled());
    EXPECT_EQ(f.grafik().SkalaUnten, 100);  // ticking alone keeps the range

    waehlen("cboMin", 0);  // 0 ms
    EXPECT_EQ(f.grafik().SkalaUnten, 0);
    EXPECT_EQ(z().optionen.GrafikMin, 0);
    waehlen("cboMax", 0);  // equal to Min: refused
    EXPECT_EQ(u.meldungen.texte,
              QStringList{QStringLiteral("Bitte wählen Sie einen Wert, der größer ist als Min!")});
    EXPECT_EQ(kind<QComboBox>("cboMax")->currentIndex(), 20);
    waehlen("cboMin", 20);  // 500 ms, not below Max
    EXPECT_EQ(u.meldungen.texte.value(1),
              QStringLiteral("Bitte wählen Sie einen Wert, der kleiner ist als Max!"));
    EXPECT_EQ(kind<QComboBox>("cboMin")->currentIndex(), 0);
    EXPECT_EQ(z().optionen.GrafikMin, 0);

    // Unticking returns to the automatic range; the chosen one is lost.
    klicken("checkDefiniert");
    EXPECT_EQ(f.grafik().SkalaUnten, 100);
    EXPECT_EQ(z().optionen.GrafikMin, 4);
}

class AStoredRangeThatNoLongerFits
    : public VerlaufTest,
      public ::testing::WithParamInterface<std::pair<int16_t, int16_t>> {};

TEST_P(AStoredRangeThatNoLongerFits, FallsBackToTheAutomaticOne) {
    const auto [min, max] = GetParam();
    z().optionen.GrafikBenutzerdefiniert = 1;
    z().optionen.GrafikMin = min;
    z().optionen.GrafikMax = max;
    ASSERT_TRUE(OptionenSpeichern(z()));
    frmVerlaufsübersicht& f = oeffnen();
    EXPECT_FALSE(kind<QCheckBox>("checkDefiniert")->isChecked());
    EXPECT_EQ(z().optionen.GrafikBenutzerdefiniert, 0);
    EXPECT_EQ(z().optionen.GrafikMin, 4);
    EXPECT_EQ(z().optionen.GrafikMax, 20);
    EXPECT_EQ(f.grafik().SkalaOben, 500);
}

INSTANTIATE_TEST_SUITE_P(, AStoredRangeThatNoLongerFits,
                         ::testing::Values(std::pair<int16_t, int16_t>{12, 8},
                                           std::pair<int16_t, int16_t>{4, 40},
                                           std::pair<int16_t, int16_t>{-2, 10}),
                         [](const ::testing::TestParamInfo<std::pair<int16_t, int16_t>>& fall) {
                             const auto zahl = [](int16_t z) {
                                 return (z < 0 ? "minus" : "") + std::to_string(std::abs(int{z}));
                             };
                             return zahl(fall.param.first) + "_bis_" + zahl(fall.param.second);
                         });

TEST_F(VerlaufTest, BackStoresTheSwitchesEndGoesToTheFarewell) {
    oeffnen();
    klicken("checkDefiniert");
    waehlen("cboMin", 8);
    klicken("cmdVonGrafikZuHauptmenü");
    EXPECT_EQ(u.navigator.ziele, std::vector<Ziel>{Ziel::Hauptmenue});
    z().optionen = Optionen{};
    ASSERT_TRUE(OptionenLaden(z()));
    EXPECT_EQ(z().optionen.GrafikBenutzerdefiniert, 1);
    EXPECT_EQ(z().optionen.GrafikMin, 8);

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    oeffnen();
    EXPECT_EQ(fenster->grafik().SkalaUnten, 200);
    klicken("cmdClose");
    EXPECT_EQ(u.navigator.ziele.back(), Ziel::Abschied);
}

// The printout: the print layout for a second, the window captured and printed, a second more,
// then the screen layout as it was; nothing goes through the clipboard.
TEST_F(VerlaufTest, PrintingCapturesThePrintLayout) {
    frmVerlaufsübersicht& f = oeffnen();
    klicken("optDatum");
    QApplication::clipboard()->setText(QStringLiteral("Notiz der Therapeutin"));
    kind<QComboBox>("Combo1")->setEditText(QStringLiteral("Flur"));
    klicken("cmdDrucken");
    EXPECT_TRUE(f.imDruckModus());
    EXPECT_EQ(f.windowTitle(), druckTitel());
    EXPECT_FALSE(kind<QWidget>("frameAnzeigeoptionen")->isVisible());
    EXPECT_GT(f.grafik().X2, 0.9 * 15360);  // the longer axis
    EXPECT_TRUE(u.drucker.auftraege.empty());

    ASSERT_TRUE(u.warten.naechsteAusfuehren());  // first second
    ASSERT_EQ(u.drucker.auftraege.size(), 1u);
    const FakeDrucker::Auftrag& a = u.drucker.auftraege[0];
    EXPECT_EQ(a.drucker, QStringLiteral("Flur"));
    EXPECT_EQ(a.titel, druckTitel().trimmed());
    EXPECT_EQ(a.bild.size(), f.size() * f.devicePixelRatio());
    // White where the side panel stands on screen: the print layout was captured.
    EXPECT_EQ(a.bild.pixelColor(a.bild.width() - 60, a.bild.height() / 2), QColor(Qt::white));
    EXPECT_TRUE(f.imDruckModus());

    ASSERT_TRUE(u.warten.naechsteAusfuehren());  // second second
    EXPECT_FALSE(f.imDruckModus());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("  Verlaufsgrafik"));
    EXPECT_TRUE(kind<QWidget>("frameAnzeigeoptionen")->isVisible());
    EXPECT_TRUE(kind<QRadioButton>("optDatum")->isChecked());
    EXPECT_LT(f.grafik().X2, 0.85 * 15360);
    EXPECT_EQ(z().Hintergrundfarbe, farbe3DHell());
    EXPECT_TRUE(u.meldungen.texte.isEmpty());
    EXPECT_EQ(u.warten.arten,
              (std::vector<Warten::Art>{Warten::Art::Blockierend, Warten::Art::Blockierend}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Notiz der Therapeutin"));
}

// Screen readers name the printer box and the range boxes, not only by their value.
TEST_F(VerlaufTest, ThePrinterAndRangeBoxesHaveAccessibleNames) {
    oeffnen();
    const std::pair<const char*, QString> faelle[] = {
        {"Combo1", QStringLiteral("Drucker")},
        {"cboMin", QStringLiteral("Min:")},
        {"cboMax", QStringLiteral("Max:")},
    };
    for (const auto& [name, erwartet] : faelle) {
        const QStringList namen = vorgeleseneNamen(kind<QWidget>(name));
        EXPECT_TRUE(namen.contains(erwartet)) << name << ": " << namen.join(u'|').toStdString();
    }
}

TEST_F(VerlaufTest, PrintingWithoutPrinterOrIntoAPdfFile) {
    // No printer installed: the choice is missing, then nothing could be printed.
    u.drucker.installiert.clear();
    u.drucker.aktuell.clear();
    u.drucker.gelingt = false;
    frmVerlaufsübersicht& f = oeffnen();
    klicken("cmdDrucken");
    u.warten.alleAusfuehren();
    // The message names the chart, not the statistics.
    EXPECT_EQ(u.meldungen.texte,
              (QStringList{keinDruckerGewaehltText(),
                           QStringLiteral("Es wurde nichts gedruckt: Auf diesem Computer ist kein "
                                          "Drucker eingerichtet.\n\nSie können die "
                                          "Verlaufsgrafik stattdessen über „PDF-Datei …“ als "
                                          "Datei speichern.")}));
    EXPECT_EQ(u.meldungen.titel.value(0), QStringLiteral("Error"));
    EXPECT_FALSE(f.imDruckModus());

    // The PDF entry: a file name asked for, the printer unchanged.
    u.drucker.gelingt = true;
    u.meldungen = FakeMeldungen{};
    auto* box = kind<QComboBox>("Combo1");
    box->setCurrentIndex(box->count() - 1);
    u.dateiauswahl.naechsterPfad = u.ordner() + QStringLiteral("/Anna_Verlauf.pdf");
    klicken("cmdDrucken");
    u.warten.alleAusfuehren();
    EXPECT_TRUE(u.dateiauswahl.letzterVorschlag.endsWith(QStringLiteral("/Anna_Verlauf.pdf")));
    ASSERT_EQ(u.drucker.auftraege.size(), 2u);
    EXPECT_EQ(u.drucker.auftraege[1].pdfDatei, u.dateiauswahl.naechsterPfad);
    EXPECT_TRUE(u.meldungen.texte.isEmpty());
}

}  // namespace
