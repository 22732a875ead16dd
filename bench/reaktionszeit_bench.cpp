// Timing of the training screen under real waits and the real clock: how far a measured reaction
// time lies from the true one, how late a picture appears after its deadline, and how much CPU
// the UI thread burns while it waits. The project's waits (EreignisWarten: sleep in the event
// loop, spin the last stretch) are compared with a plain busy wait that spins with
// processEvents() all the time.
//
// A helper thread plays the patient: after each onset it sleeps until shortly before a chosen
// clock reading, spins up to it, and posts a key press to the screen. The true reaction time is
// that reading minus the onset; the measured one is the screen's own clock reading when it
// handles the key minus the onset. Some presses are aimed into the last milliseconds of the
// presentation, where the project's waits spin, the others land while they sleep.
//
// Usage: reaktionszeit_bench [pages]   (7 x 4 cells per page, default 3 pages per driver)
// Runs on the offscreen platform unless a display or QT_QPA_PLATFORM is set (e.g. xvfb-run -a).

#include <time.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "core/ProgrammZustand.h"
#include "core/Uhr.h"
#include "platform/Bildschirmwerkzeug.h"
#include "platform/EreignisWarten.h"
#include "platform/QtDienste.h"
#include "platform/Zufall.h"
#include "training/frmUebung.h"

