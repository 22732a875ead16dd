#include "adapter/PulseKlang.h"

#include <pulse/pulseaudio.h>
#include <sys/eventfd.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>

#include "core/Klangdatei.h"

namespace {
// What the server keeps of a sound ahead of the sink. Small, so that a new sound starts at once;
// the sink's own latency follows it (ADJUST_LATENCY).
constexpr pa_usec_t PufferUs = 10 * PA_USEC_PER_MSEC;
// PipeWire's PulseAudio service runs its whole graph in steps derived from this length: the
// stream asks for a quarter of it, and the graph takes the power of two below (at 22050 Hz 256
// samples, 11.6 ms, for 80 ms; 128 samples, 5.8 ms, for 40 ms). A step the server's threads miss
// leaves a hole of silence in the sound playing; steps of 5.8 ms were missed often enough, even
// on an idle computer, that one sound in twenty or thirty had a hole. The longer step costs a few
// milliseconds before a sound starts.
constexpr pa_usec_t PufferPipeWireUs = 80 * PA_USEC_PER_MSEC;
// Waiting for a server that is not there.
constexpr pa_usec_t WiederholungUs = 1 * PA_USEC_PER_SEC;
// A sound asked for while the first connection was still being made plays once it is ready,
// unless it is older than this: feedback that comes late is worse than none.
constexpr pa_usec_t HoechstensNachgeholtUs = 500 * PA_USEC_PER_MSEC;

constexpr pa_sample_spec strom{PA_SAMPLE_S16LE, klangformat::Rate, 1};

// Holds libpulse's lock for the scope.
class Sperre {
public:
    explicit Sperre(pa_threaded_mainloop* s) : s_(s) { pa_threaded_mainloop_lock(s_); }
    ~Sperre() { pa_threaded_mainloop_unlock(s_); }
    Sperre(const Sperre&) = delete;
    Sperre& operator=(const Sperre&) = delete;

private:
    pa_threaded_mainloop* s_;
};

void fertig(pa_operation* o) {
    if (o)
        pa_operation_unref(o);
}
}  // namespace

// libpulse's thread, woken by PlaySound.
struct PulseKlangWecker {
    static void geweckt(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* selbst) {
        uint64_t zaehler = 0;
        [[maybe_unused]] const ssize_t n = read(fd, &zaehler, sizeof zaehler);
        static_cast<PulseKlang*>(selbst)->verlangtesSpielen();
    }
};

PulseKlang::PulseKlang(const QString& server) : server_(server.toUtf8()) {
    schleife_ = pa_threaded_mainloop_new();
    if (!schleife_)
        return;
    pa_threaded_mainloop_set_name(schleife_, "klang");
    wecker_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    {
        Sperre sperre(schleife_);
        if (wecker_ >= 0) {
            pa_mainloop_api* api = pa_threaded_mainloop_get_api(schleife_);
            weckerEreignis_ =
                api->io_new(api, wecker_, PA_IO_EVENT_INPUT, PulseKlangWecker::geweckt, this);
        }
        verbinden();
    }
    if (pa_threaded_mainloop_start(schleife_) < 0) {
        trennen();
        pa_threaded_mainloop_free(schleife_);
        schleife_ = nullptr;
    }
}

PulseKlang::~PulseKlang() {
    if (!schleife_)
        return;
    {
        Sperre sperre(schleife_);
        trennen();
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(schleife_);
        if (wiederholung_) {
            api->time_free(wiederholung_);
            wiederholung_ = nullptr;
        }
        if (weckerEreignis_) {
            api->io_free(weckerEreignis_);
            weckerEreignis_ = nullptr;
        }
    }
    pa_threaded_mainloop_stop(schleife_);
    pa_threaded_mainloop_free(schleife_);
    if (wecker_ >= 0)
        close(wecker_);
}

void PulseKlang::vorladen(const QStringList& pfade) {
    for (const QString& p : pfade)
        proben(p);
}

const PulseKlang::Proben& PulseKlang::proben(const QString& pfad) {
    auto it = klaenge_.find(pfad);
    if (it == klaenge_.end())
        it = klaenge_.emplace(pfad, klangdateiLesen(pfad)).first;
    return it->second;
}

