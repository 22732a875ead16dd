// How precise the stored reaction times are, measured from outside through the real input path.
//
// The program side is the real training screen in a real X window with the real clock and the
// program's own waits, running as a user's program would: without the right to raise its
// priority, even when the benchmark runs as root. The measuring side is a process of its own on
// its own X connection (XBeobachter.h), at real-time priority when it can get it: it sees each
// picture appear through XDamage, presses the space key through XTest at a known CLOCK_MONOTONIC
// reading a chosen reaction time later, and notes when a picture goes away. After the run the
// stored whole-millisecond single times of the appended run are compared with the true ones
// (press reading minus the seen appearance), in the order of the presses.
//
// Two runs in one invocation: the program's waits (EreignisWarten), then a plain busy wait that
// spins with processEvents() all the time. For the onset and offset errors the screen notes the
// deadline of the wait during which it drew or took away a picture.
//
// Usage: xvfb-run -a -s "-screen 0 1024x768x24" reaktionszeit_bench [pages] [--last] [--vorrang]
//   pages      pages of 10 x 4 cells per method (default 25: 1000 presses each)
//   --last     every core busy with a spinning child process meanwhile
//   --vorrang  leave the program side its right to raise its priority (figures apart)
// Exit code 1 when a goal is missed, 2 when the measurement itself failed.

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "BeobachteteServerzeit.h"
#include "Last.h"
#include "adapter/EreignisWarten.h"
#include "adapter/QtDienste.h"
#include "adapter/QtServerzeit.h"
#include "adapter/QtVorrang.h"
#include "bildschirme/training/frmUebung.h"
#include "core/ProgrammZustand.h"
#include "core/Serverzeitrechnung.h"
#include "core/Uhr.h"
#include "core/Zufall.h"
#include "logik/training/Auswertung.h"
#include "werkzeug/Bildschirmwerkzeug.h"

// Xlib after every Qt header.
#include "Messlauf.h"

