#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

#include "dienste/Dienste.h"

struct pa_context;
struct pa_io_event;
struct pa_mainloop_api;
struct pa_server_info;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;

// Plays the feedback sounds through the desktop's sound server: PulseAudio, or PipeWire through
// its PulseAudio service. One playback stream with a small buffer stays open for the whole
// program run, so a sound starts within milliseconds; a new sound throws away what is left of
// the one before in the server and takes its place. The files are decoded once (vorladen).
// The buffer's length depends on the server: PipeWire needs a longer one.
//
// All talk with the server runs on a thread of libpulse; PlaySound only hands the samples over
// and never waits for that thread or the server. Without a server the sounds stay silent; the
// player tries to reach the server again every second, so sounds resume once it is back.
class PulseKlang : public Klang {
public:
    // `server`: the server's address (e.g. "unix:/run/user/1000/pulse/native"); empty: the
    // desktop's own, found the way every PulseAudio client finds it.
    explicit PulseKlang(const QString& server = {});
    ~PulseKlang() override;
    PulseKlang(const PulseKlang&) = delete;
    PulseKlang& operator=(const PulseKlang&) = delete;

    // Decodes the files now, so that playing them later reads no file.
    void vorladen(const QStringList& pfade);
    void PlaySound(const QString& pfad) override;
    // Whether a stream to the server is open, so that sounds are heard.
    bool verbunden() const { return bereit_.load(); }
    // Connections that reached a ready stream, the first one included.
    int verbindungen() const { return verbindungen_.load(); }
    // Whether the server of the open stream is PipeWire's PulseAudio service.
    bool pipeWire() const { return pipeWire_.load(); }
    // Sounds replaced by a newer one before libpulse's thread took them: they were never sent,
    // as the newer one would have cut them at once.
    int uebersprungen() const { return uebersprungen_.load(); }
    // Sounds that found the stream played out: nothing was left to throw away.
    int leerAngetroffen() const { return leerAngetroffen_.load(); }

private:
    using Proben = std::vector<int16_t>;
    const Proben& proben(const QString& pfad);

    // These run on libpulse's thread, or with its lock held.
    void verbinden();
    void trennen();
    void spaeterVerbinden();
    void stromOeffnen(bool pipeWire);
    static void serverBekannt(pa_context* k, const pa_server_info* info, void* selbst);
    void abspielen(const Proben& p);
    static void kontextGeaendert(pa_context* k, void* selbst);
    static void stromGeaendert(pa_stream* s, void* selbst);
    static void leergelaufen(pa_stream* s, void* selbst);
    static void wiederholen(pa_mainloop_api* api, pa_time_event* e, const struct timeval*,
                            void* selbst);
    void verlangtesSpielen();
    friend struct PulseKlangWecker;

    QByteArray server_;
    std::map<QString, Proben> klaenge_;  // its elements stay where they are as it grows
    pa_threaded_mainloop* schleife_ = nullptr;
    pa_context* kontext_ = nullptr;
    pa_stream* strom_ = nullptr;
    pa_time_event* wiederholung_ = nullptr;
    // PlaySound leaves the sound here and wakes libpulse's thread through the event counter.
    std::atomic<const Proben*> verlangt_{nullptr};
    std::atomic<uint64_t> verlangtSeit_{0};  // microseconds, libpulse's monotonic clock
    int wecker_ = -1;
    pa_io_event* weckerEreignis_ = nullptr;
    // A sound asked for before the first connection was ready (the fanfare at start-up).
    const Proben* wartend_ = nullptr;
    uint64_t wartendSeit_ = 0;  // microseconds, libpulse's monotonic clock
    uint64_t pufferUs_ = 0;     // the open stream's target length
    // The server reported the stream empty, and when all written so far can have played
    // (microseconds, libpulse's monotonic clock): nothing is left to throw away then.
    bool leerGemeldet_ = false;
    uint64_t ausgespieltAb_ = 0;
    std::atomic<bool> bereit_{false};
    std::atomic<bool> pipeWire_{false};
    std::atomic<int> verbindungen_{0};
    std::atomic<int> uebersprungen_{0};
    std::atomic<int> leerAngetroffen_{0};
};