// Hands the sound to libpulse's thread without taking its lock: that thread may hold it for a
// while when the computer is busy, and the training screen must not wait for it.
void PulseKlang::PlaySound(const QString& pfad) {
    const Proben& p = proben(pfad);
    if (!weckerEreignis_)
        return;
    verlangtSeit_ = pa_rtclock_now();
    if (verlangt_.exchange(&p))
        ++uebersprungen_;
    const uint64_t eins = 1;
    // Fails only when the counter is full, and then the thread is woken anyway.
    [[maybe_unused]] const ssize_t n = write(wecker_, &eins, sizeof eins);
}

void PulseKlang::verlangtesSpielen() {
    // Only the latest sound counts: it would have cut the ones before at once.
    const Proben* p = verlangt_.exchange(nullptr);
    if (!p)
        return;
    if (bereit_.load()) {
        abspielen(*p);
    } else if (kontext_ && verbindungen_.load() == 0) {
        wartend_ = p;
        wartendSeit_ = verlangtSeit_.load();
    }
}

// A missing sound still cuts the one before: every PlaySound replaces what is heard.
void PulseKlang::abspielen(const Proben& p) {
    // Only what still plays is thrown away. On PipeWire a flush costs the next sound a step of
    // the graph (11.6 ms) in about one case of five, and most sounds come after the one before
    // has ended. The server's report that the stream ran dry counts only once everything written
    // can have played: a report on its way from before the last sound must not skip its cut.
    if (!leerGemeldet_ || pa_rtclock_now() < ausgespieltAb_)
        fertig(pa_stream_flush(strom_, nullptr, nullptr));
    else
        ++leerAngetroffen_;
    if (p.empty())
        return;
    leerGemeldet_ = false;
    const size_t bytes = p.size() * sizeof(int16_t);
    pa_stream_write(strom_, p.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE);
    size_t geschrieben = bytes;
    // PipeWire plays a stream only in whole requests and holds back a last part shorter than
    // one, which the next sound's flush then throws away: the sound's end would be cut. Silence
    // after it carries the end out.
    if (pipeWire_) {
        static const std::vector<int16_t> stille(
            pa_usec_to_bytes(PufferPipeWireUs, &strom) / sizeof(int16_t), 0);
        pa_stream_write(strom_, stille.data(), stille.size() * sizeof(int16_t), nullptr, 0,
                        PA_SEEK_RELATIVE);
        geschrieben += stille.size() * sizeof(int16_t);
    }
    ausgespieltAb_ = pa_rtclock_now() + pa_bytes_to_usec(geschrieben, &strom);
    // A sound shorter than the buffer would otherwise wait for more data before it starts.
    if (bytes < pa_usec_to_bytes(pufferUs_, &strom))
        fertig(pa_stream_trigger(strom_, nullptr, nullptr));
}