namespace {

constexpr double Sollzeit = 400;  // ms, mode fix
constexpr int ZellenX = 10;
constexpr int ZellenY = 4;

double cpuSekunden(clockid_t uhr) {
    timespec t{};
    clock_gettime(uhr, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// --- The program side ----------------------------------------------------------------------------

// Passes every wait on and remembers the deadline of the one whose callback is running.
class FristMerkendesWarten : public Warten {
public:
    explicit FristMerkendesWarten(Warten& innen) : innen_(innen) {}
    Kennung bis(double frist, Art art, QObject* kontext, std::function<void()> danach) override {
        return innen_.bis(frist, art, kontext, [this, frist, danach = std::move(danach)] {
            const double vorher = laufendeFrist;
            laufendeFrist = frist;
            danach();
            laufendeFrist = vorher;
        });
    }
    void abbrechen(Kennung kennung) override { innen_.abbrechen(kennung); }

    double laufendeFrist = -1;  // program clock; -1 outside a wait's callback

private:
    Warten& innen_;
};

// The plain way: from the first wait on, spin reading the clock and handling every pending
// event until nothing is left to wait for (a blocking wait spins without handling events).
class BusyWarten : public QObject, public Warten {
public:
    explicit BusyWarten(const Uhr& uhr) : uhr_(uhr) {}

    Kennung bis(double frist, Art art, QObject* kontext, std::function<void()> danach) override {
        const Kennung k = ++letzte_;
        offen_[k] = Eintrag{frist, art, kontext, kontext != nullptr, std::move(danach)};
        if (!imSpin_)
            QTimer::singleShot(0, this, [this] { spinnen(); });
        return k;
    }
    void abbrechen(Kennung kennung) override { offen_.erase(kennung); }

private:
    struct Eintrag {
        double frist;
        Art art;
        QPointer<QObject> kontext;
        bool mitKontext;
        std::function<void()> danach;
    };

    void spinnen() {
        if (imSpin_)
            return;
        imSpin_ = true;
        while (true) {
            std::erase_if(offen_, [](const auto& e) {
                return e.second.mitKontext && e.second.kontext.isNull();
            });
            if (offen_.empty())
                break;
            auto it = std::min_element(offen_.begin(), offen_.end(), [](auto& a, auto& b) {
                return a.second.frist < b.second.frist;
            });
            if (uhr_.Millisekunden() >= it->second.frist) {
                auto danach = std::move(it->second.danach);
                offen_.erase(it);
                danach();
                continue;
            }
            if (it->second.art == Art::Pumpend)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        imSpin_ = false;
    }

    const Uhr& uhr_;
    std::map<Kennung, Eintrag> offen_;
    Kennung letzte_ = 0;
    bool imSpin_ = false;
};

struct StilleMeldungen : Meldungen {
    void zeigen(const QString& text) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    void hinweisZeigen(const QString& text, const QString&) override { zeigen(text); }
};
struct StillerKlang : Klang {
    void PlaySound(const QString&) override {}
};
// The run's end asks for the save screen: the measurement is over.
struct EndeNavigator : Navigator {
    bool oeffnen(Ziel) override {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return true;
    }
};

// What the screen did, one entry per picture shown: its cell and the deadlines (program clock)
// of the waits during which it was drawn and, if it was, taken away unhit.
struct Darbietungen {
    std::vector<int> zelle;
    std::vector<double> beginnFrist;
    std::vector<double> endeFrist;  // -1: the picture stayed (hit)
};

class MessUebung : public frmÜbung {
public:
    MessUebung(Dienste& d, const FristMerkendesWarten& warten, Darbietungen& darbietungen)
        : frmÜbung(d), warten_(warten), darbietungen_(darbietungen) {}

    void bildZeigen(int k) override {
        frmÜbung::bildZeigen(k);
        darbietungen_.zelle.push_back(k);
        darbietungen_.beginnFrist.push_back(warten_.laufendeFrist);
        darbietungen_.endeFrist.push_back(-1);
    }
    void bildVerbergenRahmenFuellen(int k) override {
        frmÜbung::bildVerbergenRahmenFuellen(k);
        if (!darbietungen_.endeFrist.empty())
            darbietungen_.endeFrist.back() = warten_.laufendeFrist;
    }

private:
    const FristMerkendesWarten& warten_;
    Darbietungen& darbietungen_;
};

// CLOCK_MONOTONIC minus the program's clock, read where the two readings lie closest together.
double uhrversatz(const Uhr& uhr) {
    double bester = 1e9, versatz = 0;
    for (int i = 0; i < 20; ++i) {
        const double a = beobachtung::monotonMs();
        const double u = uhr.Millisekunden();
        const double b = beobachtung::monotonMs();
        if (b - a < bester) {
            bester = b - a;
            versatz = (a + b) / 2 - u;
        }
    }
    return versatz;
}

struct Laufdaten {
    QString fehler;
    std::vector<int> gespeichert;  // the appended run's single times, in order
    Darbietungen darbietungen;
    beobachtung::Bericht bericht;
    std::vector<beobachtung::Reizprotokoll> reize;
    double versatz = 0;  // CLOCK_MONOTONIC minus the program's clock, ms
    // The server's stamps as the program got them, to tell why a stored time is off.
    std::vector<BeobachteteServerzeit::Zeichnung> zeichnungen;
    std::vector<BeobachteteServerzeit::Eingabe> eingaben;
    double cpuUi = 0;  // CPU seconds per wall second
    double cpuProzess = 0;
    double dauer = 0;  // s
};

Laufdaten laufMessen(Warten& wartenInnen, Uhr& uhr, beobachtung::Beobachterkanal& beobachter,
                     const QString& ordner, int seiten, unsigned saat) {
    Laufdaten l;
    ProgrammZustand z(ordner);
    QtBildschirm bildschirm;
    const double W = bildschirm.breiteTwips();
    const double H = bildschirm.hoeheTwips();
    startschrittAusfuehren(z, W, H, farbe3DHell());
    z.personen.Personenkennung = QStringLiteral("Messung");
    Optionen& o = z.optionen;
    OptionenZuruecksetzen(o, z.standard);
    o.AnzahlX = ZellenX;
    o.AnzahlY = ZellenY;
    o.AnzahlSeiten = static_cast<int16_t>(seiten);
    o.PauseMin = 300;
    o.PauseMax = 600;
    o.PauseZwischenZeilen = 500;
    o.SollzeitModus = ModusFix;
    o.Sollzeit = static_cast<int16_t>(Sollzeit);
    ZellengroesseBerechnen(o, W, H);
    z.Bildpfad = QStringLiteral(GLITZER_ASSETS_DIR "/Bilder/Herzchen.bmp");
    z.lauf.AktuelleSollzeit = Sollzeit;
    z.lauf.LaufBeendet = 0;
    z.lauf.ErfolgZuwachs = 45.0 / (ZellenX * ZellenY * seiten);

    // The program's services as main makes them, with silent sound and messages.
    FristMerkendesWarten warten(wartenInnen);
    StilleMeldungen meldungen;
    StillerKlang klang;
    EndeNavigator navigator;
    SaatZufall pausen(saat);
    Dienste d;
    d.zustand = &z;
    d.uhr = &uhr;
    d.warten = &warten;
    d.meldungen = &meldungen;
    d.klang = &klang;
    d.bildschirm = &bildschirm;
    d.navigator = &navigator;
    d.zufall = &pausen;
    // The display server's stamps and the priority request, as main makes them.
    QtServerzeit serverzeit(uhr);
    BeobachteteServerzeit beobachteteServerzeit(serverzeit, uhr);
    d.serverzeit = &beobachteteServerzeit;
    QtVorrang vorrang;
    d.vorrang = &vorrang;

    auto* fenster = new MessUebung(d, warten, l.darbietungen);
    fenster->oeffnen();
    QCoreApplication::processEvents();

    beobachtung::Sitzung sitzung;
    sitzung.fenster = static_cast<uint32_t>(fenster->winId());
    sitzung.zellenProSeite = ZellenX * ZellenY;
    sitzung.sollzeit = Sollzeit;
    sitzung.saat = saat;
    std::vector<beobachtung::Zelle> zellen;
    const double dpr = fenster->devicePixelRatioF();
    for (int k = 1; k <= sitzung.zellenProSeite; ++k) {
        const auto* bild = fenster->findChild<QWidget*>(QStringLiteral("imgHeart_%1").arg(k));
        if (bild == nullptr) {
            l.fehler = QStringLiteral("cell %1 not found on the training screen").arg(k);
            delete fenster;
            return l;
        }
        const QPoint lage = bild->mapTo(fenster, QPoint(0, 0));
        zellen.push_back({static_cast<int32_t>(std::lround(lage.x() * dpr)),
                          static_cast<int32_t>(std::lround(lage.y() * dpr)),
                          static_cast<int32_t>(std::lround(bild->width() * dpr)),
                          static_cast<int32_t>(std::lround(bild->height() * dpr))});
    }
    if (!beobachter.beginnen(sitzung, zellen)) {
        l.fehler = QStringLiteral("the watcher is gone");
        delete fenster;
        return l;
    }

    l.versatz = uhrversatz(uhr);
    const double wand0 = beobachtung::monotonMs();
    const double ui0 = cpuSekunden(CLOCK_THREAD_CPUTIME_ID);
    const double prozess0 = cpuSekunden(CLOCK_PROCESS_CPUTIME_ID);
    QApplication::exec();
    const double ui1 = cpuSekunden(CLOCK_THREAD_CPUTIME_ID);
    const double prozess1 = cpuSekunden(CLOCK_PROCESS_CPUTIME_ID);
    l.dauer = (beobachtung::monotonMs() - wand0) / 1000;
    l.cpuUi = (ui1 - ui0) / l.dauer;
    l.cpuProzess = (prozess1 - prozess0) / l.dauer;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    l.zeichnungen = beobachteteServerzeit.zeichnungen;
    l.eingaben = beobachteteServerzeit.eingaben;

    if (!beobachter.beenden(l.bericht, l.reize)) {
        l.fehler = QStringLiteral("the watcher sent no report");
        return l;
    }
    if (l.bericht.eingerichtet == 0) {
        l.fehler = QStringLiteral("the watcher has no X display with XDamage and XTest");
        return l;
    }
    // What the save screen stores: the run appended to the person's results.
    const Anhaengeergebnis anhaengen =
        laufAnhaengen(z, z.lauf.AktuelleZelle, QDateTime::currentDateTime());
    if (!anhaengen.angehaengt) {
        l.fehler = QStringLiteral("run not appended: ") + anhaengen.meldungen.join(' ');
        return l;
    }
    const Ergebnisse& e = z.ergebnisse;
    const int k = e.AnzahlMessungen;
    for (int i = 1; i <= e.AnzahlGueltigerReaktionen[static_cast<size_t>(k)]; ++i)
        l.gespeichert.push_back(e.Reaktionszeiten(k, i));
    return l;
}

// --- Evaluation ----------------------------------------------------------------------------------

struct Streuung {
    double median = 0;
    double p99 = 0;  // of the absolute values
    double min = 0, max = 0;
    size_t n = 0;
};

Streuung streuung(std::vector<double> werte) {
    Streuung s;
    if (werte.empty())
        return s;
    std::sort(werte.begin(), werte.end());
    s.n = werte.size();
    const size_t m = werte.size() / 2;
    s.median = werte.size() % 2 ? werte[m] : (werte[m - 1] + werte[m]) / 2;
    s.min = werte.front();
    s.max = werte.back();
    std::vector<double> betraege;
    for (double w : werte)
        betraege.push_back(std::abs(w));
    std::sort(betraege.begin(), betraege.end());
    s.p99 = betraege[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(s.n))) - 1];
    return s;
}

struct Methode {
    QString fehler;
    Streuung reaktion;  // stored minus true reaction time
    size_t zuKurz = 0;  // stored shorter than true by more than 1.5 ms
    // The same split at the X server's stamps: what the program got wrong, and what lies in
    // the measuring path (the watcher's own delay to see a picture, the server's to take a key).
    Streuung eigen;      // stored minus the server-stamped reaction time
    Streuung erkennen;   // the watcher saw the picture minus the server's stamp of its drawing
    Streuung zustellen;  // the server's stamp of the press minus the watcher's sending it
    Streuung beginn;     // picture seen minus the deadline it was drawn for
    Streuung ende;       // picture seen gone minus the end of its presentation
    Streuung dauer;      // presentation seen minus the target time
    beobachtung::Berichtsabstaende abstaende;  // the server's reports of one drawing apart
    double cpuUi = 0, cpuProzess = 0, laufdauer = 0;
    bool echtzeit = false;
};

Methode auswerten(const Laufdaten& l) {
    Methode m;
    m.fehler = l.fehler;
    m.cpuUi = l.cpuUi;
    m.cpuProzess = l.cpuProzess;
    m.laufdauer = l.dauer;
    m.echtzeit = l.bericht.echtzeit != 0;
    if (!m.fehler.isEmpty())
        return m;
    m.abstaende = beobachtung::berichtsabstaende(l.reize);

    // Every press the watcher sent must have been stored as the time of its picture.
    std::vector<const beobachtung::Reizprotokoll*> gedrueckt;
    for (const auto& r : l.reize)
        if (r.gedrueckt >= 0)
            gedrueckt.push_back(&r);
    if (gedrueckt.size() != l.gespeichert.size()) {
        m.fehler = QStringLiteral("%1 presses sent, %2 times stored")
                       .arg(gedrueckt.size())
                       .arg(l.gespeichert.size());
        return m;
    }
    std::vector<double> reaktion, eigen, erkennen, zustellen;
    for (size_t i = 0; i < gedrueckt.size(); ++i) {
        const beobachtung::Reizprotokoll& r = *gedrueckt[i];
        const double wahr = r.gedrueckt - r.erschienen;
        const double fehler = l.gespeichert[i] - wahr;
        reaktion.push_back(fehler);
        if (fehler < -1.5)
            ++m.zuKurz;
        if (r.gezeichnetServer < 0 || r.gedruecktServer < 0)
            continue;
        const auto bild = static_cast<size_t>(&r - l.reize.data());
        const BeobachteteServerzeit::Zeichnung programm =
            bild < l.zeichnungen.size() ? l.zeichnungen[bild] : BeobachteteServerzeit::Zeichnung{};
        const auto gezeichnet =
            beobachtung::gezeichnetAufUhr(r, programm.gefragt, programm.gezeichnet);
        const auto taste =
            serverzeitAufUhr(static_cast<uint32_t>(r.gedruecktServer), r.gedrueckt + 1000);
        const auto e =
            beobachtung::eigenanteil(r, l.gespeichert[i], programm.gefragt, programm.gezeichnet);
        if (!gezeichnet || !taste || !e)
            continue;
        eigen.push_back(*e);
        if (std::abs(*e) >= 2)
            std::fprintf(stderr,
                         "press %zu off by %+.0f ms: cell %d, the program's report of the drawing "
                         "%+.1f ms from the earliest, %d drawings on the cell before the heart\n",
                         i + 1, *e, r.zelle, programm.gezeichnet - *gezeichnet,
                         r.zeichnungenVorHerz);
        erkennen.push_back(r.erschienen - *gezeichnet);
        zustellen.push_back(*taste - r.gedrueckt);
    }
    m.reaktion = streuung(reaktion);
    m.eigen = streuung(eigen);
    m.erkennen = streuung(erkennen);
    m.zustellen = streuung(zustellen);

    // The pictures seen must be the pictures shown, cell for cell.
    const Darbietungen& d = l.darbietungen;
    bool gleich = d.zelle.size() == l.reize.size();
    for (size_t i = 0; gleich && i < d.zelle.size(); ++i)
        gleich = d.zelle[i] == l.reize[i].zelle;
    if (!gleich) {
        m.fehler = QStringLiteral("%1 pictures shown, %2 seen, not the same cells")
                       .arg(d.zelle.size())
                       .arg(l.reize.size());
        return m;
    }
    std::vector<double> beginn, ende, dauer;
    for (size_t i = 0; i < l.reize.size(); ++i) {
        const auto& r = l.reize[i];
        if (d.beginnFrist[i] >= 0)
            beginn.push_back(r.erschienen - (d.beginnFrist[i] + l.versatz));
        if (d.endeFrist[i] >= 0 && r.verschwunden >= 0) {
            ende.push_back(r.verschwunden - (d.endeFrist[i] + l.versatz));
            dauer.push_back(r.verschwunden - r.erschienen - Sollzeit);
        }
    }
    m.beginn = streuung(beginn);
    m.ende = streuung(ende);
    m.dauer = streuung(dauer);
    return m;
}

// --- Report --------------------------------------------------------------------------------------

// The machine's load average over the last minute: the figures mean little on a busy machine.
QString lastmittel() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readLine()).section(QLatin1Char(' '), 0, 0);
}

