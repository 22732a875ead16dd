// The progress chart with the most a person can have and the hardest data to draw: 1000 runs
// whose medians jump at random between 150 and 900 ms (a long median line crossing the plot up
// and down), means and deviations shown. Measured as the user sees it, on a real X window: a
// watcher process of its own (Ruhebeobachter.h) clicks and moves the mouse through XTest and
// watches the whole screen through XDamage until nothing more is drawn; a step lasts from the
// input sent to the last drawing before 250 ms of quiet (100 ms for a read-out):
//   open      a click on "Verlaufsgrafik" in the main menu until the chart stands (the chart
//             reads the person's files, lays itself out and paints everything)
//   mean      a click on "Mittelwert + Standardabweichung" (off and on)
//   labels    a click on "Datum" and on "Nr. der Messg."
//   range     a click on "benutzerdef.:" (on and off): the chart computed and painted anew
//   read-out  a pointer movement to another run over the plot until box and ring are drawn
// Then the same steps inside the program, without the X server's part (the inner figures): the
// screen built and opened until its window is painted, each switch clicked with QTest until
// painted (repaint()), the read-out until its region is painted. Beside the times as seen, the
// program's processor time of each step: what it costs apart from waiting for a core; and where
// the time as seen goes: the program and the X server each computing, and each waiting for a
// core (the kernel's scheduler statistics of both processes).
//
// Usage: verlauf_bench [repetitions] [--last]   (under an X server, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/verlauf_bench)
//   repetitions  of each step, default 10 (the read-out 5 times as often)
//   --last       keeps every core busy with a spinning child process meanwhile
// Exit code 1 when a goal is missed: median and p90 of opening <= 100 ms, of each switch
// <= 50 ms, of a read-out <= 2 ms, both as seen and inside; 2 when the measurement failed.

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "Benchhilfen.h"
#include "Last.h"
#include "bildschirme/chart/frmVerlaufsuebersicht.h"
// Xlib (through Nutzerweg.h) after every Qt header.
#include "Nutzerweg.h"

