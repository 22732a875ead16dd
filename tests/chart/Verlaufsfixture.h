#pragma once

// The chart screen of one person with four stored runs, for the screen tests and the tests on a
// real X window.

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QPointer>
#include <QScreen>

#include "bildschirme/chart/frmVerlaufsuebersicht.h"
#include "core/Datenablage.h"
#include "tests/support/Laufbau.h"
#include "tests/support/TestUmgebung.h"

// Four runs on three days, medians 300 to 360 ms, means 20 ms above, SD 40.
inline void laeufeSpeichern(ProgrammZustand& z) {
    const double tage[] = {45274, 45274, 45275, 45280};
    laeufeEintragen(z.ergebnisse, 4, [&tage](int k) {
        const auto median = static_cast<int16_t>(280 + 20 * k);
        return Testlauf{.datum = tage[k - 1],
                        .median = median,
                        .mittelwert = 300.0 + 20 * k,
                        .standardabweichung = 40,
                        .zeiten = {median}};
    });
    ASSERT_TRUE(ErgebnisseSpeichern(z));
}

class VerlaufFixture : public ::testing::Test {
protected:
    void SetUp() override {
        z().personen.Personenkennung = QStringLiteral("Anna");
        laeufeSpeichern(z());
        z().optionen.ZeigeMittelwertSD = 1;
        ASSERT_TRUE(OptionenSpeichern(z()));
        u.drucker.installiert = {QStringLiteral("Flur"), QStringLiteral("Praxis")};
        u.drucker.aktuell = QStringLiteral("Praxis");
    }
    void TearDown() override {
        delete fenster.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ProgrammZustand& z() { return *u.zustand; }
    // What the screen shows of the chart's window, once the pending events are handled.
    static QImage gezeigt(frmVerlaufsübersicht& f) {
        QCoreApplication::processEvents();
        return f.screen()->grabWindow(f.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A read-out's pointer position in twips and the run it shows (0: none).
    struct Schritt {
        double x, y;
        int lauf;
    };
    frmVerlaufsübersicht& oeffnen() {
        auto* f = new frmVerlaufsübersicht(u.dienste);
        fenster = f;
        f->oeffnen();
        return *f;
    }

    TestUmgebung u;
    QPointer<frmVerlaufsübersicht> fenster;
};
