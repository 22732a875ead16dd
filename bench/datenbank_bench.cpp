// The PostgreSQL store on a local server: saving a run while 20 stations save at once, and
// opening the statistics of the largest person (1000 runs of 1000 times) against the files.
//
// Usage (the test scripts' server, on a Unix socket of its own, with a real server's durability:
// fsync and synchronous_commit on, full_page_writes on; its cluster on a disk, not in memory):
//   bash -c '. scripts/datenbankdienst.sh && trap datenbankdienst_aufraeumen EXIT &&
//            datenbankdienst_einrichten dauerhaft && build/bench/datenbank_bench [--last]'
//   --last     the same with a spinning process per core beside it
//   --warten   also samples what the stations' server processes wait for in the first round
//              (a query every millisecond: it takes a little of the processor itself)
// Each station first goes the program's way to a training (connected at start, the main menu
// read, the person chosen and locked, list and settings saved); while they "train" the server
// makes a checkpoint, as it does every few minutes; then all 20 save their first run at the same
// instant and go on saving as fast as they can.
// Goals: a save <= 20 ms at p99 with 20 stations saving at once, both the store's save (the run's
// insert) and the save screen's whole step (the person's runs loaded, the run appended, saved);
// loading the largest person's runs within the files' time + 50 ms (medians). Exit code 1 when a
// goal is missed, 2 when the server is missing, does not keep commits durable, or a run was lost.

#include <sys/vfs.h>
#include <time.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <latch>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "Benchhilfen.h"
#include "Last.h"
#include "adapter/datenbank/PgVerbindung.h"
#include "adapter/datenbank/PostgresAblage.h"
#include "core/Datenablage.h"
#include "core/ProgrammZustand.h"

namespace {

using Uhr = std::chrono::steady_clock;

double msSeit(Uhr::time_point t0) {
    return std::chrono::duration<double, std::milli>(Uhr::now() - t0).count();
}

double rang(std::vector<double> ms, double anteil) {
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1,
                       static_cast<size_t>(anteil * static_cast<double>(ms.size() - 1) + 0.5))];
}

std::vector<std::pair<QByteArray, QByteArray>> parameter(const QByteArray& db) {
    return {{"host", qgetenv("GLITZER_PG_HOST")},
            {"dbname", db},
            {"user", qgetenv("GLITZER_PG_BENUTZER")}};
}

QByteArray lastmittel() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readLine().split(' ').value(0) : QByteArray("?");
}