namespace {

constexpr double Sollzeit = 400;  // ms, mode fix

double cpuSekunden(clockid_t uhr) {
    timespec t{};
    clock_gettime(uhr, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The real clock, remembering the reading that follows a mark: the onset that the run reads
// right after the picture was drawn, and the reading the screen takes first when it handles a
// key.
class MessUhr : public Uhr {
public:
    enum class Marke { Keine, Reizbeginn, Tastendruck };

    double Millisekunden() const override {
        const double t = echt_.Millisekunden();
        if (marke_ != Marke::Keine) {
            const Marke m = marke_;
            marke_ = Marke::Keine;
            beiLesung(m, t);
        }
        return t;
    }
    QDateTime jetzt() const override { return echt_.jetzt(); }

    void markieren(Marke m) const { marke_ = m; }
    std::function<void(Marke, double)> beiLesung;

private:
    SteadyUhr echt_;
    mutable Marke marke_ = Marke::Keine;
};

// Passes every wait on and remembers the deadline of the one whose callback is running.
class MessWarten : public Warten {
public:
    explicit MessWarten(Warten& innen) : innen_(innen) {}
    Kennung bis(double frist, Art art, QObject* kontext, std::function<void()> danach) override {
        return innen_.bis(frist, art, kontext, [this, frist, danach = std::move(danach)] {
            laufendeFrist = frist;
            aufgewacht = uhr_.Millisekunden();
            danach();
        });
    }
    void abbrechen(Kennung kennung) override { innen_.abbrechen(kennung); }
    double laufendeFrist = -1;
    double aufgewacht = -1;  // clock reading when that callback began

private:
    Warten& innen_;
    SteadyUhr uhr_;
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
        std::fprintf(stderr, "Meldung: %s\n", qPrintable(text));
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

// The training screen that marks the reading right after a picture was drawn: the onset.
class MessUebung : public frmÜbung {
public:
    MessUebung(Dienste& d, const MessUhr& uhr) : frmÜbung(d), uhr_(uhr) {}
    void bildZeigen(int k) override {
        frmÜbung::bildZeigen(k);
        uhr_.markieren(MessUhr::Marke::Reizbeginn);
    }

private:
    const MessUhr& uhr_;
};

// Marks the reading the screen takes first when it handles a key; installed after the screen's
// own filter, so it runs just before it.
class TastenMarke : public QObject {
public:
    TastenMarke(const MessUhr& uhr, QWidget* fenster) : uhr_(uhr), fenster_(fenster) {}

protected:
    bool eventFilter(QObject* ziel, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && ziel == fenster_)
            uhr_.markieren(MessUhr::Marke::Tastendruck);
        return false;
    }

private:
    const MessUhr& uhr_;
    QWidget* fenster_;
};

// The patient: a key press at a chosen clock reading after each onset.
class Tipper {
public:
    Tipper(QWidget* fenster, std::vector<double> verzoegerungen)
        : gesendet(verzoegerungen.size(), -1),
          fenster_(fenster),
          verzoegerungen_(std::move(verzoegerungen)) {}

    void reizBeginnt(int nummer, double beginn) {
        beginn_.store(beginn);
        nummer_.store(nummer, std::memory_order_release);
    }
    void starten() {
        faden_ = std::thread([this] { laufen(); });
    }
    void beenden() {
        ende_ = true;
        faden_.join();
    }
    double cpuSekunden = 0;
    std::vector<double> gesendet;  // by stimulus: the reading at which the key was posted

private:
    void laufen() {
        using namespace std::chrono;
        const SteadyUhr uhr;
        int gesehen = 0;
        while (!ende_) {
            const int n = nummer_.load(std::memory_order_acquire);
            if (n == gesehen || n >= static_cast<int>(verzoegerungen_.size())) {
                std::this_thread::sleep_for(microseconds(200));
                continue;
            }
            gesehen = n;
            const double ziel = beginn_.load() + verzoegerungen_[static_cast<size_t>(n)];
            // Sleep to shortly before the reading, then spin up to it.
            std::this_thread::sleep_until(steady_clock::time_point(
                duration_cast<steady_clock::duration>(duration<double, std::milli>(ziel - 2))));
            double t = uhr.Millisekunden();
            while (t < ziel)
                t = uhr.Millisekunden();
            gesendet[static_cast<size_t>(n)] = t;
            QCoreApplication::postEvent(
                fenster_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier,
                                        QStringLiteral(" ")));
        }
        cpuSekunden = ::cpuSekunden(CLOCK_THREAD_CPUTIME_ID);
    }

    QWidget* fenster_;
    std::vector<double> verzoegerungen_;
    std::atomic<int> nummer_{0};
    std::atomic<double> beginn_{0};
    std::atomic<bool> ende_{false};
    std::thread faden_;
};

struct Kennzahlen {
    double median = 0, p99 = 0, max = 0;
    size_t n = 0;
    size_t ueberHalberMs = 0;  // values above the 0.5 ms target
};

Kennzahlen auswerten(std::vector<double> werte) {
    Kennzahlen k;
    if (werte.empty())
        return k;
    std::sort(werte.begin(), werte.end());
    k.n = werte.size();
    const size_t m = werte.size() / 2;
    k.median = werte.size() % 2 ? werte[m] : (werte[m - 1] + werte[m]) / 2;
    k.p99 = werte[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(werte.size()))) - 1];
    k.max = werte.back();
    k.ueberHalberMs = static_cast<size_t>(
        std::count_if(werte.begin(), werte.end(), [](double w) { return w > 0.5; }));
    return k;
}

struct Messung {
    Kennzahlen reaktion;     // measured minus true reaction time, ms
    Kennzahlen beginn;       // onset minus deadline, ms
    Kennzahlen wecken;       // start of the deadline's callback minus deadline, ms
    double cpuUiThread = 0;  // CPU seconds per wall second
    double cpuProzess = 0;   // without the helper thread
    double dauer = 0;        // s
    int gueltig = 0;
};

