// The statistics screen with the most a person can have: 1000 runs of 1000 single times each,
// every display switch on (about 1.02 million list lines). Measured on a real window (the xcb
// platform when DISPLAY is set, e.g. under Xvfb; offscreen otherwise), each step until it is
// painted:
//   opening   building the screen, laying it out, showing it with the list and the U test
//   switch    a mouse click on "Einzelzeiten (msec)" (off and on again), list rebuilt, repainted
//   scroll    Ctrl+End in the list (to the last line), repainted
//   U test    UTestRechnen of two runs of 1000 times each
// and the growth of the resident memory over all repetitions of the three screen steps.
//
// Usage: statistik_bench [repetitions] [--last]
//   repetitions  of each screen step, default 20 (the U test runs 10 times as often)
//   --last       keeps every core busy with a spinning child process meanwhile
// Exit code 1 when a goal is missed: median and p90 of each screen step <= 100 ms, of the U test
// <= 5 ms, memory growth <= 50 MB.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QTest>
#include <algorithm>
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
#include "core/ProgrammZustand.h"
#include "platform/Bildschirmwerkzeug.h"
#include "platform/QtDienste.h"
#include "statistics/UTest.h"
#include "statistics/frmStatistik.h"

namespace {

// Resident memory of this process in MB.
double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& zeile : status.readAll().split('\n'))
        if (zeile.startsWith("VmRSS:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

bool ziel(const char* name, const Kennzahlen& k, double grenze) {
    const bool ok = k.median <= grenze && k.p90 <= grenze;
    std::printf("%-8s median %7.2f ms  p90 %7.2f ms  max %7.2f ms  goal <= %.0f ms  %s\n", name,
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

    auto zustand = std::make_unique<ProgrammZustand>(QDir::tempPath());
    QtBildschirm bildschirm;
    startschrittAusfuehren(*zustand, bildschirm.breiteTwips(), bildschirm.hoeheTwips(),
                           farbe3DHell());
    zustand->personen.Personenkennung = QStringLiteral("Bench");
    vollFuellen(zustand->ergebnisse);
    Optionen& o = zustand->optionen;
    o.ZeigeDatumUhrzeit = o.ZeigeMittelwerte = o.ZeigeStandardabweichungen =
        o.ZeigeGueltigeReaktionen = o.ZeigeAuslassungen = o.ZeigeFehlerrueckmeldungen =
            o.ZeigeEinzelzeiten = 1;

    StilleMeldungen meldungen;
    KeinDrucker drucker;
    BleibenderNavigator navigator;
    Dienste d;
    d.zustand = zustand.get();
    d.meldungen = &meldungen;
    d.bildschirm = &bildschirm;
    d.drucker = &drucker;
    d.navigator = &navigator;

    std::printf("platform %s, %d repetitions%s\n", qPrintable(QGuiApplication::platformName()),
                wiederholungen, mitLast ? ", every core loaded" : ", idle");
    const std::vector<pid_t> last = mitLast ? lastStarten() : std::vector<pid_t>{};

    // One opening first, so that fonts and the platform's first-use costs are not counted as
    // memory growth.
    {
        auto* f = new frmStatistik(d);
        f->oeffnen();
        f->repaint();
        delete f;
        QCoreApplication::processEvents();
    }
    const double speicherVorher = residentMb();
    int64_t zeilen = 0;

    std::vector<double> oeffnen, schalter, rollen;
    for (int w = 0; w < wiederholungen; ++w) {
        frmStatistik* f = nullptr;
        oeffnen.push_back(messen([&] {
            f = new frmStatistik(d);
            f->oeffnen();
            f->repaint();
        }));
        QCoreApplication::processEvents();
        auto* liste = f->findChild<QListView*>(QStringLiteral("lstEinzelstatistiken"));
        auto* einzelzeiten = f->findChild<QAbstractButton*>(QStringLiteral("checkEinzelzeiten"));
        zeilen = liste->model()->rowCount();
        for (int mal = 0; mal < 2; ++mal)
            schalter.push_back(messen([&] {
                QTest::mouseClick(einzelzeiten, Qt::LeftButton);
                f->repaint();
            }));
        liste->setFocus();
        rollen.push_back(messen([&] {
            QTest::keyClick(liste, Qt::Key_End, Qt::ControlModifier);
            liste->viewport()->repaint();
        }));
        QTest::keyClick(liste, Qt::Key_Home, Qt::ControlModifier);
        delete f;
        QCoreApplication::processEvents();
    }
    const double wachstum = residentMb() - speicherVorher;

    std::vector<double> utest;
    int64_t zWert = 0;
    for (int w = 0; w < 10 * wiederholungen; ++w)
        utest.push_back(messen([&] { zWert += UTestRechnen(zustand->ergebnisse, 1, 2).ZWert; }));
    lastBeenden(last);

    std::printf("list lines with every switch on: %lld\n", static_cast<long long>(zeilen));
    bool erfuellt = true;
    erfuellt &= ziel("opening", auswerten(oeffnen), 100);
    erfuellt &= ziel("switch", auswerten(schalter), 100);
    erfuellt &= ziel("scroll", auswerten(rollen), 100);
    erfuellt &= ziel("U test", auswerten(utest), 5);
    const bool speicherOk = wachstum <= 50;
    std::printf("memory growth over all repetitions: %.1f MB  goal <= 50 MB  %s\n", wachstum,
                speicherOk ? "met" : "MISSED");
    erfuellt &= speicherOk;
    std::printf("(z of runs 1 and 2: %lld)\nverdict: %s\n",
                static_cast<long long>(zWert / (10 * wiederholungen)),
                erfuellt ? "every goal met" : "a goal MISSED");
    return erfuellt ? 0 : 1;
}