// Processor time a process has used so far, from the scheduler's figures in /proc (nanoseconds,
// where the tick counts of /proc/PID/stat come in steps of 10 ms); -1 when unreadable.
double prozessCpuMs(int pid) {
    QFile f(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().split(' ').value(0).toDouble() / 1e6;
}

double fadenCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Where a save screen's step spends its time besides waiting: processor time of the stations'
// server processes (while loading, while saving) and of the stations themselves, summed; the
// first round (all stations at the same instant) apart from the rest.
struct Rechenzeit {
    std::atomic<double> serverLaden{0};
    std::atomic<double> serverSpeichern{0};
    std::atomic<double> station{0};
    std::atomic<double> ersteServerLaden{0};
    std::atomic<double> ersteServerSpeichern{0};
    std::atomic<double> ersteStation{0};
};

constexpr int stationen = 20;
constexpr int laeufeJeStation = 40;
// The runs each station's person has before: a patient some weeks into the training. The save
// screen's question whether the runs a station holds are still the person's reads as many.
constexpr int laeufeVorher = 100;
constexpr int zeitenJeLauf = 120;  // about a run of four pages of 7 x 4

QString personDerStation(int s) {
    return QStringLiteral("Person %1").arg(s);
}

// A practice's store after a while: 200 other persons with 100 runs each (their indexes as large
// as that makes them, and the table analysed as autovacuum leaves it), and the runs the stations'
// persons had before.
bool verlaufAnlegen(PgVerbindung& v) {
    return v.ausfuehren(
               "insert into personen (kennung) select 'Verlauf ' || p "
               "from generate_series(1, 200) p") &&
           v.ausfuehren(
               "insert into laeufe (kennung, nummer, datum, uhrzeit, median, naechste_sollzeit, "
               "reservewert, mittelwert, standardabweichung, auslassungen, "
               "fehlerrueckmeldungen, zeiten) "
               "select 'Verlauf ' || p, k, 45000 + k, 0.5, 300, 320, 0, 310.5, 40.25, 0, 0, "
               "decode(repeat('2c01', 120), 'hex') "
               "from generate_series(1, 200) p, generate_series(1, 100) k") &&
           v.ausfuehren(
               "insert into laeufe (kennung, nummer, datum, uhrzeit, median, naechste_sollzeit, "
               "reservewert, mittelwert, standardabweichung, auslassungen, "
               "fehlerrueckmeldungen, zeiten) "
               "select 'Person ' || s, k, 45000 + k, 0.5, 300, 320, 0, 310.5, 40.25, 0, 0, "
               "decode(repeat('2c01', $3::integer), 'hex') "
               "from generate_series(0, $1::integer - 1) s, generate_series(1, $2::integer) k",
               {pgZahl(stationen), pgZahl(laeufeVorher), pgZahl(zeitenJeLauf)}) &&
           v.befehleAusfuehren("vacuum analyze");
}

// A station as the program runs it up to the end of a run: connected and signed in at start, the
// main menu read (the person count and list, the current person's runs and settings), the person
// chosen, its training lock taken, the list and the settings saved on the way to training. What
// the station's server process has read and compiled by then it keeps for the save after the
// run; whatever it has not, the first save pays, as in the program.
bool stationVorbereiten(PostgresAblage& ablage, ProgrammZustand& z, const QString& person) {
    if (!ablage.verbinden())
        return false;
    ablage.beimStartAufraeumen(z);
    if (!ablage.personenzahlLaden(z) || !ablage.personenlisteLaden(z))
        return false;
    z.personen.Personenkennung = person;
    return ablage.optionenLaden(z) && ablage.ergebnisseLaden(z) && ablage.trainingBeginnen(z) &&
           ablage.personenlisteSpeichern(z) && ablage.optionenSpeichern(z);
}

// What the stations' server processes wait for, sampled from pg_stat_activity while the first
// round runs (--warten): "CPU" is a process running or waiting for a core.
struct Wartestichproben {
    std::map<QByteArray, int> anzahl;
    int stichproben = 0;
};

void warteereignisseSammeln(PgVerbindung& wartung, const QByteArray& db,
                            const std::atomic<int>& ersteFertig, Wartestichproben& w) {
    while (ersteFertig < stationen) {
        PgAntwort a;
        if (!wartung.ausfuehren("select coalesce(wait_event_type || ':' || wait_event, 'CPU') from "
                                "pg_stat_activity where datname = $1 and state = 'active' and "
                                "backend_type = 'client backend'",
                                {db}, &a))
            return;
        ++w.stichproben;
        for (int i = 0; i < a.zeilen(); ++i)
            ++w.anzahl[a.bytes(i, 0)];
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The server's WAL figures since its start (pg_stat_wal; a server process adds its own when it is
// idle for a second or ends).
struct Walstand {
    double saetze = 0;
    double ganzeSeiten = 0;  // full-page images
    double bytes = 0;
    double syncs = 0;
};

bool walstandLesen(PgVerbindung& wartung, Walstand& w) {
    PgAntwort a;
    if (!wartung.ausfuehren("select wal_records, wal_fpi, wal_bytes, wal_sync from pg_stat_wal", {},
                            &a) ||
        a.zeilen() != 1)
        return false;
    w = {a.bytes(0, 0).toDouble(), a.bytes(0, 1).toDouble(), a.bytes(0, 2).toDouble(),
         a.bytes(0, 3).toDouble()};
    return true;
}

// Once the stations' server processes have ended (at most 10 s), with their figures added.
bool walstandNachDenStationen(PgVerbindung& wartung, const QByteArray& db, Walstand& w) {
    const auto frist = Uhr::now() + std::chrono::seconds(10);
    PgAntwort a;
    while (
        Uhr::now() < frist &&
        wartung.ausfuehren("select count(*) from pg_stat_activity where datname = $1", {db}, &a) &&
        a.ganzzahl(0, 0) > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return walstandLesen(wartung, w);
}

// Each station: prepared as above; then, while all of them "train", the server's checkpoint (it
// comes every few minutes, so a real first save after a run writes its pages anew into the WAL);
// then all save their first run at the same instant and go on: load the person's runs, append
// one, save, as the save screen does; the save and the whole step timed, the first round apart.
bool stationenMessen(const QByteArray& db, PgVerbindung& wartung, bool warten,
                     std::vector<double>& speichern, std::vector<double>& schritt,
                     std::vector<double>& ersteSpeichern, std::vector<double>& ersteSchritte,
                     std::vector<std::pair<double, int>>& jeRunde, Rechenzeit& rechenzeit,
                     Wartestichproben& stichproben, Walstand& walVorher) {
    std::vector<std::vector<double>> je(stationen);
    std::vector<std::vector<double>> jeSchritt(stationen);
    std::latch vorbereitet(stationen);
    std::latch los(1);
    // A station ending its session costs its server process work (statistics written, memory
    // given back) that would fall on the last rounds of the others; stations of a practice do
    // not all quit the moment they saved: they stay connected until every one is done.
    std::latch alleGespeichert(stationen);
    std::atomic<int> ersteFertig{0};
    std::atomic<bool> fehler{false};
    std::vector<std::thread> faeden;
    for (int s = 0; s < stationen; ++s)
        faeden.emplace_back([&, s] {
            auto ablage = std::make_shared<PostgresAblage>(parameter(db),
                                                           QStringLiteral("Station %1").arg(s));
            ProgrammZustand z(QStringLiteral("/kein/programmordner"));
            z.ablage = ablage;
            if (!stationVorbereiten(*ablage, z, personDerStation(s)))
                fehler = true;
            vorbereitet.count_down();
            los.wait();
            const int serverprozess = ablage->verbindung().serverprozess();
            const double stationVorher = fadenCpuMs();
            double serverLaden = 0;
            double serverSpeichern = 0;
            for (int i = 0; i < laeufeJeStation && !fehler; ++i) {
                const double server0 = prozessCpuMs(serverprozess);
                const auto beginn = Uhr::now();
                if (!ablage->ergebnisseLaden(z)) {
                    fehler = true;
                    break;
                }
                const double server1 = prozessCpuMs(serverprozess);
                Ergebnisse& e = z.ergebnisse;
                const int k = ++e.AnzahlMessungen;
                e.Median[static_cast<size_t>(k)] = static_cast<int16_t>(300 + i);
                e.AnzahlGueltigerReaktionen[static_cast<size_t>(k)] = zeitenJeLauf;
                for (int t = 1; t <= zeitenJeLauf; ++t)
                    e.Reaktionszeiten(k, t) = static_cast<int16_t>(200 + t);
                const auto t0 = Uhr::now();
                if (!ablage->ergebnisseSpeichern(z))
                    fehler = true;
                je[static_cast<size_t>(s)].push_back(msSeit(t0));
                jeSchritt[static_cast<size_t>(s)].push_back(msSeit(beginn));
                const double server2 = prozessCpuMs(serverprozess);
                if (i == 0) {
                    ++ersteFertig;
                    rechenzeit.ersteStation =
                        rechenzeit.ersteStation + (fadenCpuMs() - stationVorher);
                    rechenzeit.ersteServerLaden = rechenzeit.ersteServerLaden + (server1 - server0);
                    rechenzeit.ersteServerSpeichern =
                        rechenzeit.ersteServerSpeichern + (server2 - server1);
                }
                serverLaden += server1 - server0;
                serverSpeichern += server2 - server1;
            }
            if (je[static_cast<size_t>(s)].empty())
                ++ersteFertig;
            const double stationNachher = fadenCpuMs();
            alleGespeichert.arrive_and_wait();
            ablage->trainingBeenden();
            rechenzeit.station = rechenzeit.station + (stationNachher - stationVorher);
            rechenzeit.serverLaden = rechenzeit.serverLaden + serverLaden;
            rechenzeit.serverSpeichern = rechenzeit.serverSpeichern + serverSpeichern;
        });
    vorbereitet.wait();
    // Training: the stations idle (and report their figures so far to the server's statistics).
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    if (!wartung.befehleAusfuehren("checkpoint") || !walstandLesen(wartung, walVorher))
        fehler = true;
    los.count_down();
    if (warten)
        warteereignisseSammeln(wartung, db, ersteFertig, stichproben);
    for (std::thread& f : faeden)
        f.join();
    for (size_t s = 0; s < je.size(); ++s) {
        speichern.insert(speichern.end(), je[s].begin(), je[s].end());
        schritt.insert(schritt.end(), jeSchritt[s].begin(), jeSchritt[s].end());
        for (size_t i = 0; i < je[s].size(); ++i)
            jeRunde.emplace_back(je[s][i], static_cast<int>(i) + 1);
        if (!je[s].empty()) {
            ersteSpeichern.push_back(je[s].front());
            ersteSchritte.push_back(jeSchritt[s].front());
        }
    }
    return !fehler;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool mitLast = false;
    bool warten = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--last")
            mitLast = true;
        else if (arg == "--warten")
            warten = true;
        else {
            std::fprintf(stderr, "usage: datenbank_bench [--last] [--warten]\n");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("GLITZER_PG_HOST")) {
        std::fprintf(stderr,
                     "GLITZER_PG_HOST is not set: start the server with "
                     "scripts/datenbankdienst.sh (see the top of this file)\n");
        return 2;
    }
    const QByteArray db = "glitzer_bench_" + QByteArray::number(QCoreApplication::applicationPid());
    PgVerbindung wartung(parameter("postgres"));
    if (!wartung.sicherstellen() ||
        !wartung.befehleAusfuehren(("create database " + db).constData())) {
        std::fprintf(stderr, "cannot make the benchmark's database\n");
        return 2;
    }
    // Figures of a server that may lose a committed run say nothing about a real one.
    QByteArray dauerhaft;
    for (const char* einstellung : {"fsync", "synchronous_commit", "full_page_writes"}) {
        PgAntwort a;
        const QByteArray wert =
            wartung.ausfuehren((QByteArray("show ") + einstellung).constData(), {}, &a) &&
                    a.zeilen() == 1
                ? a.bytes(0, 0)
                : QByteArray("?");
        dauerhaft += QByteArray(einstellung) + '=' + wert + ' ';
        if (wert != "on") {
            std::fprintf(stderr,
                         "the server runs with %s=%s: start it with real durability "
                         "(datenbankdienst_einrichten dauerhaft)\n",
                         einstellung, wert.constData());
            wartung.befehleAusfuehren(("drop database " + db).constData());
            return 2;
        }
    }
    // On a file system in memory a sync costs nothing: not a server's disk.
    struct statfs platte {};
    if (statfs(qgetenv("GLITZER_PG_HOST").constData(), &platte) == 0 &&
        platte.f_type == 0x01021994 /* TMPFS_MAGIC */) {
        std::fprintf(stderr, "the server's cluster lies on tmpfs: set TMPDIR to a disk's folder\n");
        wartung.befehleAusfuehren(("drop database " + db).constData());
        return 2;
    }
    PgAntwort methode;
    if (wartung.ausfuehren("show wal_sync_method", {}, &methode) && methode.zeilen() == 1)
        dauerhaft += "wal_sync_method=" + methode.bytes(0, 0);

    std::vector<pid_t> last;
    if (mitLast)
        last = lastStarten();

    int ergebnis = 0;
    {
        // The tables first, as the first station's start makes them, and the persons in the list.
        PostgresAblage aufbau(parameter(db), QStringLiteral("Aufbau"));
        ProgrammZustand z(QStringLiteral("/kein/programmordner"));
        const Personen vorher = z.personen;
        for (int s = 0; s < stationen; ++s)
            z.personen.Personenliste[static_cast<size_t>(s + 1)] = personDerStation(s);
        z.personen.AnzahlPersonen = stationen;
        z.personenlisteLesbar = true;
        if (!aufbau.verbinden() || !aufbau.personenzahlUndListeSpeichern(z, vorher) ||
            !verlaufAnlegen(aufbau.verbindung())) {
            std::fprintf(stderr, "cannot connect\n");
            ergebnis = 2;
        }
    }
    std::vector<double> speichern;
    std::vector<double> schritt;
    std::vector<double> ersteSpeichern;
    std::vector<double> ersteSchritte;
    std::vector<std::pair<double, int>> jeRunde;
    Rechenzeit rechenzeit;
    Wartestichproben stichproben;
    Walstand walVorher;
    Walstand walNachher;
    if (ergebnis == 0 &&
        !stationenMessen(db, wartung, warten, speichern, schritt, ersteSpeichern, ersteSchritte,
                         jeRunde, rechenzeit, stichproben, walVorher))
        ergebnis = 2;
    if (ergebnis == 0 && !walstandNachDenStationen(wartung, db, walNachher))
        ergebnis = 2;
    if (ergebnis == 0) {
        PgVerbindung v(parameter(db));
        PgAntwort a;
        // Every run there, numbered 1 to 140 per person (the key holds each number once).
        constexpr int jePerson = laeufeVorher + laeufeJeStation;
        if (!v.sicherstellen() ||
            !v.ausfuehren("select count(*), count(*) filter (where nummer between 1 and $1) "
                          "from laeufe where kennung like 'Person %'",
                          {pgZahl(jePerson)}, &a) ||
            a.ganzzahl(0, 0) != stationen * jePerson || a.ganzzahl(0, 1) != stationen * jePerson) {
            std::fprintf(stderr, "runs lost\n");
            ergebnis = 2;
        }
    }

    double dbMedian = 0;
    double dateiMedian = 0;
    double ladenServerCpu = 0;
    double ladenStationCpu = 0;
    if (ergebnis == 0) {
        // The largest person, once in the database and once as a file.
        QTemporaryDir ordner;
        ProgrammZustand z(ordner.path());
        QDir().mkpath(z.datenordner());
        z.personen.Personenkennung = QStringLiteral("Voll");
        vollFuellen(z.ergebnisse);
        auto ablage = std::make_shared<PostgresAblage>(parameter(db), QStringLiteral("Statistik"));
        if (!ablage->verbinden() || !ablage->ergebnisseSpeichern(z) || !ErgebnisseSpeichern(z))
            ergebnis = 2;
        const QByteArray erwartet = ergebnisseKodieren(z.ergebnisse);
        std::vector<double> ausDb;
        std::vector<double> ausDatei;
        const int serverprozess = ablage->verbindung().serverprozess();
        for (int i = 0; i < 15 && ergebnis == 0; ++i) {
            // As at a station that holds none of the person's runs yet (the statistics opened
            // elsewhere): runs a station holds unchanged since it saved them are not read again.
            z.ergebnisse.leeren();
            const double serverVorher = prozessCpuMs(serverprozess);
            const double stationVorher = fadenCpuMs();
            auto t0 = Uhr::now();
            if (!ablage->ergebnisseLaden(z))
                ergebnis = 2;
            ausDb.push_back(msSeit(t0));
            ladenStationCpu += fadenCpuMs() - stationVorher;
            ladenServerCpu += prozessCpuMs(serverprozess) - serverVorher;
            if (ergebnisseKodieren(z.ergebnisse) != erwartet)
                ergebnis = 2;
            t0 = Uhr::now();
            if (!ErgebnisseLaden(z))
                ergebnis = 2;
            ausDatei.push_back(msSeit(t0));
        }
        if (ergebnis == 0) {
            dbMedian = rang(ausDb, 0.5);
            dateiMedian = rang(ausDatei, 0.5);
        }
    }
    if (mitLast)
        lastBeenden(last);
    wartung.befehleAusfuehren(("drop database " + db + " with (force)").constData());
    if (ergebnis != 0)
        return ergebnis;

    const double p50 = rang(speichern, 0.5);
    const double p99 = rang(speichern, 0.99);
    const double hoechst = rang(speichern, 1.0);
    const double schrittP99 = rang(schritt, 0.99);
    std::printf("%s, load average %s; server: %s\n",
                mitLast ? "under added load (a spinning process per core)" : "no added load",
                lastmittel().constData(), dauerhaft.constData());
    std::printf(
        "save a run, %d stations at once, %zu saves: median %.2f ms, p99 %.2f ms, max %.2f ms"
        " (goal p99 <= 20 ms)\n",
        stationen, speichern.size(), p50, p99, hoechst);
    std::printf(
        "save screen's step (load the person's runs, append, save): median %.2f ms, p99 %.2f ms,"
        " max %.2f ms (goal p99 <= 20 ms)\n",
        rang(schritt, 0.5), schrittP99, rang(schritt, 1.0));
    const auto schritte = static_cast<double>(schritt.size());
    std::printf(
        "  processor time per step: server process %.2f ms loading + %.2f ms saving, station "
        "%.2f ms (the rest of the step is waiting: for a core, for the disk's sync)\n",
        rechenzeit.serverLaden / schritte, rechenzeit.serverSpeichern / schritte,
        rechenzeit.station / schritte);
    const auto erste = static_cast<double>(ersteSchritte.size());
    std::printf(
        "  first round (the %zu first saves, all at the same instant after a checkpoint): save "
        "median %.2f ms, max %.2f ms; step median %.2f ms, max %.2f ms; server process %.2f ms "
        "loading + %.2f ms saving, station %.2f ms\n",
        ersteSpeichern.size(), rang(ersteSpeichern, 0.5), rang(ersteSpeichern, 1.0),
        rang(ersteSchritte, 0.5), rang(ersteSchritte, 1.0), rechenzeit.ersteServerLaden / erste,
        rechenzeit.ersteServerSpeichern / erste, rechenzeit.ersteStation / erste);
    // The round cannot end before all of its processor time has run on the machine's cores.
    const double ersteRechenzeit =
        rechenzeit.ersteServerLaden + rechenzeit.ersteServerSpeichern + rechenzeit.ersteStation;
    std::printf(
        "  first round's processor time: %.1f ms in all, at least %.1f ms on this machine's %u "
        "cores\n",
        ersteRechenzeit, ersteRechenzeit / std::max(1u, std::thread::hardware_concurrency()),
        std::max(1u, std::thread::hardware_concurrency()));
    std::printf(
        "  WAL of the stations' saves: %.0f records, %.0f full-page images, %.1f kB per save, "
        "%.0f syncs for %zu commits\n",
        walNachher.saetze - walVorher.saetze, walNachher.ganzeSeiten - walVorher.ganzeSeiten,
        (walNachher.bytes - walVorher.bytes) / 1024.0 / schritte,
        walNachher.syncs - walVorher.syncs, speichern.size());
    {
        // Which rounds the slowest saves fall in (1 = the first, all stations at once).
        std::sort(jeRunde.begin(), jeRunde.end(), std::greater<>());
        std::printf("  the 10 slowest saves (ms, round):");
        for (size_t i = 0; i < std::min<size_t>(10, jeRunde.size()); ++i)
            std::printf(" %.1f (%d)", jeRunde[i].first, jeRunde[i].second);
        std::printf("\n");
    }
    if (warten) {
        std::printf("  the stations' server processes in the first round (%d samples):",
                    stichproben.stichproben);
        for (const auto& [ereignis, anzahl] : stichproben.anzahl)
            std::printf(" %s %d", ereignis.constData(), anzahl);
        std::printf("\n");
    }
    std::printf(
        "load 1000 runs x 1000 times: database %.1f ms, file %.1f ms, difference %.1f ms "
        "(goal <= 50 ms), ratio %.2f\n",
        dbMedian, dateiMedian, dbMedian - dateiMedian, dbMedian / dateiMedian);
    std::printf(
        "  processor time per load from the database: server process %.1f ms, program "
        "%.1f ms\n",
        ladenServerCpu / 15, ladenStationCpu / 15);
    const bool erreicht = p99 <= 20.0 && schrittP99 <= 20.0 && dbMedian - dateiMedian <= 50.0;
    std::printf("verdict: %s\n", erreicht ? "every goal met" : "a goal missed");
    return erreicht ? 0 : 1;
}