Messung messen(Warten& wartenInnen, const QString& ordner, int seiten) {
    ProgrammZustand z(ordner);
    QtBildschirm bildschirm;
    const double W = bildschirm.breiteTwips();
    const double H = bildschirm.hoeheTwips();
    startschrittAusfuehren(z, W, H, farbe3DHell());
    z.personen.Personenkennung = QStringLiteral("Messung");
    Optionen& o = z.optionen;
    OptionenZuruecksetzen(o, z.standard);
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
    const int reize = o.AnzahlX * o.AnzahlY * seiten;
    z.lauf.ErfolgZuwachs = 45.0 / reize;

    MessUhr uhr;
    MessWarten warten(wartenInnen);
    StilleMeldungen meldungen;
    StillerKlang klang;
    EndeNavigator navigator;
    SaatZufall pausen(SaatZufall::keimAusTageszeit());
    Dienste d;
    d.zufall = &pausen;
    d.zustand = &z;
    d.uhr = &uhr;
    d.warten = &warten;
    d.meldungen = &meldungen;
    d.klang = &klang;
    d.bildschirm = &bildschirm;
    d.navigator = &navigator;

    // Four presses in five land while the waits sleep, one in the last 2.5 ms of the
    // presentation, where the project's waits spin.
    std::mt19937 zufall(4711);
    std::vector<double> verzoegerungen(static_cast<size_t>(reize) + 1, 0);
    for (size_t i = 1; i < verzoegerungen.size(); ++i)
        verzoegerungen[i] = i % 5 == 0
                                ? Sollzeit - std::uniform_real_distribution<>(0.1, 2.5)(zufall)
                                : std::uniform_real_distribution<>(150, 380)(zufall);

    auto* fenster = new MessUebung(d, uhr);
    fenster->oeffnen();
    Tipper tipper(fenster, verzoegerungen);
    TastenMarke marke(uhr, fenster);
    qApp->installEventFilter(&marke);

    int nummer = 0;
    std::vector<double> beginn(verzoegerungen.size(), -1), frist(verzoegerungen.size(), -1),
        geweckt(verzoegerungen.size(), -1), behandelt(verzoegerungen.size(), -1);
    uhr.beiLesung = [&](MessUhr::Marke m, double t) {
        if (m == MessUhr::Marke::Reizbeginn) {
            ++nummer;
            beginn[static_cast<size_t>(nummer)] = t;
            frist[static_cast<size_t>(nummer)] = warten.laufendeFrist;
            geweckt[static_cast<size_t>(nummer)] = warten.aufgewacht;
            tipper.reizBeginnt(nummer, t);
        } else if (nummer > 0 && behandelt[static_cast<size_t>(nummer)] < 0) {
            behandelt[static_cast<size_t>(nummer)] = t;
        }
    };

    tipper.starten();
    QTimer::singleShot(300, fenster, [fenster] {
        QCoreApplication::postEvent(fenster, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space,
                                                           Qt::NoModifier, QStringLiteral(" ")));
    });
    const double wand0 = uhr.Millisekunden();
    const double ui0 = cpuSekunden(CLOCK_THREAD_CPUTIME_ID);
    const double prozess0 = cpuSekunden(CLOCK_PROCESS_CPUTIME_ID);
    QApplication::exec();
    const double ui1 = cpuSekunden(CLOCK_THREAD_CPUTIME_ID);
    const double prozess1 = cpuSekunden(CLOCK_PROCESS_CPUTIME_ID);
    const double wand1 = uhr.Millisekunden();
    tipper.beenden();
    qApp->removeEventFilter(&marke);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Messung m;
    std::vector<double> reaktion, onset, aufwachen;
    for (size_t i = 1; i < verzoegerungen.size(); ++i) {
        if (beginn[i] >= 0 && frist[i] >= 0) {
            onset.push_back(beginn[i] - frist[i]);
            aufwachen.push_back(geweckt[i] - frist[i]);
        }
        if (behandelt[i] >= 0 && tipper.gesendet[i] >= 0)
            reaktion.push_back(behandelt[i] - tipper.gesendet[i]);
    }
    m.reaktion = auswerten(reaktion);
    m.beginn = auswerten(onset);
    m.wecken = auswerten(aufwachen);
    m.dauer = (wand1 - wand0) / 1000;
    m.cpuUiThread = (ui1 - ui0) / m.dauer;
    m.cpuProzess = (prozess1 - prozess0 - tipper.cpuSekunden) / m.dauer;
    m.gueltig = z.lauf.AnzahlGueltig;
    return m;
}