void streuungszeile(const char* name, const Streuung& a, const Streuung& b) {
    const auto teil = [](const Streuung& s) {
        std::printf(" | %+7.2f %6.2f %+7.2f %+7.2f %5zu", s.median, s.p99, s.min, s.max, s.n);
    };
    std::printf("%-30s", name);
    teil(a);
    teil(b);
    std::printf("\n");
}

void zahlzeile(const char* name, double a, double b, int stellen) {
    std::printf("%-30s | %7.*f%30s | %7.*f\n", name, stellen, a, "", stellen, b);
}

bool ziel(const char* name, double wert, bool erreicht) {
    std::printf("  %-58s %8.2f  %s\n", name, wert, erreicht ? "met" : "MISSED");
    return erreicht;
}

}  // namespace

int main(int argc, char** argv) {
    int seiten = 25;
    bool mitLast = false;
    bool mitVorrang = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--last") == 0)
            mitLast = true;
        else if (std::strcmp(argv[i], "--vorrang") == 0)
            mitVorrang = true;
        else
            seiten = std::max(1, std::atoi(argv[i]));
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr,
                     "reaktionszeit_bench needs an X display, e.g.\n"
                     "  xvfb-run -a -s \"-screen 0 1024x768x24\" %s [pages] [--last]\n",
                     argv[0]);
        return 2;
    }
    // Before Qt starts any thread: the watcher, the load, and the program side's rights.
    signal(SIGPIPE, SIG_IGN);
    beobachtung::Beobachterkanal beobachter;
    if (!beobachter.starten()) {
        std::fprintf(stderr, "cannot start the watcher process\n");
        return 2;
    }
    const QString lastVorher = lastmittel();
    const std::vector<pid_t> last = mitLast ? lastStarten() : std::vector<pid_t>{};
    const bool ohneVorrang = !mitVorrang && beobachtung::vorrangAbgeben();

    qputenv("QT_QPA_PLATFORM", "xcb");
    QTemporaryDir laufzeit;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", laufzeit.path().toUtf8());
    QApplication app(argc, argv);
    schriftersatzEinrichten();
    QTemporaryDir ordner;
    QDir(ordner.path()).mkpath(QStringLiteral("Daten"));

    SteadyUhr uhr;
    EreignisWarten ereignisWarten(uhr);
    BusyWarten busyWarten(uhr);
    const unsigned saat = SaatZufall::keimAusTageszeit();
    const Methode projekt =
        auswerten(laufMessen(ereignisWarten, uhr, beobachter, ordner.path(), seiten, saat));
    std::fprintf(stderr, "program's waits: %.0f s\n", projekt.laufdauer);
    const Methode busy =
        auswerten(laufMessen(busyWarten, uhr, beobachter, ordner.path(), seiten, saat + 1));
    std::fprintf(stderr, "busy wait: %.0f s\n", busy.laufdauer);
    beobachter.schliessen();
    lastBeenden(last);

    std::printf(
        "Platform %s, %d pages of %d x %d cells per method, target time %.0f ms, %s, "
        "%u cores, load average (1 min) before %s, after %s\n",
        qPrintable(QGuiApplication::platformName()), seiten, ZellenX, ZellenY, Sollzeit,
        mitLast ? "every core loaded" : "idle", std::thread::hardware_concurrency(),
        qPrintable(lastVorher), qPrintable(lastmittel()));
    std::printf("Watcher at SCHED_FIFO: %s. Program side: %s.\n\n",
                projekt.echtzeit ? "yes" : "NO (figures include its own scheduling delays)",
                ohneVorrang ? "normal priority, may not raise it"
                            : "may raise its priority (figures apart from the goals)");
    bool gemessen = true;
    for (const Methode* m : {&projekt, &busy})
        if (!m->fehler.isEmpty()) {
            std::printf("%s: MEASUREMENT FAILED: %s\n",
                        m == &projekt ? "program's waits" : "busy wait", qPrintable(m->fehler));
            gemessen = false;
        }
    if (!gemessen)
        return 2;

    std::printf("%-30s | %-37s | %-37s\n", "[ms]", "program's waits (EreignisWarten)",
                "plain busy wait");
    std::printf("%-30s | %7s %6s %7s %7s %5s | %7s %6s %7s %7s %5s\n", "", "median", "p99|x|",
                "min", "max", "n", "median", "p99|x|", "min", "max", "n");
    streuungszeile("stored - true reaction time", projekt.reaktion, busy.reaktion);
    streuungszeile("  stored - server-stamped", projekt.eigen, busy.eigen);
    streuungszeile("  watcher saw - server drew", projekt.erkennen, busy.erkennen);
    streuungszeile("  server took key - sent", projekt.zustellen, busy.zustellen);
    streuungszeile("picture appeared - deadline", projekt.beginn, busy.beginn);
    streuungszeile("picture gone - deadline", projekt.ende, busy.ende);
    streuungszeile("presentation - target time", projekt.dauer, busy.dauer);
    zahlzeile("stored too short by > 1.5 ms", static_cast<double>(projekt.zuKurz),
              static_cast<double>(busy.zuKurz), 0);
    zahlzeile("reports of a drawing 1+ ms apart", static_cast<double>(projekt.abstaende.spaeter),
              static_cast<double>(busy.abstaende.spaeter), 0);
    zahlzeile("  at most [ms]", projekt.abstaende.groesster, busy.abstaende.groesster, 0);
    zahlzeile("CPU UI thread [% of a core]", 100 * projekt.cpuUi, 100 * busy.cpuUi, 1);
    zahlzeile("CPU program [% of a core]", 100 * projekt.cpuProzess, 100 * busy.cpuProzess, 1);
    zahlzeile("run [s]", projekt.laufdauer, busy.laufdauer, 0);
    std::printf(
        "\nTrue reaction time: the watcher's clock reading just before the key press minus the "
        "damage event\nthat showed the picture; stored: the run's whole milliseconds. p99|x|: "
        "99th percentile of the\nabsolute values. Picture gone: pictures taken away unhit at "
        "the end of their presentation.\nIndented: the same error split at the X server's "
        "stamps (whole ms, +0.5 ms on the clock):\nthe program's own share against the "
        "server-stamped reaction time, and the two delays of the measuring\npath that the "
        "true time contains and no program can see. The server stamps each damage report when\n"
        "it writes it, the newest damage object's first, so reports of one drawing may lie apart\n"
        "(counted above with an older object of the watcher's); the drawing's stamp is the\n"
        "earliest report of it: the watcher's, or the program's own when nothing else was drawn\n"
        "on the cell in between.\n\n");

    bool erreicht = true;
    std::printf("Goals for the program's waits (%s):\n", mitLast ? "every core loaded" : "idle");
    if (!mitLast) {
        erreicht &= ziel("stored - true: median within +-0.5 ms", projekt.reaktion.median,
                         std::abs(projekt.reaktion.median) <= 0.5);
        erreicht &= ziel("stored - true: p99 of |x| <= 2 ms", projekt.reaktion.p99,
                         projekt.reaktion.p99 <= 2);
        erreicht &= ziel("picture appeared - deadline: p99 of |x| <= 1 ms", projekt.beginn.p99,
                         projekt.beginn.n > 0 && projekt.beginn.p99 <= 1);
        erreicht &= ziel("picture gone - deadline: p99 of |x| <= 1 ms", projekt.ende.p99,
                         projekt.ende.n > 0 && projekt.ende.p99 <= 1);
    } else {
        erreicht &= ziel("stored - true: p99 of |x| <= 3 ms", projekt.reaktion.p99,
                         projekt.reaktion.p99 <= 3);
        erreicht &= ziel("stored times too short by > 1.5 ms: none",
                         static_cast<double>(projekt.zuKurz), projekt.zuKurz == 0);
        erreicht &= ziel("stored - true: p99 of |x| below the busy wait's", projekt.reaktion.p99,
                         projekt.reaktion.p99 < busy.reaktion.p99);
    }
    erreicht &= ziel("stored - server-stamped: p99 of |x| <= 1 ms", projekt.eigen.p99,
                     projekt.eigen.n > 0 && projekt.eigen.p99 <= 1);
    erreicht &=
        ziel("CPU of the UI thread <= 10 % of a core", 100 * projekt.cpuUi, projekt.cpuUi <= 0.10);
    if (!ohneVorrang)
        std::printf("(the program side could raise its priority: not the goals' condition)\n");
    return erreicht ? 0 : 1;
}