void PulseKlang::verbinden() {
    pa_proplist* eigenschaften = pa_proplist_new();
    pa_proplist_sets(eigenschaften, PA_PROP_APPLICATION_NAME, "Glitzertupfjagen");
    pa_proplist_sets(eigenschaften, PA_PROP_APPLICATION_ID, "de.torvink.Glitzertupfjagen");
    pa_proplist_sets(eigenschaften, PA_PROP_APPLICATION_ICON_NAME, "de.torvink.Glitzertupfjagen");
    kontext_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(schleife_),
                                            "Glitzertupfjagen", eigenschaften);
    pa_proplist_free(eigenschaften);
    if (!kontext_) {
        spaeterVerbinden();
        return;
    }
    pa_context_set_state_callback(kontext_, kontextGeaendert, this);
    // Never start a server of our own: the desktop runs one, or there is none to be heard.
    if (pa_context_connect(kontext_, server_.isEmpty() ? nullptr : server_.constData(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        trennen();
        spaeterVerbinden();
    }
}

void PulseKlang::trennen() {
    bereit_ = false;
    if (strom_) {
        pa_stream_set_state_callback(strom_, nullptr, nullptr);
        pa_stream_set_underflow_callback(strom_, nullptr, nullptr);
        pa_stream_disconnect(strom_);
        pa_stream_unref(strom_);
        strom_ = nullptr;
        leerGemeldet_ = false;
    }
    if (kontext_) {
        pa_context_set_state_callback(kontext_, nullptr, nullptr);
        pa_context_disconnect(kontext_);
        pa_context_unref(kontext_);
        kontext_ = nullptr;
    }
}

void PulseKlang::spaeterVerbinden() {
    if (wiederholung_)
        return;
    timeval wann{};
    gettimeofday(&wann, nullptr);
    pa_timeval_add(&wann, WiederholungUs);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(schleife_);
    wiederholung_ = api->time_new(api, &wann, wiederholen, this);
}

void PulseKlang::wiederholen(pa_mainloop_api* api, pa_time_event* e, const timeval*, void* selbst) {
    auto* k = static_cast<PulseKlang*>(selbst);
    api->time_free(e);
    k->wiederholung_ = nullptr;
    k->verbinden();
}

void PulseKlang::kontextGeaendert(pa_context* kontext, void* selbst) {
    auto* k = static_cast<PulseKlang*>(selbst);
    switch (pa_context_get_state(kontext)) {
        case PA_CONTEXT_READY:
            // The stream's buffer depends on which server this is.
            fertig(pa_context_get_server_info(kontext, serverBekannt, k));
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            // The server is gone (or was never there): start afresh a little later.
            k->trennen();
            k->spaeterVerbinden();
            break;
        default:
            break;
    }
}

void PulseKlang::serverBekannt(pa_context* kontext, const pa_server_info* info, void* selbst) {
    auto* k = static_cast<PulseKlang*>(selbst);
    if (kontext != k->kontext_ || k->strom_)
        return;
    // pipewire-pulse calls itself "PulseAudio (on PipeWire 0.3.65)". Without an answer the
    // server stays unknown, and PulseAudio's length is taken.
    k->stromOeffnen(info && info->server_name && std::strstr(info->server_name, "PipeWire"));
}

void PulseKlang::stromOeffnen(bool pipeWire) {
    pipeWire_ = pipeWire;
    pufferUs_ = pipeWire ? PufferPipeWireUs : PufferUs;
    pa_proplist* eigenschaften = pa_proplist_new();
    pa_proplist_sets(eigenschaften, PA_PROP_MEDIA_NAME, "Rückmeldung");
    strom_ = pa_stream_new_with_proplist(kontext_, "Rückmeldung", &strom, nullptr, eigenschaften);
    pa_proplist_free(eigenschaften);
    if (!strom_) {
        trennen();
        spaeterVerbinden();
        return;
    }
    pa_stream_set_state_callback(strom_, stromGeaendert, this);
    pa_stream_set_underflow_callback(strom_, leergelaufen, this);
    pa_buffer_attr puffer{};
    puffer.maxlength = static_cast<uint32_t>(-1);
    puffer.tlength = static_cast<uint32_t>(pa_usec_to_bytes(pufferUs_, &strom));
    puffer.prebuf = static_cast<uint32_t>(-1);
    puffer.minreq = static_cast<uint32_t>(-1);
    puffer.fragsize = static_cast<uint32_t>(-1);
    if (pa_stream_connect_playback(strom_, nullptr, &puffer, PA_STREAM_ADJUST_LATENCY, nullptr,
                                   nullptr) < 0) {
        trennen();
        spaeterVerbinden();
    }
}

void PulseKlang::leergelaufen(pa_stream* s, void* selbst) {
    auto* k = static_cast<PulseKlang*>(selbst);
    if (s == k->strom_)
        k->leerGemeldet_ = true;
}

void PulseKlang::stromGeaendert(pa_stream* s, void* selbst) {
    auto* k = static_cast<PulseKlang*>(selbst);
    switch (pa_stream_get_state(s)) {
        case PA_STREAM_READY:
            k->bereit_ = true;
            ++k->verbindungen_;
            if (k->wartend_ && pa_rtclock_now() - k->wartendSeit_ <= HoechstensNachgeholtUs)
                k->abspielen(*k->wartend_);
            k->wartend_ = nullptr;
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            // The sink went away without another to move to, or the server dropped the stream.
            k->trennen();
            k->spaeterVerbinden();
            break;
        default:
            break;
    }
}