namespace {

// 1000 runs of 1000 times; medians, means and deviations at random, as real days vary.
void sprunghaftFuellen(ProgrammZustand& z) {
    Ergebnisse& e = z.ergebnisse;
    vollFuellen(e);
    std::mt19937 zufall(18);
    std::uniform_int_distribution<int> median(150, 900);
    std::uniform_real_distribution<double> abweichung(20, 200);
    for (int k = 1; k <= e.AnzahlMessungen; ++k) {
        e.Median[k] = static_cast<int16_t>(median(zufall));
        e.Mittelwert[k] = e.Median[k] + std::round(abweichung(zufall) / 4);
        e.Standardabweichung[k] = std::round(abweichung(zufall));
    }
    z.optionen.ZeigeMittelwertSD = 1;
    z.optionen.GrafikBenutzerdefiniert = 0;
}

struct Reihe {
    const char* name;
    double grenze;
    std::vector<double> gesehen;  // through the X server, until the screen settled
    std::vector<double> innen;    // inside the program, until painted
    std::vector<double> cpu;      // the program's processor time of each step as seen
    // Of each step as seen: the program waiting for a core, the X server computing and waiting.
    std::vector<double> programmWarten, xCpu, xWarten;
};

bool urteil(const char* art, const char* name, const std::vector<double>& ms, double grenze) {
    const Kennzahlen k = auswerten(ms);
    const bool ok = !ms.empty() && k.median <= grenze && k.p90 <= grenze;
    std::printf(
        "%-6s %-9s median %8.3f ms  p90 %8.3f ms  max %8.3f ms  (%zu)  goal <= %.0f ms  %s\n", art,
        name, k.median, k.p90, k.max, ms.size(), grenze, ok ? "met" : "MISSED");
    return ok;
}

QAbstractButton* knopf(QWidget* f, const char* name) {
    return f->findChild<QAbstractButton*>(QString::fromUtf8(name));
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
                     "verlauf_bench needs an X display, e.g.\n"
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

    BenchProgramm programm(sprunghaftFuellen);
    if (!programm.gespeichert()) {
        std::fprintf(stderr, "the person's files could not be written\n");
        return 2;
    }
    Dienste& d = programm.dienste();
    const QSize bildschirm = QGuiApplication::primaryScreen()->size();
    std::printf("screen %dx%d, %d runs with medians at random in 150..900 ms, %d repetitions%s\n",
                bildschirm.width(), bildschirm.height(),
                programm.zustand().ergebnisse.AnzahlMessungen, wiederholungen,
                mitLast ? ", every core loaded" : ", idle");

    Reihe oeffnen{"open", 100, {}, {}, {}, {}, {}, {}};
    Reihe mittelwert{"mean", 50, {}, {}, {}, {}, {}, {}};
    Reihe beschriftung{"labels", 50, {}, {}, {}, {}, {}, {}};
    Reihe bereich{"range", 50, {}, {}, {}, {}, {}, {}};
    Reihe ablesen{"read-out", 2, {}, {}, {}, {}, {}, {}};
    bool fehler = false;
    const auto notieren = [&fehler](Reihe& reihe, double ms) {
        if (ms < 0) {
            std::fprintf(stderr, "%s: nothing drawn, or the screen did not settle\n", reihe.name);
            fehler = true;
            return;
        }
        reihe.gesehen.push_back(ms);
        reihe.cpu.push_back(letzteSchrittCpuMs);
        reihe.programmWarten.push_back(letzterSchrittProgramm.wartenMs);
        reihe.xCpu.push_back(letzterSchrittXServer.cpuMs);
        reihe.xWarten.push_back(letzterSchrittXServer.wartenMs);
    };

    // As the user sees it.
    d.navigator->oeffnen(Ziel::Hauptmenue);
    for (int w = 0; w < wiederholungen && !fehler; ++w) {
        QWidget* menue = sichtbarerBildschirm("frmHauptmenü");
        if (menue == nullptr) {
            std::fprintf(stderr, "the main menu is not shown\n");
            return 2;
        }
        QTest::qWait(300);  // the heart beats there: the screen never settles
        notieren(oeffnen,
                 klicken(beobachter, knopf(menue, "cmdVonHauptmenüZuVerlaufsübersicht"), true));
        auto* f = static_cast<frmVerlaufsübersicht*>(sichtbarerBildschirm("frmVerlaufsübersicht"));
        if (f == nullptr) {
            std::fprintf(stderr, "the chart is not shown\n");
            return 2;
        }
        for (int mal = 0; mal < 2; ++mal) {
            notieren(mittelwert, klicken(beobachter, knopf(f, "checkStandardabweichung")));
            notieren(beschriftung,
                     klicken(beobachter, knopf(f, mal == 0 ? "optDatum" : "optNummer")));
            notieren(bereich, klicken(beobachter, knopf(f, "checkDefiniert")));
        }
        // Over the plot, half way up, from run to run across the whole axis.
        const Verlaufsgrafik& g = f->grafik();
        const double tpp = programm.bildschirm().twipsProPixelX();
        const int mitte =
            static_cast<int>((g.Y1 + g.achseY) / 2 / programm.bildschirm().twipsProPixelY());
        for (int s = 0; s < 5; ++s) {
            const Laufpunkt& lauf = g.laeufe[static_cast<size_t>((w * 211 + s * 197) % 1000)];
            const QPoint punkt(static_cast<int>(lauf.x / tpp) + 1, mitte + s * 3);
            notieren(ablesen, bewegen(beobachter, f, punkt));
            if (f->ablesung() == 0) {
                std::fprintf(stderr, "no read-out at %d, %d\n", punkt.x(), punkt.y());
                fehler = true;
            }
        }
        klicken(beobachter, knopf(f, "cmdVonGrafikZuHauptmenü"), true);
    }
    if (QWidget* menue = sichtbarerBildschirm("frmHauptmenü"))
        menue->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Inside the program.
    for (int w = 0; w < wiederholungen && !fehler; ++w) {
        frmVerlaufsübersicht* f = nullptr;
        oeffnen.innen.push_back(messen([&] {
            f = new frmVerlaufsübersicht(d);
            f->oeffnen();
            // Until the new window is exposed and painted.
            const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (f->grafikGemalt() == 0 && std::chrono::steady_clock::now() < frist)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }));
        if (f->grafikGemalt() == 0) {
            std::fprintf(stderr, "the chart was not painted\n");
            fehler = true;
            break;
        }
        QCoreApplication::processEvents();
        for (int mal = 0; mal < 2; ++mal) {
            mittelwert.innen.push_back(messen([&] {
                QTest::mouseClick(knopf(f, "checkStandardabweichung"), Qt::LeftButton);
                f->repaint();
            }));
            beschriftung.innen.push_back(messen([&] {
                QTest::mouseClick(knopf(f, mal == 0 ? "optDatum" : "optNummer"), Qt::LeftButton);
                f->repaint();
            }));
            bereich.innen.push_back(messen([&] {
                QTest::mouseClick(knopf(f, "checkDefiniert"), Qt::LeftButton);
                f->repaint();
            }));
        }
        const Verlaufsgrafik& g = f->grafik();
        const double tpp = programm.bildschirm().twipsProPixelX();
        const int mitte =
            static_cast<int>((g.Y1 + g.achseY) / 2 / programm.bildschirm().twipsProPixelY());
        for (int s = 0; s < 50; ++s) {
            const Laufpunkt& lauf = g.laeufe[static_cast<size_t>((w * 211 + s * 197) % 1000)];
            ablesen.innen.push_back(messen([&] {
                QTest::mouseMove(f, QPoint(static_cast<int>(lauf.x / tpp) + 1, mitte));
                QCoreApplication::processEvents();
            }));
        }
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    lastBeenden(last);
    beobachter.schliessen();
    if (fehler) {
        std::printf("verdict: the measurement failed\n");
        return 2;
    }

    bool erfuellt = true;
    for (const Reihe* r : {&oeffnen, &mittelwert, &beschriftung, &bereich, &ablesen})
        erfuellt &= urteil("seen", r->name, r->gesehen, r->grenze);
    for (const Reihe* r : {&oeffnen, &mittelwert, &beschriftung, &bereich, &ablesen})
        erfuellt &= urteil("inside", r->name, r->innen, r->grenze);
    std::printf("the program's processor time per step as seen (for a loaded machine):\n");
    for (const Reihe* r : {&oeffnen, &mittelwert, &beschriftung, &bereich, &ablesen}) {
        const Kennzahlen k = auswerten(r->cpu);
        std::printf("cpu    %-9s median %8.3f ms  p90 %8.3f ms\n", r->name, k.median, k.p90);
    }
    std::printf(
        "where the time as seen goes, medians in ms (program computing / waiting for a core, X "
        "server computing / waiting):\n");
    for (const Reihe* r : {&oeffnen, &mittelwert, &beschriftung, &bereich, &ablesen})
        std::printf("split  %-9s seen %8.3f  program %7.3f / %7.3f  X server %7.3f / %7.3f\n",
                    r->name, auswerten(r->gesehen).median, auswerten(r->cpu).median,
                    auswerten(r->programmWarten).median, auswerten(r->xCpu).median,
                    auswerten(r->xWarten).median);
    std::printf("verdict: %s\n", erfuellt ? "every goal met" : "a goal MISSED");
    return erfuellt ? 0 : 1;
}
