#pragma once

#include <sys/types.h>

#include "dienste/Dienste.h"

// Priority for the UI thread during a run, tried in the order a desktop program may: the
// desktop's RealtimeKit service over the system D-Bus (as PulseAudio and PipeWire ask it), then
// SCHED_FIFO directly where the user's limits allow it, then a lower nice value where permitted;
// without any of them, nothing. Real-time priority always comes with a CPU-time limit
// (RLIMIT_RTTIME): should the thread ever run that long without sleeping, it falls back to normal
// priority instead of holding the computer.
class QtVorrang : public Vorrang {
public:
    QtVorrang();
    ~QtVorrang() override;
    QtVorrang(const QtVorrang&) = delete;
    QtVorrang& operator=(const QtVorrang&) = delete;

    Stufe anheben() override;
    void zuruecksetzen() override;

    // What the last anheben() went through, for the record ("RealtimeKit", "SCHED_FIFO", ...).
    const char* weg() const { return weg_; }

private:
    bool ueberRealtimeKit();
    bool direktEchtzeit();
    bool nice();

    pid_t faden_ = 0;
    Stufe stufe_ = Stufe::Keine;
    int alterNice_ = 0;
    const char* weg_ = "keiner";
};
