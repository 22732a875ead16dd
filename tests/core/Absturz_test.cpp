// A save cut short by a crash: the results file is the old one or the new one, never a mix, and
// the next start clears away what the save left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "core/Datenablage.h"
#include "tests/core/helfer/Absturzlauf.h"
#include "tests/support/TestUmgebung.h"

extern char** environ;

namespace {

using Uhrzeit = std::chrono::steady_clock;
using std::chrono::microseconds;

// The helper program as a child process; its lines are read from a pipe.
class Helfer {
public:
    Helfer(const QString& programmordner, const QString& kennung) {
        int rohr[2];
        if (pipe2(rohr, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t aktionen;
        posix_spawn_file_actions_init(&aktionen);
        posix_spawn_file_actions_adddup2(&aktionen, rohr[1], STDOUT_FILENO);
        QByteArray programm = GLITZER_ABSTURZ_HELFER;
        QByteArray ordner = programmordner.toLocal8Bit();
        QByteArray person = kennung.toLocal8Bit();
        char* argumente[] = {programm.data(), ordner.data(), person.data(), nullptr};
        if (posix_spawn(&pid_, programm.constData(), &aktionen, nullptr, argumente, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&aktionen);
        ::close(rohr[1]);
        lesen_ = rohr[0];
    }
    ~Helfer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (lesen_ >= 0)
            ::close(lesen_);
    }
    Helfer(const Helfer&) = delete;
    Helfer& operator=(const Helfer&) = delete;

    bool gestartet() const { return pid_ > 0; }

    // Collects the lines that arrive until `frist`, the output ends, or `genug` lines are there.
    void lesenBis(Uhrzeit::time_point frist, size_t genug = SIZE_MAX) {
        while (!ende_ && zeilen.size() < genug) {
            const auto rest = frist - Uhrzeit::now();
            if (rest <= Uhrzeit::duration::zero())
                return;
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(rest).count();
            const timespec warten{static_cast<time_t>(ns / 1'000'000'000),
                                  static_cast<long>(ns % 1'000'000'000)};
            pollfd pf{lesen_, POLLIN, 0};
            if (::ppoll(&pf, 1, &warten, nullptr) > 0)
                lesenWasDaIst();
        }
    }

    // Kills the helper wherever it is, then takes the lines it wrote before. True when the kill
    // ended it; false when it had ended by itself (`beendetMit` is then its exit code).
    bool toeten(int& beendetMit) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        while (!ende_)
            lesenWasDaIst();
        beendetMit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Complete lines so far, each with the time it was seen.
    std::vector<std::pair<QByteArray, Uhrzeit::time_point>> zeilen;

private:
    void lesenWasDaIst() {
        char puffer[4096];
        const ssize_t n = ::read(lesen_, puffer, sizeof puffer);
        if (n <= 0) {
            ende_ = n == 0 || (errno != EINTR && errno != EAGAIN);
            return;
        }
        angefangen_.append(puffer, n);
        qsizetype zeilenende;
        while ((zeilenende = angefangen_.indexOf('\n')) >= 0) {
            zeilen.emplace_back(angefangen_.left(zeilenende), Uhrzeit::now());
            angefangen_.remove(0, zeilenende + 1);
        }
    }

    pid_t pid_ = -1;
    int lesen_ = -1;
    bool ende_ = false;
    QByteArray angefangen_;
};

// The bytes the results file holds after the helper's first n saves.
class Sollstand {
public:
    QByteArray nachSpeicherungen(int n) {
        for (; gefuellt_ < n; ++gefuellt_)
            absturzlaufFuellen(e_, gefuellt_ + 1);
        e_.AnzahlMessungen = static_cast<int16_t>(n);
        return ergebnisseKodieren(e_);
    }

private:
    Ergebnisse e_;
    int gefuellt_ = 0;
};

// Every entry of the data folder, hidden ones too.
QStringList inhaltDesDatenordners(const ProgrammZustand& z) {
    return QDir(z.datenordner())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(Absturz, GetoeteteSpeicherungHinterlaesstAlteOderNeueDateiUndNachDemStartKeineReste) {
    TestUmgebung umgebung;
    ProgrammZustand& z = *umgebung.zustand;
    z.personen.Personenkennung = "Anna";
    const QString datei = z.ergebnisdatei();

    const unsigned saat = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << saat);
    std::mt19937 zufall(saat);

    constexpr int Toetungen = 200;
    // Past this many runs the file starts anew, so that the saves stay quick and the file
    // passes 16 KiB again and again.
    constexpr int NeuAbLaeufen = 80;

    Sollstand soll;
    int stand = 0;           // runs in the file when a helper starts
    QByteArray vorDemStart;  // the file's bytes then (a missing file reads as none)
    double abstandUs = 0;    // running mean of the time from one save to the next; 0: not known
    qsizetype groessteDatei = 0;
    int mitResten = 0;

    for (int runde = 0; runde < Toetungen; ++runde) {
        SCOPED_TRACE(testing::Message() << "kill " << runde + 1 << ", " << stand << " runs");
        if (stand >= NeuAbLaeufen) {
            ASSERT_TRUE(QFile::remove(datei));
            stand = 0;
            vorDemStart.clear();
        }

        Helfer helfer(umgebung.ordner(), "Anna");
        ASSERT_TRUE(helfer.gestartet());
        // The reports after "bereit": the run counts of the completed saves, one after the other.
        int gemeldet = stand;
        size_t gesehen = 1;
        const auto meldungenPruefen = [&] {
            for (; gesehen < helfer.zeilen.size(); ++gesehen) {
                const auto& [zeile, wann] = helfer.zeilen[gesehen];
                ASSERT_EQ(zeile.toInt(), gemeldet + 1) << "report " << zeile.constData();
                ++gemeldet;
                const auto us = std::chrono::duration<double, std::micro>(
                                    wann - helfer.zeilen[gesehen - 1].second)
                                    .count();
                abstandUs = abstandUs > 0 ? 0.8 * abstandUs + 0.2 * us : us;
            }
        };

        // The first helper saves a few times undisturbed, to show how long a save takes here.
        const size_t abwarten = abstandUs > 0 ? 1 : 4;
        helfer.lesenBis(Uhrzeit::now() + std::chrono::seconds(60), abwarten);
        ASSERT_GE(helfer.zeilen.size(), abwarten) << "the helper did not start or save";
        ASSERT_EQ(helfer.zeilen.front().first.toStdString(), "bereit");
        meldungenPruefen();
        if (testing::Test::HasFatalFailure())
            return;

        // Anywhere within about three saves: during loading, encoding, writing, syncing,
        // renaming, or between a save and its report.
        std::uniform_real_distribution<double> verzoegerung(0.0, 3.0 * abstandUs);
        helfer.lesenBis(helfer.zeilen.back().second +
                        microseconds(static_cast<long>(verzoegerung(zufall))));
        int beendetMit = 0;
        ASSERT_TRUE(helfer.toeten(beendetMit)) << "the helper ended by itself, code " << beendetMit;
        meldungenPruefen();
        if (testing::Test::HasFatalFailure())
            return;

        // The save after the last report may have been anywhere, even finished but unreported.
        const QByteArray vorher = gemeldet > stand ? soll.nachSpeicherungen(gemeldet) : vorDemStart;
        const QByteArray nachher = soll.nachSpeicherungen(gemeldet + 1);
        const QByteArray jetzt = umgebung.lesen("Daten/Anna_Stats.dat");
        ASSERT_TRUE(jetzt == vorher || jetzt == nachher)
            << "after " << gemeldet << " reported saves the file has " << jetzt.size()
            << " bytes; before the save in progress " << vorher.size() << ", after it "
            << nachher.size();
        groessteDatei = std::max(groessteDatei, jetzt.size());

        // The next start: the file loads, and the remains of the cut save go.
        ASSERT_TRUE(ErgebnisseLaden(z));
        const int geladen = z.ergebnisse.AnzahlMessungen;
        ASSERT_EQ(geladen, jetzt == nachher ? gemeldet + 1 : gemeldet);
        if (liegengebliebeneSpeicherdateienEntfernen(z) > 0)
            ++mitResten;
        ASSERT_EQ(inhaltDesDatenordners(z).join(" | ").toStdString(), "Anna_Stats.dat");
        ASSERT_EQ(umgebung.lesen("Daten/Anna_Stats.dat"), jetzt);

        stand = geladen;
        vorDemStart = jetzt;
    }

    // Else the kills all came before the first save, and the checks above saw only empty files.
    EXPECT_GT(groessteDatei, 16 * 1024);
    RecordProperty("largest_file_bytes", static_cast<int>(groessteDatei));
    RecordProperty("kills_that_left_a_temporary_file", mitResten);
}

TEST(Absturz, BeimStartWerdenNurResteVonSpeicherungenEntfernt) {
    TestUmgebung umgebung;
    ProgrammZustand& z = *umgebung.zustand;
    z.personen.Personenkennung = "Anna";

    struct Eintrag {
        const char* name;
        bool bleibt;
    };
    const Eintrag dateien[] = {
        {"list.dat.a1B2c3", false}, {"Anna_Stats.dat.Zz9900", false},
        {"init.dat.abcdef", false}, {"Anna_Opt.dat.Qx81Zz", false},
        {"list.dat.a1B2c", true},    // five letters
        {"list.dat.a1B2c3d", true},  // seven
        {"list.dat.ab-cd1", true},   // not only letters and digits
        {"Anna_Stats.dat", true},    // the data file itself
        {"notes.txt.abcdef", true},  // not named after a data file
        {"list.dat", true},
    };
    for (const Eintrag& e : dateien)
        umgebung.schreiben(QStringLiteral("Daten/") + e.name, e.name);
    // A folder named like a leftover, with a file inside.
    ASSERT_TRUE(QDir(z.datenordner()).mkpath("list.dat.abcdef"));
    umgebung.schreiben("Daten/list.dat.abcdef/Anna_Stats.dat.Zz9900", "inside");

    EXPECT_EQ(liegengebliebeneSpeicherdateienEntfernen(z), 4);

    for (const Eintrag& e : dateien) {
        const QString pfad = QStringLiteral("Daten/") + e.name;
        EXPECT_EQ(umgebung.existiert(pfad), e.bleibt) << e.name;
        if (e.bleibt) {
            EXPECT_EQ(umgebung.lesen(pfad), QByteArray(e.name)) << e.name;
        }
    }
    EXPECT_EQ(umgebung.lesen("Daten/list.dat.abcdef/Anna_Stats.dat.Zz9900"), "inside");
    // A second start finds nothing more to remove.
    EXPECT_EQ(liegengebliebeneSpeicherdateienEntfernen(z), 0);
}
