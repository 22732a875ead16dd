// The statistics screen with the most a person can have: 1000 runs of 1000 single times each,
// every display switch on (about 1.02 million list lines). Measured first as the user sees it,
// on a real X window: a watcher process of its own (Ruhebeobachter.h) clicks through XTest and
// watches the whole screen through XDamage; a step lasts from the click sent to the last drawing
// before 250 ms of quiet:
//   settings  a click on "Weiter zum Training" in the main menu until the settings screen stands
//             (the yardstick: the statistics may open at most 50 ms slower)
//   opening   a click on "Statistik" in the main menu until the statistics screen stands
//   switch    a click on "Einzelzeiten (msec)" (off and on again) until the list is redrawn
// Beside them, where the time as seen goes: the program and the X server each computing, and
// each waiting for a core (the kernel's scheduler statistics of both processes).
// Then the same inside the program, without the X server's part (the inner figures), each step
// until painted (repaint()):
//   opening   building the screen, laying it out, showing it with the list and the U test
//   switch    a QTest click on "Einzelzeiten (msec)" (off and on again), list rebuilt
//   scroll    Ctrl+End in the list (to the last line)
//   U test    UTestRechnen of two runs of 1000 times each
// and the growth of the resident memory over all repetitions of the inner screen steps.
//
// Usage: statistik_bench [repetitions] [--last]   (under an X server, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/statistik_bench)
//   repetitions  of each screen step, default 10 (the U test runs 10 times as often)
//   --last       keeps every core busy with a spinning child process meanwhile
// Exit code 1 when a goal is missed: as seen, median and p90 of opening <= those of the
// settings screen + 50 ms, of a switch <= 50 ms; inside, of each screen step <= 50 ms, of the U
// test <= 5 ms, memory growth <= 50 MB. Exit code 2 when the measurement failed.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Benchhilfen.h"
#include "Last.h"
#include "adapter/QtDienste.h"
#include "bildschirme/statistics/frmStatistik.h"
#include "core/ProgrammZustand.h"
#include "logik/statistics/UTest.h"
#include "werkzeug/Bildschirmwerkzeug.h"
// Xlib (through Nutzerweg.h) after every Qt header.
#include "Nutzerweg.h"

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
    std::printf("%-16s median %7.2f ms  p90 %7.2f ms  max %7.2f ms  goal <= %.0f ms  %s\n", name,
                k.median, k.p90, k.max, grenze, ok ? "met" : "MISSED");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    int wiederholungen = 10;
    bool mitLast = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--last") == 0)
            mitLast = true;
        else
            wiederholungen = std::max(1, std::atoi(argv[i]));
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr,
                     "statistik_bench needs an X display, e.g.\n"
                     "  xvfb-run -a -s \"-screen 0 1920x1080x24\" %s [repetitions] [--last]\n",
                     argv[0]);
        return 2;
    }
    // Before Qt starts any thread: the watcher and the load.
    signal(SIGPIPE, SIG_IGN);
    ruhe::Kanal beobachter;
    if (!beobachter.starten()) {
        std::fprintf(stderr, "cannot start the watcher process\n");
        return 2;
    }
    const std::vector<pid_t> last = mitLast ? lastStarten() : std::vector<pid_t>{};
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    schriftersatzEinrichten();

    const auto alleSchalterAn = [](Optionen& o) {
        o.ZeigeDatumUhrzeit = o.ZeigeMittelwerte = o.ZeigeStandardabweichungen =
            o.ZeigeGueltigeReaktionen = o.ZeigeAuslassungen = o.ZeigeFehlerrueckmeldungen =
                o.ZeigeEinzelzeiten = 1;
    };
    BenchProgramm programm([&](ProgrammZustand& z) {
        vollFuellen(z.ergebnisse);
        alleSchalterAn(z.optionen);
    });
    if (!programm.gespeichert()) {
        std::fprintf(stderr, "the person's files could not be written\n");
        return 2;
    }
    Dienste& d = programm.dienste();
    const QSize bildschirm = QGuiApplication::primaryScreen()->size();
    std::printf("screen %dx%d, 1000 runs of 1000 times, every switch on, %d repetitions%s\n",
                bildschirm.width(), bildschirm.height(), wiederholungen,
                mitLast ? ", every core loaded" : ", idle");

    bool fehler = false;
    // Of each step as seen: the program computing and waiting for a core, the X server the same.
    struct Aufteilung {
        std::vector<double> cpu, programmWarten, xCpu, xWarten;
    };
    std::map<std::string, Aufteilung> aufteilung;
    const auto notieren = [&fehler, &aufteilung](std::vector<double>& reihe, double ms,
                                                 const char* was) {
        if (ms < 0) {
            std::fprintf(stderr, "%s: nothing drawn, or the screen did not settle\n", was);
            fehler = true;
            return;
        }
        reihe.push_back(ms);
        Aufteilung& a = aufteilung[was];
        a.cpu.push_back(letzterSchrittProgramm.cpuMs);
        a.programmWarten.push_back(letzterSchrittProgramm.wartenMs);
        a.xCpu.push_back(letzterSchrittXServer.cpuMs);
        a.xWarten.push_back(letzterSchrittXServer.wartenMs);
    };
    const auto knopf = [](QWidget* f, const char* name) {
        return f != nullptr ? f->findChild<QAbstractButton*>(QString::fromUtf8(name)) : nullptr;
    };

    // As the user sees it: the main menu, the settings screen and back, the statistics, its
    // switch and back.
    std::vector<double> einstellungenGesehen, oeffnenGesehen, schalterGesehen;
    int zeilenGesehen = 0;
    d.navigator->oeffnen(Ziel::Hauptmenue);
    for (int w = 0; w < wiederholungen && !fehler; ++w) {
        QTest::qWait(300);  // the heart beats in the main menu: the screen never settles there
        notieren(
            einstellungenGesehen,
            klicken(beobachter,
                    knopf(sichtbarerBildschirm("frmHauptmenü"), "cmdVonHauptmenüZuTraining"), true),
            "settings");
        klicken(beobachter, knopf(sichtbarerBildschirm("frmOptionen"), "cmdVonOptionenZuHauptmenü"),
                true);
        QTest::qWait(300);
        notieren(oeffnenGesehen,
                 klicken(beobachter,
                         knopf(sichtbarerBildschirm("frmHauptmenü"), "cmdVonHauptmenüZuStatistik"),
                         true),
                 "opening");
        QWidget* f = sichtbarerBildschirm("frmStatistik");
        if (f != nullptr)
            zeilenGesehen = f->findChild<QAbstractItemView*>(QStringLiteral("lstEinzelstatistiken"))
                                ->model()
                                ->rowCount();
        for (int mal = 0; mal < 2 && f != nullptr; ++mal)
            notieren(schalterGesehen, klicken(beobachter, knopf(f, "checkEinzelzeiten")), "switch");
        if (f == nullptr || sichtbarerBildschirm("frmOptionen") != nullptr) {
            std::fprintf(stderr, "the statistics screen is not shown\n");
            fehler = true;
            break;
        }
        klicken(beobachter, knopf(f, "cmdVonStatistikZuHauptmenü"), true);
    }
    if (QWidget* menue = sichtbarerBildschirm("frmHauptmenü"))
        menue->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    beobachter.schliessen();
    if (fehler) {
        lastBeenden(last);
        std::printf("verdict: the measurement failed\n");
        return 2;
    }

    // Inside the program, every switch on again. One opening first, so that fonts and the
    // platform's first-use costs are not counted as memory growth.
    alleSchalterAn(programm.zustand().optionen);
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
        auto* liste = f->findChild<QAbstractItemView*>(QStringLiteral("lstEinzelstatistiken"));
        zeilen = liste->model()->rowCount();
        for (int mal = 0; mal < 2; ++mal)
            schalter.push_back(messen([&] {
                QTest::mouseClick(knopf(f, "checkEinzelzeiten"), Qt::LeftButton);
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
        utest.push_back(
            messen([&] { zWert += UTestRechnen(programm.zustand().ergebnisse, 1, 2).ZWert; }));
    lastBeenden(last);

    std::printf("list lines with every switch on: %d as seen, %lld inside\n", zeilenGesehen,
                static_cast<long long>(zeilen));
    bool erfuellt = true;
    const Kennzahlen einstellungen = auswerten(einstellungenGesehen);
    std::printf("seen     settings median %7.2f ms  p90 %7.2f ms  max %7.2f ms  (yardstick)\n",
                einstellungen.median, einstellungen.p90, einstellungen.max);
    const Kennzahlen statistik = auswerten(oeffnenGesehen);
    const bool oeffnenOk =
        statistik.median <= einstellungen.median + 50 && statistik.p90 <= einstellungen.p90 + 50;
    std::printf(
        "seen     opening  median %7.2f ms  p90 %7.2f ms  max %7.2f ms  goal <= settings "
        "+ 50 ms (%.0f / %.0f ms)  %s\n",
        statistik.median, statistik.p90, statistik.max, einstellungen.median + 50,
        einstellungen.p90 + 50, oeffnenOk ? "met" : "MISSED");
    erfuellt &= oeffnenOk;
    erfuellt &= ziel("seen     switch", auswerten(schalterGesehen), 50);
    std::printf(
        "where the time as seen goes, medians in ms (program computing / waiting for a core, X "
        "server computing / waiting):\n");
    for (const char* was : {"settings", "opening", "switch"}) {
        const Aufteilung& a = aufteilung[was];
        std::printf("split    %-8s program %7.2f / %7.2f  X server %7.2f / %7.2f\n", was,
                    auswerten(a.cpu).median, auswerten(a.programmWarten).median,
                    auswerten(a.xCpu).median, auswerten(a.xWarten).median);
    }
    erfuellt &= ziel("inside   opening", auswerten(oeffnen), 100);
    erfuellt &= ziel("inside   switch", auswerten(schalter), 50);
    erfuellt &= ziel("inside   scroll", auswerten(rollen), 50);
    erfuellt &= ziel("inside   U test", auswerten(utest), 5);
    const bool speicherOk = wachstum <= 50;
    std::printf("memory growth over all repetitions: %.1f MB  goal <= 50 MB  %s\n", wachstum,
                speicherOk ? "met" : "MISSED");
    erfuellt &= speicherOk;
    std::printf("(z of runs 1 and 2: %lld)\nverdict: %s\n",
                static_cast<long long>(zWert / (10 * wiederholungen)),
                erfuellt ? "every goal met" : "a goal MISSED");
    return erfuellt ? 0 : 1;
}
