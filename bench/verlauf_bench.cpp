// The progress chart with the most a person can have: 1000 runs, means and deviations shown.
// Measured on a real window (the xcb platform when DISPLAY is set, e.g. under Xvfb; offscreen
// otherwise):
//   repaint   a click on "Mittelwert + Standardabweichung" (off and on) and the whole chart
//             painted anew
//   range     a new lower end chosen in the range list: the chart computed and painted anew
//   read-out  a mouse movement over the plot: the run found, the box and the ring moved and
//             their region painted
//
// Usage: verlauf_bench [repetitions] [--last]
//   repetitions  of the repaint and range steps, default 20 (the read-out 50 times as often)
//   --last       keeps every core busy with a spinning child process meanwhile
// Exit code 1 when a goal is missed: median and p90 of a full repaint <= 30 ms, of a read-out
// update <= 1 ms.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "Benchhilfen.h"
#include "Bildschirmdienste.h"
#include "Last.h"
#include "chart/frmVerlaufsuebersicht.h"
#include "core/ProgrammZustand.h"
#include "platform/Bildschirmwerkzeug.h"
#include "platform/QtDienste.h"

namespace {

bool ziel(const char* name, const Kennzahlen& k, double grenze) {
    const bool ok = k.median <= grenze && k.p90 <= grenze;
    std::printf("%-9s median %7.3f ms  p90 %7.3f ms  max %7.3f ms  goal <= %.0f ms  %s\n", name,
                k.median, k.p90, k.max, grenze, ok ? "met" : "MISSED");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    int wiederholungen = 20;
    bool mitLast = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--last") == 0)
            mitLast = true;
        else
            wiederholungen = std::max(1, std::atoi(argv[i]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QApplication app(argc, argv);
    schriftersatzEinrichten();

    QTemporaryDir ordner;
    QDir(ordner.path()).mkpath(QStringLiteral("Daten"));
    auto zustand = std::make_unique<ProgrammZustand>(ordner.path());
    QtBildschirm bildschirm;
    startschrittAusfuehren(*zustand, bildschirm.breiteTwips(), bildschirm.hoeheTwips(),
                           farbe3DHell());
    zustand->personen.Personenkennung = QStringLiteral("Bench");
    vollFuellen(zustand->ergebnisse);
    zustand->optionen.ZeigeMittelwertSD = 1;

    StilleMeldungen meldungen;
    KeinDrucker drucker;
    BleibenderNavigator navigator;
    Dienste d;
    d.zustand = zustand.get();
    d.meldungen = &meldungen;
    d.bildschirm = &bildschirm;
    d.drucker = &drucker;
    d.navigator = &navigator;

    // Opened over the farewell screen: the store filled here is not read again from a file.
    auto* f = new frmVerlaufsübersicht(d, true);
    f->oeffnen();
    if (!QTest::qWaitForWindowExposed(f))
        std::fprintf(stderr, "the window was not shown\n");
    QCoreApplication::processEvents();
    std::printf("platform %s, %d runs, %d repetitions%s\n",
                qPrintable(QGuiApplication::platformName()), zustand->ergebnisse.AnzahlMessungen,
                wiederholungen, mitLast ? ", every core loaded" : ", idle");
    const std::vector<pid_t> last = mitLast ? lastStarten() : std::vector<pid_t>{};

    auto* mittelwert = f->findChild<QAbstractButton*>(QStringLiteral("checkStandardabweichung"));
    auto* definiert = f->findChild<QAbstractButton*>(QStringLiteral("checkDefiniert"));
    auto* cboMin = f->findChild<QComboBox*>(QStringLiteral("cboMin"));
    QTest::mouseClick(definiert, Qt::LeftButton);

    std::vector<double> neuMalen, bereich, ablesen;
    for (int w = 0; w < wiederholungen; ++w) {
        for (int mal = 0; mal < 2; ++mal)
            neuMalen.push_back(messen([&] {
                QTest::mouseClick(mittelwert, Qt::LeftButton);
                f->repaint();
            }));
        bereich.push_back(messen([&] {
            const int index = w % 2 == 0 ? 0 : 4;
            cboMin->setCurrentIndex(index);
            emit cboMin->activated(index);
            f->repaint();
        }));
    }
    // Across the runs, from the first tick to the end of the x axis, one pixel row in the middle.
    const Verlaufsgrafik& g = f->grafik();
    const double tpp = bildschirm.twipsProPixelX();
    const int links = static_cast<int>(g.laeufe.front().x / tpp) + 1;
    const int rechts = static_cast<int>(g.X2 / tpp) - 2;
    const int mitte = static_cast<int>((g.Y1 + g.achseY) / 2 / bildschirm.twipsProPixelY());
    // The first movement over the window only makes it know the pointer; it is not measured.
    QTest::mouseMove(f, QPoint(rechts, mitte));
    for (int i = 0; i < 100 && f->ablesung() == 0; ++i)
        QTest::qWait(1);
    int gezeigt = 0;
    for (int w = 0; w < 50 * wiederholungen; ++w) {
        const int x = links + (w * 7) % (rechts - links);
        ablesen.push_back(messen([&] {
            QTest::mouseMove(f, QPoint(x, mitte));
            QCoreApplication::processEvents();
        }));
        gezeigt += f->ablesung() > 0 ? 1 : 0;
        if (f->ablesung() == 0)
            std::printf("no read-out at x = %d px (pass %d)\n", x, w);
    }
    lastBeenden(last);

    std::printf("read-outs shown: %d of %zu\n", gezeigt, ablesen.size());
    bool erfuellt = gezeigt == static_cast<int>(ablesen.size());
    erfuellt &= ziel("repaint", auswerten(neuMalen), 30);
    erfuellt &= ziel("range", auswerten(bereich), 30);
    erfuellt &= ziel("read-out", auswerten(ablesen), 1);
    std::printf("verdict: %s\n", erfuellt ? "every goal met" : "a goal MISSED");
    delete f;
    return erfuellt ? 0 : 1;
}
