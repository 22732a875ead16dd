/*
 * Tests EreignisWarten with a real steady clock and the running Qt event loop. Callbacks must run
 * in deadline order and never before their deadline. A blocking wait discards the input that
 * arrives during it, while a pumping wait delivers it. A cancelled wait, or one tied to a QObject
 * that has since been deleted, never runs and does not keep input blocked, and a callback may arm
 * the next wait. Tastenzaehler and tastePosten provide input that can be counted, and laufenBis
 * keeps the loop running until a callback sets a flag.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "adapter/EreignisWarten.h"

namespace {

// Counts the key presses it receives.
class Tastenzaehler : public QWidget {
public:
    int tasten = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++tasten; }
};

void tastePosten(QWidget* w) {
    // The event is posted, not sent, so it reaches the widget only when the event loop runs, which
    // here is during the wait.
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
}

// Runs the event loop until `fertig` is set (or a generous safety limit passes).
void laufenBis(const bool& fertig) {
    QElapsedTimer sicherheit;
    sicherheit.start();
    // WaitForMoreEvents with a 50 ms limit lets the loop sleep instead of spinning, and the flag
    // and the 10 s limit are still checked regularly.
    while (!fertig && sicherheit.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

class EreignisWartenTest : public ::testing::Test {
protected:
    SteadyUhr uhr;
    EreignisWarten warten{uhr};
};

TEST_F(EreignisWartenTest, RunsEachCallbackNotBeforeItsDeadlineAndInDeadlineOrder) {
    std::vector<int> reihenfolge;
    std::vector<double> verspaetung;
    bool fertig = false;
    const double start = uhr.Millisekunden();
    // The waits are armed out of order, due 60, 20 and 40 ms after start. They must run as 1, 2,
    // 3, each with a delay of at least zero.
    for (int i : {3, 1, 2}) {
        const double frist = start + 20.0 * i;
        warten.bis(frist, Warten::Art::Pumpend, nullptr, [&, i, frist] {
            reihenfolge.push_back(i);
            verspaetung.push_back(uhr.Millisekunden() - frist);
            if (reihenfolge.size() == 3)
                fertig = true;
        });
    }
    laufenBis(fertig);
    EXPECT_EQ(reihenfolge, (std::vector<int>{1, 2, 3}));
    for (double v : verspaetung)
        EXPECT_GE(v, 0.0);
}

struct Wartefall {
    Warten::Art art;
    int erwarteteTasten;
};

class InputDuringAWait : public EreignisWartenTest,
                         public ::testing::WithParamInterface<Wartefall> {};

// A blocking wait discards input, a pumping wait delivers it.
TEST_P(InputDuringAWait, IsDiscardedWhenBlockingAndDeliveredWhenPumping) {
    const Wartefall& fall = GetParam();
    Tastenzaehler ziel;
    bool fertig = false;
    // The key is posted after the 60 ms wait is armed, so it arrives while that wait is running.
    // The extra processEvents delivers whatever is still queued before the count is checked.
    warten.bis(uhr.Millisekunden() + 60, fall.art, nullptr, [&] { fertig = true; });
    tastePosten(&ziel);
    laufenBis(fertig);
    QCoreApplication::processEvents();
    EXPECT_EQ(ziel.tasten, fall.erwarteteTasten);
    // After the wait, input reaches its target again.
    tastePosten(&ziel);
    QCoreApplication::processEvents();
    EXPECT_EQ(ziel.tasten, fall.erwarteteTasten + 1);
}

INSTANTIATE_TEST_SUITE_P(
    , InputDuringAWait,
    ::testing::Values(Wartefall{Warten::Art::Blockierend, 0}, Wartefall{Warten::Art::Pumpend, 1}),
    [](const ::testing::TestParamInfo<Wartefall>& fall) {
        return std::string(fall.param.art == Warten::Art::Blockierend ? "Blocking" : "Pumping");
    });

TEST_F(EreignisWartenTest, CancelledWaitsAndWaitsOfDestroyedScreensNeverRun) {
    bool abgebrochenLief = false;
    bool verwaistLief = false;
    bool fertig = false;
    const double start = uhr.Millisekunden();
    // k is cancelled, and the owner of the blocking wait is deleted before either wait is due. The
    // wait at start + 40 only ends the loop.
    const auto k =
        warten.bis(start + 10, Warten::Art::Pumpend, nullptr, [&] { abgebrochenLief = true; });
    auto* bildschirm = new QObject;
    warten.bis(start + 10, Warten::Art::Blockierend, bildschirm, [&] { verwaistLief = true; });
    warten.bis(start + 40, Warten::Art::Pumpend, nullptr, [&] { fertig = true; });
    warten.abbrechen(k);
    delete bildschirm;
    // The orphaned blocking wait must not keep input blocked.
    Tastenzaehler ziel;
    tastePosten(&ziel);
    laufenBis(fertig);
    QCoreApplication::processEvents();
    EXPECT_FALSE(abgebrochenLief);
    EXPECT_FALSE(verwaistLief);
    EXPECT_EQ(ziel.tasten, 1);
}

TEST_F(EreignisWartenTest, CallbackMayArmTheNextWait) {
    int laeufe = 0;
    bool fertig = false;
    // weiter is captured by reference, so each run can arm the same callback again. The third run
    // stops the chain.
    std::function<void()> weiter = [&] {
        if (++laeufe == 3) {
            fertig = true;
            return;
        }
        warten.bis(uhr.Millisekunden() + 5, Warten::Art::Pumpend, nullptr, weiter);
    };
    warten.bis(uhr.Millisekunden() + 5, Warten::Art::Pumpend, nullptr, weiter);
    laufenBis(fertig);
    EXPECT_EQ(laeufe, 3);
}

}  // namespace