void zeile(const char* name, const Messung& m) {
    std::printf(
        "%-16s %7.3f %7.3f %7.3f  | %7.3f %7.3f %7.3f  | %7.3f %7.3f %7.3f  | %6.1f %6.1f  "
        "| %4zu %4zu %6.1f\n",
        name, m.reaktion.median, m.reaktion.p99, m.reaktion.max, m.beginn.median, m.beginn.p99,
        m.beginn.max, m.wecken.median, m.wecken.p99, m.wecken.max, 100 * m.cpuUiThread,
        100 * m.cpuProzess, m.reaktion.n, m.beginn.n, m.dauer);
}

void ueberschreitungen(const char* name, const Messung& m) {
    std::printf(
        "%-16s Reaktionszeitfehler > 0,5 ms: %zu von %zu, Reizbeginn - Frist > 0,5 ms: %zu "
        "von %zu (davon Aufwachen > 0,5 ms: %zu)\n",
        name, m.reaktion.ueberHalberMs, m.reaktion.n, m.beginn.ueberHalberMs, m.beginn.n,
        m.wecken.ueberHalberMs);
}

}  // namespace

// The machine's load average over the last minute: the figures mean little on a busy machine.
QString lastmittel() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readLine()).section(QLatin1Char(' '), 0, 0);
}

int main(int argc, char** argv) {
    QTemporaryDir laufzeit;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", laufzeit.path().toUtf8());
    QString konfig;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        konfig = laufzeit.path() + "/bildschirm.json";
        QFile f(konfig);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens":[{"name":"S1","x":0,"y":0,"width":1024,"height":768,)"
                    R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + konfig).toUtf8());
    }
    QApplication app(argc, argv);
    schriftersatzEinrichten();
    const int seiten = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir ordner;
    QDir(ordner.path()).mkpath(QStringLiteral("Daten"));

    const QString lastVorher = lastmittel();
    SteadyUhr echteUhr;
    EreignisWarten ereignisWarten(echteUhr);
    BusyWarten busyWarten(echteUhr);
    const Messung projekt = messen(ereignisWarten, ordner.path(), seiten);
    const Messung busy = messen(busyWarten, ordner.path(), seiten);

    std::printf(
        "Plattform: %s, %d Seiten zu 7 x 4 Reizen je Treiber, Sollzeit %.0f ms, "
        "Last (1 min) vorher %s, nachher %s, %u Kerne\n\n",
        qPrintable(QGuiApplication::platformName()), seiten, Sollzeit, qPrintable(lastVorher),
        qPrintable(lastmittel()), std::thread::hardware_concurrency());
    std::printf("%-16s %-25s | %-25s | %-25s | %-13s | %-16s\n", "", "Reaktionszeitfehler [ms]",
                "Reizbeginn - Frist [ms]", "davon Aufwachen [ms]", "CPU [% Kern]", "Anzahl, Dauer");
    std::printf("%-16s %7s %7s %7s  | %7s %7s %7s  | %7s %7s %7s  | %6s %6s  | %4s %4s %6s\n",
                "Treiber", "Median", "p99", "Max", "Median", "p99", "Max", "Median", "p99", "Max",
                "UI", "Proz.", "RZ", "RB", "s");
    zeile("EreignisWarten", projekt);
    zeile("Busy-Wait", busy);
    std::printf("\n");
    ueberschreitungen("EreignisWarten", projekt);
    ueberschreitungen("Busy-Wait", busy);
    std::printf(
        "\nReaktionszeitfehler = Uhrlesung beim Behandeln der Taste - Uhrlesung beim "
        "Absenden (ungerundet).\nCPU: UI-Thread bzw. Prozess ohne den Tipp-Faden, je "
        "Sekunde Wanduhr.\n");
    const bool ziel =
        projekt.reaktion.p99 <= 0.5 && projekt.beginn.p99 <= 0.5 && projekt.cpuUiThread <= 0.10;
    std::printf("Ziele fuer EreignisWarten (p99 <= 0,5 ms, CPU <= 10 %%): %s\n",
                ziel ? "erreicht" : "VERFEHLT");
    return 0;
}
