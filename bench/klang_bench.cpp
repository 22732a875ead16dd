// The feedback sounds as the patient hears them, measured through the real paths: the real
// training screen in a real X window, key presses through the X server (the watcher process of
// XBeobachter.h, by XTest), the sounds played by the program's player (PulseKlang) into a private
// PulseAudio server whose null sink's monitor is recorded and searched for the sounds sample for
// sample (tests/support/Klangmitschnitt.h).
//
// Per hit: the delay from the press's X server stamp to the first sample of its sound at the sink.
// Per sound asked for: whether it arrived, and whether whole or cut short by anything but the
// next sound. Besides: how long PlaySound holds the UI thread, CPU of the UI thread, of the sound
// thread and of the server, and the stored reaction times against the X server's stamps (the
// program's share of their error, and how often a picture's onset came from the server's stamp).
//
// Usage: xvfb-run -a -s "-screen 0 1024x768x24" klang_bench [pages] [--last] [--weg] [--pipewire]
//   pages       pages of 10 x 4 cells (default 13: 520 presses)
//   --last      every core busy with a spinning child process meanwhile
//   --weg       the sound server is killed after a third of the run and started again after two
//               thirds: sounds asked for while it is away are counted apart; every other must
//               arrive
//   --pipewire  into a private PipeWire through its PulseAudio service instead, its pipe sink read
//               from its named pipe (started by
//               scripts/klangdienst.sh, or the one named in GLITZER_PIPEWIRE_SERVER); not with
//               --weg
// Exit code 1 when a goal is missed, 2 when the measurement itself failed.

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <sched.h>
#include <unistd.h>

#include "BeobachteteServerzeit.h"
#include "Last.h"
#include "adapter/EreignisWarten.h"
#include "adapter/PulseKlang.h"
#include "adapter/QtDienste.h"
#include "adapter/QtServerzeit.h"
#include "adapter/QtVorrang.h"
#include "bildschirme/training/frmUebung.h"
#include "core/Ordnerlage.h"
#include "core/ProgrammZustand.h"
#include "core/Serverzeitrechnung.h"
#include "core/Uhr.h"
#include "core/Zufall.h"
#include "logik/training/Auswertung.h"
#include "tests/support/Klangmitschnitt.h"
#include "werkzeug/Bildschirmwerkzeug.h"

// Xlib after every Qt header.
#include "Messlauf.h"

