#pragma once

// What reached a sink of a PulseAudio server, for the sound tests and the sound benchmark: the
// sink's monitor recorded in the player's format, or (PipeWire) what its pipe sink wrote to its
// named pipe, every piece stamped with CLOCK_MONOTONIC as it arrived; and the player's sounds
// found again in the recording, sample for sample.
//
// The sink must take the player's format (22050 Hz, one channel, 16 bits) at full volume, like
// the sinks that scripts/klangdienst.sh sets up: then the server passes the samples through
// unchanged, and a recorded sound equals its file.

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pulse/pulseaudio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Klangdatei.h"

namespace mitschnitt {

inline double monotonMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

class Klangmitschnitt {
public:
    // Asked of the server: a piece every 2 ms, so that a stamp lies at most 2 ms after its samples
    // arrived.
    static constexpr size_t Stueck = klangformat::Rate / 500;

    ~Klangmitschnitt() { beenden(); }

    // Starts a new recording of `quelle` of the server at `server` ("unix:/path"). False when the
    // server cannot be reached within 5 s. `echtzeit`: the recording thread asks for SCHED_FIFO,
    // so that its stamps do not wait for a busy processor (a benchmark's measuring side).
    bool starten(const std::string& server, const std::string& quelle = "nul.monitor",
                 bool echtzeit = false) {
        return fadenStarten([this, server, quelle, echtzeit] { lesen(server, quelle, echtzeit); });
    }

    // Starts a new recording of what a sink writes to the named pipe `rohr` (PipeWire's pipe sink,
    // scripts/klangdienst.sh): the sink's samples as it plays them, with no client in between
    // that could miss its step. What lay in the pipe from before is thrown away. False when the
    // pipe cannot be opened.
    bool startenAusRohr(const std::string& rohr, bool echtzeit = false) {
        return fadenStarten([this, rohr, echtzeit] { rohrLesen(rohr, echtzeit); });
    }

    void beenden() {
        laeuft_ = false;
        if (faden_.joinable())
            faden_.join();
    }

    // False once the server went away while recording.
    bool verbunden() const { return !abgerissen_.load(); }
    // Whether the recording thread got SCHED_FIFO.
    bool inEchtzeit() const { return echtzeitErhalten_.load(); }

    std::vector<int16_t> proben() const {
        std::lock_guard<std::mutex> s(sperre_);
        return proben_;
    }
    // When sample i had arrived (CLOCK_MONOTONIC, ms); -1 past the end.
    double ankunft(size_t i) const {
        std::lock_guard<std::mutex> s(sperre_);
        const auto it = std::upper_bound(ankuenfte_.begin(), ankuenfte_.end(), i,
                                         [](size_t n, const Ankunft& a) { return n < a.ende; });
        return it == ankuenfte_.end() ? -1 : it->zeit;
    }

private:
    struct Ankunft {
        size_t ende;  // samples recorded up to and with this piece
        double zeit;
    };

