// A deletion cut short at any moment by a crash or a power loss: after the next start the person
// is either whole and listed or gone with both files, never listed without them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "core/Datenablage.h"
#include "tests/navigation/Datenhilfen.h"

extern char** environ;

namespace {

using Uhrzeit = std::chrono::steady_clock;

// The helper as a child process; its output is read from a pipe.
class Loeschhelfer {
public:
    explicit Loeschhelfer(const QString& programmordner) {
        int rohr[2];
        if (pipe2(rohr, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t aktionen;
        posix_spawn_file_actions_init(&aktionen);
        posix_spawn_file_actions_adddup2(&aktionen, rohr[1], STDOUT_FILENO);
        QByteArray programm = GLITZER_LOESCH_HELFER;
        QByteArray ordner = QFile::encodeName(programmordner);
        QByteArray person = "Bert";
        char* argumente[] = {programm.data(), ordner.data(), person.data(), nullptr};
        if (posix_spawn(&pid_, programm.constData(), &aktionen, nullptr, argumente, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&aktionen);
        ::close(rohr[1]);
        lesen_ = rohr[0];
    }
    ~Loeschhelfer() {
        toeten();
        if (lesen_ >= 0)
            ::close(lesen_);
    }
    Loeschhelfer(const Loeschhelfer&) = delete;
    Loeschhelfer& operator=(const Loeschhelfer&) = delete;

    // The next line, or an empty text when none came within ten seconds.
    QByteArray zeile() {
        const auto frist = Uhrzeit::now() + std::chrono::seconds(10);
        qsizetype ende;
        while ((ende = puffer_.indexOf('\n')) < 0) {
            const auto rest =
                std::chrono::duration_cast<std::chrono::milliseconds>(frist - Uhrzeit::now());
            pollfd pf{lesen_, POLLIN, 0};
            if (pid_ < 0 || lesen_ < 0 || rest.count() <= 0 ||
                ::poll(&pf, 1, static_cast<int>(rest.count())) <= 0)
                return {};
            char teil[4096];
            const ssize_t n = ::read(lesen_, teil, sizeof teil);
            if (n <= 0)
                return {};
            puffer_.append(teil, n);
        }
        const QByteArray z = puffer_.left(ende);
        puffer_.remove(0, ende + 1);
        return z;
    }

    // True when the kill ended it (it never ends by itself).
    bool toeten() {
        if (pid_ <= 0)
            return false;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    int lesen_ = -1;
    QByteArray puffer_;
};

const QByteArray bertOpt(74, '\x11');
QByteArray bertStats() {
    // A results file of a few pages, so that moving it is not trivially quick.
    QByteArray b(40000, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = static_cast<char>(i * 7);
    return b;
}

void ausgangslage(const TestUmgebung& u) {
    QDir(u.ordner() + "/Daten").removeRecursively();
    QDir().mkpath(u.ordner() + "/Daten");
    personenSpeichern(u, {"Anna", "Bert", "Carl"}, "Bert");
    u.schreiben("Daten/Bert_Opt.dat", bertOpt);
    u.schreiben("Daten/Bert_Stats.dat", bertStats());
    u.schreiben("Daten/Anna_Opt.dat", QByteArray(74, '\x22'));
}

enum class Ausgang { Behalten, Geloescht, Halb };

// The data folder as the next start leaves it.
Ausgang nachDemNeustart(const TestUmgebung& u, std::string& bericht) {
    ProgrammZustand z(u.ordner());
    liegengebliebeneSpeicherdateienEntfernen(z);
    unterbrocheneLoeschungenAbschliessen(z);
    if (!PersonenzahlLaden(z) || !PersonenlisteLaden(z)) {
        bericht = "the person list cannot be read";
        return Ausgang::Halb;
    }
    QStringList liste;
    for (int i = 1; i <= z.personen.AnzahlPersonen; ++i)
        liste << z.personen.Personenliste[static_cast<size_t>(i)];
    const QStringList inhalt = datenordnerInhalt(u);
    const bool annaUnveraendert = u.lesen("Daten/Anna_Opt.dat") == QByteArray(74, '\x22');
    if (liste == QStringList{"Anna", "Bert", "Carl"} && annaUnveraendert &&
        inhalt ==
            QStringList{"Anna_Opt.dat", "Bert_Opt.dat", "Bert_Stats.dat", "init.dat", "list.dat"} &&
        u.lesen("Daten/Bert_Opt.dat") == bertOpt && u.lesen("Daten/Bert_Stats.dat") == bertStats())
        return Ausgang::Behalten;
    if (liste == QStringList{"Anna", "Carl"} && annaUnveraendert &&
        inhalt == QStringList{"Anna_Opt.dat", "init.dat", "list.dat"})
        return Ausgang::Geloescht;
    bericht =
        "list: " + liste.join(',').toStdString() + "; folder: " + inhalt.join(',').toStdString();
    return Ausgang::Halb;
}

}  // namespace

TEST(Loeschabsturz, NachJedemAbbruchIstDiePersonGanzDaOderGanzWeg) {
    TestUmgebung u;
    const unsigned saat = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << saat);
    std::mt19937 zufall(saat);

    // How long a deletion takes here, from undisturbed ones.
    std::vector<double> dauern;
    for (int i = 0; i < 5; ++i) {
        ausgangslage(u);
        Loeschhelfer h(u.ordner());
        ASSERT_EQ(h.zeile(), "bereit");
        const auto beginn = Uhrzeit::now();
        ASSERT_EQ(h.zeile(), "fertig");
        dauern.push_back(
            std::chrono::duration<double, std::micro>(Uhrzeit::now() - beginn).count());
        std::string bericht;
        ASSERT_EQ(nachDemNeustart(u, bericht), Ausgang::Geloescht) << bericht;
    }
    std::nth_element(dauern.begin(), dauern.begin() + 2, dauern.end());
    const double dauerUs = dauern[2];

    // Anywhere from just before the deletion begins to a little after it ended.
    constexpr int Toetungen = 320;
    std::uniform_real_distribution<double> verzoegerung(0.0, 1.3 * dauerUs);
    int behalten = 0;
    int geloescht = 0;
    int mittendrin = 0;  // kills that left the person's files set aside
    for (int runde = 0; runde < Toetungen; ++runde) {
        SCOPED_TRACE(testing::Message() << "kill " << runde + 1);
        ausgangslage(u);
        Loeschhelfer h(u.ordner());
        ASSERT_EQ(h.zeile(), "bereit");
        std::this_thread::sleep_for(
            std::chrono::microseconds(static_cast<long>(verzoegerung(zufall))));
        ASSERT_TRUE(h.toeten());
        if (!QDir(u.ordner() + "/Daten").entryList({"*.geloescht"}, QDir::Files).isEmpty())
            ++mittendrin;
        std::string bericht;
        switch (nachDemNeustart(u, bericht)) {
            case Ausgang::Behalten:
                ++behalten;
                break;
            case Ausgang::Geloescht:
                ++geloescht;
                break;
            case Ausgang::Halb:
                FAIL() << "half deleted: " << bericht;
        }
    }
    // Else every kill came before or after the deletion, and the checks above saw only the
    // state at one end.
    EXPECT_GT(behalten, 0);
    EXPECT_GT(geloescht, 0);
    EXPECT_GT(mittendrin, 0);
    RecordProperty("deletion_median_us", static_cast<int>(dauerUs));
    RecordProperty("kept", behalten);
    RecordProperty("deleted", geloescht);
    RecordProperty("files_set_aside_at_kill", mittendrin);
    std::printf("deletion %.0f us; %d kills: %d kept, %d deleted, %d with files set aside\n",
                dauerUs, Toetungen, behalten, geloescht, mittendrin);
}