namespace {

constexpr double Sollzeit = 400;  // ms, mode fix
constexpr int ZellenX = 10;
constexpr int ZellenY = 4;
// A sound that none of reached the sink counts as replaced by the next one when that was asked
// for within this time (ms) and arrived: longer than any delay seen on a busy machine, shorter
// than the shortest time between two presentations' sounds.
constexpr double Ersetzfrist = 250;

const QStringList Namen = {QStringLiteral("fanfare.wav"), QStringLiteral("Treffer.wav"),
                           QStringLiteral("Spät.wav"), QStringLiteral("Applaus.wav"),
                           QStringLiteral("Ciao.wav")};
enum { Fanfare, Treffer, Spaet, Applaus, Ciao };

double cpuSekunden(clockid_t uhr) {
    timespec t{};
    clock_gettime(uhr, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds of a process, or of one thread of this one, from /proc.
double procCpuSekunden(const QString& statDatei) {
    QFile f(statDatei);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray zeile = f.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> felder = zeile.mid(zeile.lastIndexOf(')') + 2).split(' ');
    if (felder.size() < 13)
        return 0;
    return (felder[11].toDouble() + felder[12].toDouble()) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The threads of this process with the name given: "klang", the player's libpulse main loop
// (named by PulseKlang); "mitschnitt", the recording, which is the measuring side.
QStringList faeden(const QByteArray& name) {
    QStringList stat;
    const QDir aufgaben(QStringLiteral("/proc/self/task"));
    for (const QString& tid : aufgaben.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(aufgaben.filePath(tid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            stat << aufgaben.filePath(tid + QStringLiteral("/stat"));
    }
    return stat;
}

double cpuVon(const QStringList& stat) {
    double summe = 0;
    for (const QString& s : stat)
        summe += procCpuSekunden(s);
    return summe;
}

// Every PlaySound of the run with the moment it was asked for and how long it held the caller.
struct Aufruf {
    double zeit;  // CLOCK_MONOTONIC, ms
    int klang;
    double dauer;  // ms
    // Whether the call before this one was still waiting for the player's thread and so was
    // never sent: this one took its place.
    bool ersetzteWartenden = false;
};

class MessKlang : public Klang {
public:
    explicit MessKlang(PulseKlang& innen) : innen_(innen) {}
    void PlaySound(const QString& pfad) override {
        const int uebersprungenVorher = innen_.uebersprungen();
        const double vorher = mitschnitt::monotonMs();
        innen_.PlaySound(pfad);
        const double nachher = mitschnitt::monotonMs();
        aufrufe.push_back({vorher, static_cast<int>(Namen.indexOf(QFileInfo(pfad).fileName())),
                           nachher - vorher, innen_.uebersprungen() > uebersprungenVorher});
    }
    std::vector<Aufruf> aufrufe;

private:
    PulseKlang& innen_;
};

struct StilleMeldungen : Meldungen {
    void zeigen(const QString& text) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    void hinweisZeigen(const QString& text, const QString&) override { zeigen(text); }
};
struct EndeNavigator : Navigator {
    bool oeffnen(Ziel) override {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return true;
    }
};

// The machine's load average over the last minute: figures mean little on a busy machine.
QString lastmittel() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readLine()).section(QLatin1Char(' '), 0, 0);
}

// How the kernel schedules one thread, from its /proc/.../stat: "FIFO 88", "RR 5" or "nice -11"
// (normal time sharing). A sound server's data thread at normal priority can lose its steps to
// any busy process; the header says how each ran.
QString planung(const QString& statDatei) {
    QFile f(statDatei);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    const QByteArray zeile = f.readAll();
    // Fields after the command name; field n of proc(5) is felder[n - 3].
    const QList<QByteArray> felder = zeile.mid(zeile.lastIndexOf(')') + 2).split(' ');
    if (felder.size() < 39)
        return QStringLiteral("?");
    const int art = felder[38].toInt();
    const QString rt = QString::fromLatin1(felder[37]);
    switch (art) {
        case SCHED_FIFO:
            return QStringLiteral("FIFO ") + rt;
        case SCHED_RR:
            return QStringLiteral("RR ") + rt;
        case SCHED_BATCH:
            return QStringLiteral("batch nice ") + QString::fromLatin1(felder[16]);
        case SCHED_IDLE:
            return QStringLiteral("idle");
        default:
            return QStringLiteral("nice ") + QString::fromLatin1(felder[16]);
    }
}

// Every thread of the process `pid`: "name(tid) FIFO 88, name(tid) nice -11, ...".
QString fadenplanung(const QString& pid) {
    const QDir aufgaben(QStringLiteral("/proc/%1/task").arg(pid));
    QStringList faeden;
    const QStringList tids = aufgaben.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& tid : tids) {
        QFile comm(aufgaben.filePath(tid + QStringLiteral("/comm")));
        const QString name = comm.open(QIODevice::ReadOnly)
                                 ? QString::fromLocal8Bit(comm.readAll().trimmed())
                                 : QStringLiteral("?");
        faeden << QStringLiteral("%1(%2) %3")
                      .arg(name, tid, planung(aufgaben.filePath(tid + QStringLiteral("/stat"))));
    }
    return faeden.isEmpty() ? QStringLiteral("gone") : faeden.join(QStringLiteral(", "));
}

double rang(std::vector<double> w, double anteil) {
    if (w.empty())
        return std::nan("");
    std::sort(w.begin(), w.end());
    const auto i = static_cast<size_t>(std::ceil(anteil * static_cast<double>(w.size()))) - 1;
    return w[std::min(w.size() - 1, i)];
}

// Server killed and started again from a thread of its own, so the UI thread never waits for it.
class Ausfall {
public:
    Ausfall(mitschnitt::PrivaterServer& server, double wegNachMs, double zurueckNachMs)
        : server_(server) {
        faden_ = std::thread([this, wegNachMs, zurueckNachMs] {
            const double beginn = mitschnitt::monotonMs();
            while (!ende_ && mitschnitt::monotonMs() < beginn + wegNachMs)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (ende_)
                return;
            server_.beenden(SIGKILL);
            weg = mitschnitt::monotonMs();
            while (!ende_ && mitschnitt::monotonMs() < beginn + zurueckNachMs)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (ende_)
                return;
            gestartet = server_.starten();
            zurueck = mitschnitt::monotonMs();
            if (gestartet)
                zweiterMitschnitt.starten(server_.adresse(), "nul.monitor", true);
        });
    }
    ~Ausfall() { beenden(); }
    void beenden() {
        ende_ = true;
        if (faden_.joinable())
            faden_.join();
    }

    std::atomic<double> weg{-1};
    std::atomic<double> zurueck{-1};
    std::atomic<bool> gestartet{false};
    mitschnitt::Klangmitschnitt zweiterMitschnitt;

private:
    mitschnitt::PrivaterServer& server_;
    std::thread faden_;
    std::atomic<bool> ende_{false};
};

}  // namespace

int main(int argc, char** argv) {
    int seiten = 13;
    bool mitLast = false;
    bool mitAusfall = false;
    bool pipeWire = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--last") == 0)
            mitLast = true;
        else if (std::strcmp(argv[i], "--weg") == 0)
            mitAusfall = true;
        else if (std::strcmp(argv[i], "--pipewire") == 0)
            pipeWire = true;
        else
            seiten = std::max(1, std::atoi(argv[i]));
    }
    if (pipeWire && mitAusfall) {
        std::fprintf(stderr, "--weg kills the benchmark's own PulseAudio; not with --pipewire\n");
        return 2;
    }
    if (pipeWire && (qEnvironmentVariableIsEmpty("GLITZER_PIPEWIRE_SERVER") ||
                     qEnvironmentVariableIsEmpty("GLITZER_PIPEWIRE_SENKE"))) {
        // Once more, inside a private PipeWire that the script starts and stops afterwards.
        std::vector<char*> befehl = {
            const_cast<char*>("bash"),
            const_cast<char*>(GLITZER_QUELLORDNER "/scripts/klangdienst.sh"),
            const_cast<char*>("pipewire")};
        for (int i = 0; i < argc; ++i)
            befehl.push_back(argv[i]);
        befehl.push_back(nullptr);
        execvp("bash", befehl.data());
        std::fprintf(stderr, "cannot run scripts/klangdienst.sh: %s\n", std::strerror(errno));
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr,
                     "klang_bench needs an X display, e.g.\n"
                     "  xvfb-run -a -s \"-screen 0 1024x768x24\" %s [pages] [--last] [--weg]\n",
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
    // The sound server and the recording of its sink, the recording at real-time priority like
    // the watcher.
    QTemporaryDir serverordner;
    mitschnitt::PrivaterServer server(serverordner.path().toStdString());
    mitschnitt::Klangmitschnitt mitschnitt;
    const std::string adresse =
        pipeWire ? qEnvironmentVariable("GLITZER_PIPEWIRE_SERVER").toStdString() : server.adresse();
    // PipeWire: what its pipe sink plays, read from the named pipe (see scripts/klangdienst.sh).
    const std::string rohr = qEnvironmentVariable("GLITZER_PIPEWIRE_SENKE").toStdString();
    if ((!pipeWire && !server.starten()) ||
        !(pipeWire ? mitschnitt.startenAusRohr(rohr, true)
                   : mitschnitt.starten(adresse, "nul.monitor", true))) {
        std::printf("MEASUREMENT FAILED: no private %s server at %s\n",
                    pipeWire ? "PipeWire" : "PulseAudio (is pulseaudio installed?)",
                    adresse.c_str());
        return 2;
    }
    // The processes of the server, for its CPU.
    QStringList serverStat;
    if (pipeWire) {
        for (const QString& pid : qEnvironmentVariable("GLITZER_PIPEWIRE_PIDS")
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts))
            serverStat << QStringLiteral("/proc/%1/stat").arg(pid);
    } else {
        serverStat << QStringLiteral("/proc/%1/stat").arg(server.pid());
    }
    // About 0.85 s per cell and 4.5 s per complete row, after about a second to start.
    const double erwarteteDauer = 1000 + seiten * ZellenX * ZellenY * 850.0;
    std::unique_ptr<Ausfall> ausfall;
    if (mitAusfall)
        ausfall = std::make_unique<Ausfall>(server, erwarteteDauer / 3, 2 * erwarteteDauer / 3);
    const std::vector<pid_t> last = mitLast ? lastStarten() : std::vector<pid_t>{};
    const bool ohneVorrang = beobachtung::vorrangAbgeben();

    qputenv("QT_QPA_PLATFORM", "xcb");
    QTemporaryDir laufzeit;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", laufzeit.path().toUtf8());
    QApplication app(argc, argv);
    schriftersatzEinrichten();

    const QString audio = QStringLiteral(GLITZER_ASSETS_DIR "/Audio");
    std::vector<std::vector<int16_t>> vorlagen;
    QStringList pfade;
    for (const QString& n : Namen) {
        pfade << audio + QLatin1Char('/') + n;
        vorlagen.push_back(klangdateiLesen(pfade.back()));
    }
    const double startBeginn = mitschnitt::monotonMs();
    PulseKlang pulse(QString::fromStdString(adresse));
    pulse.vorladen(pfade);
    const double startDauer = mitschnitt::monotonMs() - startBeginn;
    for (int i = 0; i < 500 && !pulse.verbunden(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    MessKlang klang(pulse);

    // The run, as in reaktionszeit_bench: mode fix, 10 x 4 cells per page.
    QTemporaryDir ordner;
    QDir(ordner.path()).mkpath(QStringLiteral("Daten"));
    Ordnerlage lage = Ordnerlage::imProgrammordner(ordner.path());
    lage.klaenge = audio;
    ProgrammZustand z(lage);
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

    SteadyUhr uhr;
    EreignisWarten warten(uhr);
    StilleMeldungen meldungen;
    EndeNavigator navigator;
    const unsigned saat = SaatZufall::keimAusTageszeit();
    SaatZufall pausen(saat);
    QtServerzeit serverzeit(uhr);
    QtVorrang vorrang;
    Dienste d;
    d.zustand = &z;
    d.uhr = &uhr;
    d.warten = &warten;
    d.meldungen = &meldungen;
    d.klang = &klang;
    d.bildschirm = &bildschirm;
    d.navigator = &navigator;
    d.zufall = &pausen;
    BeobachteteServerzeit beobachteteServerzeit(serverzeit, uhr);
    d.serverzeit = &beobachteteServerzeit;
    d.vorrang = &vorrang;

    auto* fenster = new frmÜbung(d);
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
            std::printf("MEASUREMENT FAILED: cell %d not found on the training screen\n", k);
            return 2;
        }
        const QPoint ort = bild->mapTo(fenster, QPoint(0, 0));
        zellen.push_back({static_cast<int32_t>(std::lround(ort.x() * dpr)),
                          static_cast<int32_t>(std::lround(ort.y() * dpr)),
                          static_cast<int32_t>(std::lround(bild->width() * dpr)),
                          static_cast<int32_t>(std::lround(bild->height() * dpr))});
    }
    if (!beobachter.beginnen(sitzung, zellen)) {
        std::printf("MEASUREMENT FAILED: the watcher is gone\n");
        return 2;
    }

    // The scheduling of the server's threads and of the program's sound thread, taken while the
    // run is set up: the conditions the figures were measured under.
    QStringList prozesse;
    if (pipeWire)
        prozesse = qEnvironmentVariable("GLITZER_PIPEWIRE_PIDS")
                       .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    else
        prozesse << QString::number(server.pid());
    QStringList planungen;
    for (const QString& pid : prozesse)
        planungen << QStringLiteral("  server process %1: %2").arg(pid, fadenplanung(pid));
    QStringList klangfaden;
    for (const QString& stat : faeden("klang"))
        klangfaden << planung(stat);
    planungen << QStringLiteral("  program's sound thread: %1")
                     .arg(klangfaden.isEmpty() ? QStringLiteral("gone")
                                               : klangfaden.join(QStringLiteral(", ")));
    if (!last.empty())
        planungen << QStringLiteral("  load processes: %1")
                         .arg(planung(QStringLiteral("/proc/%1/stat").arg(last.front())));

    const QString lastVorher = lastmittel();
    const double wand0 = mitschnitt::monotonMs();
    const double ui0 = cpuSekunden(CLOCK_THREAD_CPUTIME_ID);
    const double prozess0 = cpuSekunden(CLOCK_PROCESS_CPUTIME_ID);
    const double klang0 = cpuVon(faeden("klang"));
    const double messung0 = cpuVon(faeden("mitschnitt"));
    const double server0 = cpuVon(serverStat);
    QApplication::exec();
    const double dauer = (mitschnitt::monotonMs() - wand0) / 1000;
    const QString lastNachher = lastmittel();
    const double cpuUi = (cpuSekunden(CLOCK_THREAD_CPUTIME_ID) - ui0) / dauer;
    // The program: the process less its measuring side (the recording thread).
    const double cpuMessung = (cpuVon(faeden("mitschnitt")) - messung0) / dauer;
    const double cpuProzess =
        (cpuSekunden(CLOCK_PROCESS_CPUTIME_ID) - prozess0) / dauer - cpuMessung;
    const double cpuKlang = (cpuVon(faeden("klang")) - klang0) / dauer;
    const double cpuServer = mitAusfall ? -1 : (cpuVon(serverStat) - server0) / dauer;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The last sound plays out before the recording is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));

    beobachtung::Bericht bericht;
    std::vector<beobachtung::Reizprotokoll> reize;
    if (!beobachter.beenden(bericht, reize) || bericht.eingerichtet == 0) {
        std::printf("MEASUREMENT FAILED: the watcher has no X display with XDamage and XTest\n");
        return 2;
    }
    beobachter.schliessen();
    if (ausfall)
        ausfall->beenden();
    lastBeenden(last);

    // --- The sounds: each one asked for against what arrived
    // ---------------------------------------
    struct Gefunden {
        mitschnitt::Fund fund;
        double ankunft;
    };
    std::vector<Gefunden> gefunden;
    std::vector<Gefunden> fremde;  // stretches that match no sound: parts of sounds after a hole
    const auto einlesen = [&](const mitschnitt::Klangmitschnitt& m) {
        for (const mitschnitt::Fund& f : mitschnitt::klaengeFinden(m.proben(), vorlagen))
            (f.klang < 0 ? fremde : gefunden).push_back({f, m.ankunft(f.beginn)});
    };
    mitschnitt.beenden();
    einlesen(mitschnitt);
    if (ausfall) {
        ausfall->zweiterMitschnitt.beenden();
        einlesen(ausfall->zweiterMitschnitt);
    }
    const double weg = ausfall ? ausfall->weg.load() : -1;
    // Sounds come back once the player has reconnected: at most a second after the server.
    const double wiederDa = ausfall ? ausfall->zurueck.load() + 1500 : -1;
    const auto waehrendAusfall = [&](double t) { return weg > 0 && t >= weg - 5 && t < wiederDa; };
    // Why a sound was not heard: the calls next to it and what arrived around it.
    const auto umfeld = [&](const char* was, size_t i) {
        const Aufruf& a = klang.aufrufe[i];
        std::fprintf(stderr, "%s: %s asked for %.0f ms into the run", was,
                     qPrintable(Namen.value(a.klang)), a.zeit - wand0);
        if (i > 0)
            std::fprintf(stderr, "; before it %s %+.1f ms",
                         qPrintable(Namen.value(klang.aufrufe[i - 1].klang)),
                         klang.aufrufe[i - 1].zeit - a.zeit);
        if (i + 1 < klang.aufrufe.size())
            std::fprintf(stderr, "; after it %s %+.1f ms",
                         qPrintable(Namen.value(klang.aufrufe[i + 1].klang)),
                         klang.aufrufe[i + 1].zeit - a.zeit);
        std::fprintf(stderr, "; at the sink:");
        for (const auto* liste : {&gefunden, &fremde})
            for (const Gefunden& g : *liste)
                if (g.ankunft >= a.zeit - 100 && g.ankunft <= a.zeit + 600)
                    std::fprintf(
                        stderr, " %s %+.1f ms (%zu samples%s)",
                        g.fund.klang < 0 ? "foreign" : qPrintable(Namen.value(g.fund.klang)),
                        g.ankunft - a.zeit, g.fund.gespielt, g.fund.ganz ? ", whole" : "");
        std::fprintf(stderr, "\n");
    };

    size_t fehlend = 0, abgeschnitten = 0, vomNaechstenGeschnitten = 0, inDerAusfallzeit = 0;
    size_t vorBeginnGeschnitten = 0, imSpielerErsetzt = 0;
    std::vector<double> ersetztWarten;  // replaced sounds: their call to the next one's arrival
    size_t naechster = 0;
    // Where call k's sound arrived, looked up ahead of the matching: the first sound of its kind
    // at the sink after the call, within 500 ms; -1: none.
    const auto ankunftVon = [&](size_t k) {
        const Aufruf& b = klang.aufrufe[k];
        for (const Gefunden& g : gefunden)
            if (g.ankunft >= b.zeit - 1 && g.ankunft <= b.zeit + 500 && g.fund.klang == b.klang)
                return g.ankunft;
        return -1.0;
    };
    std::vector<double> zuordnung(klang.aufrufe.size(), -1);  // arrival per call, -1: none
    for (size_t i = 0; i < klang.aufrufe.size(); ++i) {
        const Aufruf& a = klang.aufrufe[i];
        // The next sound found that fits: the same sound, arriving within 500 ms of the call.
        size_t j = naechster;
        while (j < gefunden.size() && gefunden[j].ankunft < a.zeit - 1)
            ++j;
        const bool da = j < gefunden.size() && gefunden[j].fund.klang == a.klang &&
                        gefunden[j].ankunft <= a.zeit + 500;
        if (!da) {
            // Replaced by the next sound before any of it reached the sink: the next one was
            // asked for before this one got through (a press just before a picture's end is
            // handled after it: the late sound, then the hit sound a few ms later), and the
            // next one's flush threw this one away. How soon the next one comes does not tell:
            // on a busy computer a sound may still wait in the player's thread or on its way
            // to the server when the next one is asked for 80 ms later. So this counts when
            // the next call came within Ersetzfrist and the next sound arrived; the patient's
            // wait for feedback, until the next sound arrived, is listed apart. A lost sound
            // has no next one that soon: presentations are at least 300 ms apart.
            const bool hatNaechsten = i + 1 < klang.aufrufe.size();
            const double naechsterDa =
                hatNaechsten && klang.aufrufe[i + 1].zeit < a.zeit + Ersetzfrist ? ankunftVon(i + 1)
                                                                                 : -1;
            if (naechsterDa >= 0) {
                ++vorBeginnGeschnitten;
                ersetztWarten.push_back(naechsterDa - a.zeit);
                // The player sends only the latest sound asked for: when the next call came
                // before its thread took this one, this one was never sent.
                if (klang.aufrufe[i + 1].ersetzteWartenden)
                    ++imSpielerErsetzt;
                if (klang.aufrufe[i + 1].zeit >= a.zeit + 20)
                    umfeld("replaced, the next asked for 20 ms or more later", i);
            } else if (waehrendAusfall(a.zeit)) {
                ++inDerAusfallzeit;
            } else {
                ++fehlend;
                if (fehlend <= 10)
                    umfeld("missing", i);
            }
            continue;
        }
        naechster = j + 1;
        zuordnung[i] = gefunden[j].ankunft;
        if (!gefunden[j].fund.ganz) {
            const double laenge =
                1000.0 * static_cast<double>(vorlagen[static_cast<size_t>(a.klang)].size()) /
                klangformat::Rate;
            const bool naechsterKamVorher =
                i + 1 < klang.aufrufe.size() && klang.aufrufe[i + 1].zeit < a.zeit + laenge;
            if (naechsterKamVorher)
                ++vomNaechstenGeschnitten;
            else if (!waehrendAusfall(a.zeit + laenge))
                ++abgeschnitten;
        }
    }

    // Per hit: the press's server stamp to the first sample at the sink. The press that made a
    // hit or applause sound is the last one the server stamped before the call.
    std::vector<double> druckZuSenke, aufrufZuSenke, aufrufdauer;
    std::vector<double> stempel;  // presses' server stamps as CLOCK_MONOTONIC ms (whole ms)
    for (const auto& r : reize)
        if (r.gedruecktServer >= 0)
            if (auto t =
                    serverzeitAufUhr(static_cast<uint32_t>(r.gedruecktServer), r.gedrueckt + 1000))
                stempel.push_back(*t - 0.5);
    std::sort(stempel.begin(), stempel.end());
    size_t trefferklaenge = 0;
    for (size_t i = 0; i < klang.aufrufe.size(); ++i) {
        const Aufruf& a = klang.aufrufe[i];
        aufrufdauer.push_back(a.dauer);
        if (zuordnung[i] < 0)
            continue;
        aufrufZuSenke.push_back(zuordnung[i] - a.zeit);
        if (a.klang != Treffer && a.klang != Applaus)
            continue;
        ++trefferklaenge;
        auto it = std::upper_bound(stempel.begin(), stempel.end(), a.zeit);
        if (it != stempel.begin())
            druckZuSenke.push_back(zuordnung[i] - *std::prev(it));
    }

    // --- The stored times against the server's stamps
    // ------------------------------------------------
    const Anhaengeergebnis anhaengen =
        laufAnhaengen(z, z.lauf.AktuelleZelle, QDateTime::currentDateTime());
    std::vector<double> gespeichert;
    if (anhaengen.angehaengt) {
        const int k = z.ergebnisse.AnzahlMessungen;
        for (int i = 1; i <= z.ergebnisse.AnzahlGueltigerReaktionen[static_cast<size_t>(k)]; ++i)
            gespeichert.push_back(z.ergebnisse.Reaktionszeiten(k, i));
    }
    std::vector<const beobachtung::Reizprotokoll*> gedrueckt;
    for (const auto& r : reize)
        if (r.gedrueckt >= 0)
            gedrueckt.push_back(&r);
    std::vector<double> eigen;
    size_t zuKurz = 0;
    const auto& zeichnungen = beobachteteServerzeit.zeichnungen;
    if (gedrueckt.size() == gespeichert.size())
        for (size_t i = 0; i < gedrueckt.size(); ++i) {
            const auto& r = *gedrueckt[i];
            const auto bild = static_cast<size_t>(&r - reize.data());
            const BeobachteteServerzeit::Zeichnung zg =
                bild < zeichnungen.size() ? zeichnungen[bild] : BeobachteteServerzeit::Zeichnung{};
            const auto e = beobachtung::eigenanteil(r, gespeichert[i], zg.gefragt, zg.gezeichnet);
            if (!e)
                continue;
            eigen.push_back(std::abs(*e));
            if (*e < -1)
                ++zuKurz;
            // Why: how the picture's drawing was timed.
            if (std::abs(*e) >= 2)
                std::fprintf(stderr,
                             "press %zu off by %+.0f ms: picture %zu asked %.2f, drawn %+.2f, "
                             "answer %+.2f ms later, %zu inputs handled before it, %d drawings "
                             "on the cell before the heart\n",
                             i + 1, *e, bild + 1, zg.gefragt, zg.gezeichnet - zg.gefragt,
                             zg.erhalten - zg.gezeichnet, zg.eingabenDazwischen,
                             r.zeichnungenVorHerz);
        }
    const beobachtung::Berichtsabstaende abstaende = beobachtung::berichtsabstaende(reize);

    std::printf(
        "klang_bench: %d pages of %d x %d cells, target time %.0f ms, %s, %s%s, %u cores, "
        "program side %s, watcher %s, recording %s\n",
        seiten, ZellenX, ZellenY, Sollzeit,
        pulse.pipeWire() ? "PipeWire (PulseAudio service)" : "PulseAudio",
        mitLast ? "every core loaded" : "idle",
        mitAusfall ? ", sound server killed and started again" : "",
        std::thread::hardware_concurrency(),
        ohneVorrang ? "at normal priority" : "MAY RAISE ITS PRIORITY",
        bericht.echtzeit ? "at SCHED_FIFO" : "at normal priority",
        mitschnitt.inEchtzeit() ? "at SCHED_FIFO" : "at normal priority");
    std::printf(
        "Run %.0f s, %zu pictures, %zu presses; player built and files decoded in %.1f ms; load "
        "average (1 min) before %s, after %s\n\n",
        dauer, reize.size(), gedrueckt.size(), startDauer, qPrintable(lastVorher),
        qPrintable(lastNachher));
    std::printf("Scheduling (FIFO/RR: real-time priority; nice: normal time sharing):\n%s\n\n",
                qPrintable(planungen.join(QLatin1Char('\n'))));
    std::printf("Sounds asked for               %6zu  (%zu hit or applause)\n",
                klang.aufrufe.size(), trefferklaenge);
    std::printf("  missing                      %6zu\n", fehlend);
    std::printf("  cut short, not by the next   %6zu\n", abgeschnitten);
    std::printf("  cut by the next sound        %6zu\n", vomNaechstenGeschnitten);
    std::printf(
        "  replaced by the next before its first sample %zu (never sent: replaced in the "
        "player %zu)\n",
        vorBeginnGeschnitten, imSpielerErsetzt);
    if (mitAusfall)
        std::printf("  asked for while the server was away (%.1f s) %zu; server back in %.0f ms\n",
                    (wiederDa - weg) / 1000, inDerAusfallzeit, ausfall->zurueck.load() - weg);
    std::printf("  foreign stretches in the recording %zu\n", fremde.size());
    std::printf("  found the stream played out (nothing thrown away) %d\n\n",
                pulse.leerAngetroffen());
    std::printf("[ms]                               median     p95     p99     max      n\n");
    const auto zeile = [](const char* name, const std::vector<double>& w) {
        std::printf("%-32s %8.2f %7.2f %7.2f %7.2f %6zu\n", name, rang(w, 0.5), rang(w, 0.95),
                    rang(w, 0.99), w.empty() ? std::nan("") : *std::max_element(w.begin(), w.end()),
                    w.size());
    };
    zeile("press (server stamp) -> sink", druckZuSenke);
    zeile("PlaySound called -> sink", aufrufZuSenke);
    zeile("replaced: PlaySound -> next's", ersetztWarten);
    zeile("PlaySound holds the UI thread", aufrufdauer);
    zeile("|stored - server-stamped|", eigen);
    std::printf("\nStored times too short by > 1 ms against the server's stamps: %zu\n", zuKurz);
    std::printf(
        "The server's reports of one drawing to two damage objects stamped 1 ms or more "
        "apart: %zu of %zu pictures, at most %.0f ms\n",
        abstaende.spaeter, abstaende.gemessen, abstaende.groesster);
    const int anfragen = serverzeit.anfragen();
    const int antworten = serverzeit.antworten();
    std::printf(
        "Onsets: %d drawings asked for, %d timed by the server's damage report (%.2f %%), %d given "
        "up without one\n",
        anfragen, antworten, anfragen ? 100.0 * antworten / anfragen : 0.0,
        serverzeit.ohneMeldung());
    std::printf(
        "CPU [%% of a core]: UI thread %.1f, sound thread %.2f, whole program %.1f, "
        "sound server %s\n\n",
        100 * cpuUi, 100 * cpuKlang, 100 * cpuProzess,
        cpuServer < 0 ? "-" : qPrintable(QString::number(100 * cpuServer, 'f', 1)));
    if (pipeWire)
        std::printf(
            "Press -> sink: the X server's stamp of the key press (whole ms, cut: up to 1 ms "
            "early) "
            "to the\nmoment the pipe sink's step that held the sound's first sample came out of "
            "its pipe.\n\n");
    else
        std::printf(
            "Press -> sink: the X server's stamp of the key press (whole ms, cut: up to 1 ms "
            "early) "
            "to the\nrecording piece (%.1f ms) that brought the sound's first sample from the null "
            "sink's monitor.\n\n",
            1000.0 * static_cast<double>(mitschnitt::Klangmitschnitt::Stueck) / klangformat::Rate);

    if (gedrueckt.size() != gespeichert.size()) {
        std::printf("MEASUREMENT FAILED: %zu presses sent, %zu times stored\n", gedrueckt.size(),
                    gespeichert.size());
        return 2;
    }
    if (pulse.pipeWire() != pipeWire) {
        std::printf("MEASUREMENT FAILED: the player took the server for %s\n",
                    pulse.pipeWire() ? "PipeWire" : "PulseAudio");
        return 2;
    }
    if (klang.aufrufe.empty() || gefunden.empty()) {
        std::printf("MEASUREMENT FAILED: no sound asked for or none recorded\n");
        return 2;
    }

    bool erreicht = true;
    const auto ziel = [&erreicht](const char* name, double wert, bool ok) {
        std::printf("  %-58s %8.2f  %s\n", name, wert, ok ? "met" : "MISSED");
        erreicht &= ok;
    };
    std::printf("Goals (%s, %s):\n", pipeWire ? "PipeWire" : "PulseAudio",
                mitLast ? "every core loaded" : "idle");
    ziel(">= 500 presses measured", static_cast<double>(gedrueckt.size()), gedrueckt.size() >= 500);
    ziel("sounds missing: none", static_cast<double>(fehlend), fehlend == 0);
    ziel("sounds cut short other than by the next: none", static_cast<double>(abgeschnitten),
         abgeschnitten == 0);
    ziel("foreign samples at the sink: none", static_cast<double>(fremde.size()), fremde.empty());
    if (!mitLast) {
        ziel("press -> sink: median <= 10 ms", rang(druckZuSenke, 0.5),
             rang(druckZuSenke, 0.5) <= 10);
        ziel("press -> sink: p95 <= 20 ms", rang(druckZuSenke, 0.95),
             rang(druckZuSenke, 0.95) <= 20);
    } else {
        ziel("press -> sink: p95 <= 30 ms", rang(druckZuSenke, 0.95),
             rang(druckZuSenke, 0.95) <= 30);
    }
    // A sound replaced before any of it was heard leaves the patient waiting for the next one:
    // that wait is feedback delay too, held to the same p95 bound.
    {
        const double grenze = mitLast ? 30 : 20;
        const double wartezeit = ersetztWarten.empty() ? 0 : rang(ersetztWarten, 0.95);
        ziel(mitLast ? "replaced sounds: call -> next's sound p95 <= 30 ms"
                     : "replaced sounds: call -> next's sound p95 <= 20 ms",
             wartezeit, wartezeit <= grenze);
    }
    ziel("stored - server-stamped: p99 of |x| <= 1 ms", rang(eigen, 0.99),
         !eigen.empty() && rang(eigen, 0.99) <= 1);
    ziel("stored too short against the server's stamps: none", static_cast<double>(zuKurz),
         zuKurz == 0);
    ziel("onsets from the server's stamp >= 99.9 %", anfragen ? 100.0 * antworten / anfragen : 0,
         anfragen > 0 && antworten * 1000 >= anfragen * 999);
    ziel("CPU of the sound thread < 2 % of a core", 100 * cpuKlang, cpuKlang < 0.02);
    ziel("CPU of the whole program < 2 % of a core", 100 * cpuProzess, cpuProzess < 0.02);
    if (mitAusfall) {
        double laengster = 0;
        for (const Aufruf& a : klang.aufrufe)
            if (waehrendAusfall(a.zeit))
                laengster = std::max(laengster, a.dauer);
        ziel("longest PlaySound while the server was away <= 5 ms", laengster, laengster <= 5);
    }
    return erreicht ? 0 : 1;
}