    template <typename Lesen>
    bool fadenStarten(Lesen lesen) {
        beenden();
        {
            std::lock_guard<std::mutex> s(sperre_);
            proben_.clear();
            ankuenfte_.clear();
            rest_.clear();
        }
        abgerissen_ = false;
        bereit_ = 0;
        laeuft_ = true;
        faden_ = std::thread(std::move(lesen));
        while (bereit_ == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (bereit_ < 0) {
            beenden();
            return false;
        }
        return true;
    }

    void fadenEinrichten(bool echtzeit) {
        pthread_setname_np(pthread_self(), "mitschnitt");
        if (echtzeit) {
            sched_param p{};
            p.sched_priority = 40;
            echtzeitErhalten_ = pthread_setschedparam(pthread_self(), SCHED_FIFO, &p) == 0;
        }
    }

    // Takes `n` bytes that arrived at `zeit`; a byte left over from an odd piece waits for the
    // next one.
    void ankommen(const char* daten, size_t n, double zeit) {
        std::lock_guard<std::mutex> sperre(sperre_);
        rest_.insert(rest_.end(), daten, daten + n);
        const size_t proben = rest_.size() / sizeof(int16_t);
        if (proben == 0)
            return;
        const size_t alt = proben_.size();
        proben_.resize(alt + proben);
        std::memcpy(proben_.data() + alt, rest_.data(), proben * sizeof(int16_t));
        rest_.erase(rest_.begin(), rest_.begin() + static_cast<long>(proben * sizeof(int16_t)));
        ankuenfte_.push_back({proben_.size(), zeit});
    }

    // The pipe is read as fast as it fills, each piece stamped as it is taken; the sink writes
    // one step of the graph at a time.
    void rohrLesen(const std::string& rohr, bool echtzeit) {
        fadenEinrichten(echtzeit);
        const int fd = open(rohr.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            abgerissen_ = true;
            bereit_ = -1;
            return;
        }
        char puffer[16384];
        while (read(fd, puffer, sizeof puffer) > 0) {
        }
        bereit_ = 1;
        while (laeuft_) {
            pollfd p{fd, POLLIN, 0};
            // Wakes at least every 10 ms to look at laeuft_.
            const int bereit = poll(&p, 1, 10);
            if (bereit < 0 && errno != EINTR)
                break;
            if (bereit <= 0)
                continue;
            const double t = monotonMs();
            const ssize_t n = read(fd, puffer, sizeof puffer);
            if (n > 0)
                ankommen(puffer, static_cast<size_t>(n), t);
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                break;  // no writer left: the server is gone
        }
        if (laeuft_)
            abgerissen_ = true;
        close(fd);
    }

    // One thread with a plain libpulse main loop: it stamps each piece as it takes it.
    void lesen(const std::string& server, const std::string& quelle, bool echtzeit) {
        fadenEinrichten(echtzeit);
        pa_mainloop* schleife = pa_mainloop_new();
        pa_context* kontext =
            pa_context_new(pa_mainloop_get_api(schleife), "Glitzertupfjagen-Mitschnitt");
        pa_stream* strom = nullptr;
        const double frist = monotonMs() + 5000;
        bool fehler =
            pa_context_connect(kontext, server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0;
        while (!fehler && laeuft_) {
            const pa_context_state_t k = pa_context_get_state(kontext);
            if (!PA_CONTEXT_IS_GOOD(k)) {
                fehler = true;
                break;
            }
            if (k == PA_CONTEXT_READY && !strom) {
                const pa_sample_spec format{PA_SAMPLE_S16LE, klangformat::Rate, 1};
                strom = pa_stream_new(kontext, "Mitschnitt", &format, nullptr);
                pa_stream_set_read_callback(strom, gelesen, this);
                pa_buffer_attr puffer{};
                puffer.maxlength = static_cast<uint32_t>(-1);
                puffer.fragsize = static_cast<uint32_t>(Stueck * sizeof(int16_t));
                pa_stream_connect_record(strom, quelle.c_str(), &puffer, PA_STREAM_ADJUST_LATENCY);
            }
            if (strom) {
                const pa_stream_state_t s = pa_stream_get_state(strom);
                if (s == PA_STREAM_READY && bereit_ == 0)
                    bereit_ = 1;
                if (!PA_STREAM_IS_GOOD(s)) {
                    fehler = true;
                    break;
                }
            }
            if (bereit_ == 0 && monotonMs() > frist) {
                fehler = true;
                break;
            }
            // Wakes at least every 10 ms to look at laeuft_.
            if (pa_mainloop_prepare(schleife, 10000) < 0 || pa_mainloop_poll(schleife) < 0 ||
                pa_mainloop_dispatch(schleife) < 0)
                fehler = true;
        }
        if (fehler) {
            if (bereit_ == 0)
                bereit_ = -1;
            abgerissen_ = true;
        }
        if (strom) {
            pa_stream_disconnect(strom);
            pa_stream_unref(strom);
        }
        pa_context_disconnect(kontext);
        pa_context_unref(kontext);
        pa_mainloop_free(schleife);
    }

    static void gelesen(pa_stream* s, size_t, void* selbst) {
        auto* m = static_cast<Klangmitschnitt*>(selbst);
        const double t = monotonMs();
        const void* daten = nullptr;
        size_t laenge = 0;
        while (pa_stream_readable_size(s) > 0 && pa_stream_peek(s, &daten, &laenge) == 0 &&
               laenge > 0) {
            std::lock_guard<std::mutex> sperre(m->sperre_);
            const size_t n = laenge / sizeof(int16_t);
            if (daten)
                m->proben_.insert(m->proben_.end(), static_cast<const int16_t*>(daten),
                                  static_cast<const int16_t*>(daten) + n);
            else  // a hole in the recording: silence
                m->proben_.insert(m->proben_.end(), n, 0);
            m->ankuenfte_.push_back({m->proben_.size(), t});
            pa_stream_drop(s);
        }
    }

    std::thread faden_;
    std::atomic<bool> laeuft_{false};
    std::atomic<bool> abgerissen_{false};
    std::atomic<bool> echtzeitErhalten_{false};
    std::atomic<int> bereit_{0};  // 1: recording, -1: failed
    mutable std::mutex sperre_;
    std::vector<int16_t> proben_;
    std::vector<Ankunft> ankuenfte_;
    std::vector<char> rest_;  // a byte of a sample that the pipe gave without its other byte
};

// A PulseAudio server of the caller's own, as scripts/klangdienst.sh starts one (see there): one
// null sink "nul" in the player's format, a Unix socket in `ordner`. For tests and benchmarks
// that kill the server and start it again; any thread may do either. Left behind by a crashed
// caller, it ends itself 30 s after its last client.
class PrivaterServer {
public:
    explicit PrivaterServer(std::string ordner) : ordner_(std::move(ordner)) {}
    ~PrivaterServer() { beenden(SIGTERM); }
    PrivaterServer(const PrivaterServer&) = delete;
    PrivaterServer& operator=(const PrivaterServer&) = delete;

    std::string adresse() const { return "unix:" + ordner_ + "/native"; }
    pid_t pid() const { return pid_; }

    // Starts it and waits until it takes a recording, at most 20 s.
    bool starten() {
        const std::string senke =
            "module-null-sink sink_name=nul rate=" + std::to_string(klangformat::Rate) +
            " channels=1 format=s16le norewinds=1";
        const std::string protokoll =
            "module-native-protocol-unix socket=" + ordner_ + "/native auth-anonymous=1";
        const char* argumente[] = {"pulseaudio",
                                   "-n",
                                   "--daemonize=no",
                                   "--exit-idle-time=30",
                                   "--use-pid-file=no",
                                   "--log-level=error",
                                   "-L",
                                   senke.c_str(),
                                   "-L",
                                   protokoll.c_str(),
                                   nullptr};
        std::vector<std::string> umgebung = {"HOME=" + ordner_, "XDG_RUNTIME_DIR=" + ordner_,
                                             "PULSE_RUNTIME_PATH=" + ordner_};
        if (const char* pfad = getenv("PATH"))
            umgebung.push_back(std::string("PATH=") + pfad);
        std::vector<char*> env;
        for (std::string& e : umgebung)
            env.push_back(e.data());
        env.push_back(nullptr);
        chmod(ordner_.c_str(), 0700);
        // Its log stays out of the test's output (it reports, for one, that it copies blocks it
        // cannot share with the recording client; harmless).
        posix_spawn_file_actions_t dateien;
        posix_spawn_file_actions_init(&dateien);
        posix_spawn_file_actions_addopen(&dateien, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&dateien, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int fehler = posix_spawnp(&pid_, "pulseaudio", &dateien, nullptr,
                                        const_cast<char**>(argumente), env.data());
        posix_spawn_file_actions_destroy(&dateien);
        if (fehler != 0) {
            pid_ = -1;
            return false;
        }
        const double ende = monotonMs() + 20000;
        while (monotonMs() < ende) {
            Klangmitschnitt probe;
            if (probe.starten(adresse()))
                return true;
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // SIGKILL: gone at once, as a crash; SIGTERM: the server's own ending.
    void beenden(int signal) {
        if (pid_ <= 0)
            return;
        kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    std::string ordner_;
    pid_t pid_ = -1;
};

// A sound found in a recording.
struct Fund {
    int klang = -1;       // index into the sounds looked for; -1: samples of no sound
    size_t beginn = 0;    // recording sample of the sound's first sample
    size_t gespielt = 0;  // samples of the sound that arrived, from its start
    bool ganz = false;    // it arrived to its last sample
};

// Walks the recording and tells which sounds arrived where and how much of each. A sound ends
// where the recording stops matching it: at its end, or where another sound took its place.
// A match shorter than `mindestens` samples counts as none; samples that match no sound come as
// one Fund with klang -1 per stretch.
inline std::vector<Fund> klaengeFinden(const std::vector<int16_t>& a,
                                       const std::vector<std::vector<int16_t>>& klaenge,
                                       size_t mindestens = 16) {
    std::vector<size_t> erstesHoerbares;
    for (const auto& k : klaenge) {
        size_t f = 0;
        while (f < k.size() && k[f] == 0)
            ++f;
        erstesHoerbares.push_back(f);
    }
    std::vector<Fund> funde;
    size_t pos = 0;
    while (pos < a.size()) {
        if (a[pos] == 0) {
            ++pos;
            continue;
        }
        Fund bester;
        size_t besteLaenge = 0;
        for (size_t k = 0; k < klaenge.size(); ++k) {
            const size_t f = erstesHoerbares[k];
            if (f >= klaenge[k].size() || pos < f)
                continue;
            const size_t beginn = pos - f;
            size_t m = f;
            while (m < klaenge[k].size() && beginn + m < a.size() && a[beginn + m] == klaenge[k][m])
                ++m;
            if (m - f > besteLaenge) {
                besteLaenge = m - f;
                bester = {static_cast<int>(k), beginn, m, m == klaenge[k].size()};
            }
        }
        if (besteLaenge >= mindestens) {
            funde.push_back(bester);
            pos = bester.beginn + bester.gespielt;
            continue;
        }
        if (funde.empty() || funde.back().klang != -1 ||
            funde.back().beginn + funde.back().gespielt != pos)
            funde.push_back({-1, pos, 0, false});
        ++funde.back().gespielt;
        ++pos;
    }
    return funde;
}

}  // namespace mitschnitt
