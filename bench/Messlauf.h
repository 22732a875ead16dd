#pragma once

// What the benchmarks that watch a real training run share on the program side: the channel to
// the watcher process (XBeobachter.h), and giving up the right to raise the priority, as a
// user's program has none.
//
// Include after every Qt header (XBeobachter.h brings Xlib).

#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "XBeobachter.h"

namespace beobachtung {

// The program side's end of the watcher: a child process started before Qt, two pipes.
class Beobachterkanal {
public:
    bool starten() {
        int befehle[2], antworten[2];
        if (pipe(befehle) != 0 || pipe(antworten) != 0)
            return false;
        pid_ = fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(befehle[1]);
            close(antworten[0]);
            Beobachter beobachter(befehle[0], antworten[1]);
            _exit(beobachter.laufen());
        }
        close(befehle[0]);
        close(antworten[1]);
        befehle_ = befehle[1];
        antworten_ = antworten[0];
        return true;
    }

    bool beginnen(const Sitzung& s, const std::vector<Zelle>& zellen) {
        const auto befehl = Befehl::Beginnen;
        return ganzSchreiben(befehle_, &befehl, sizeof befehl) &&
               ganzSchreiben(befehle_, &s, sizeof s) &&
               ganzSchreiben(befehle_, zellen.data(), zellen.size() * sizeof(Zelle));
    }

    bool beenden(Bericht& bericht, std::vector<Reizprotokoll>& reize) {
        const auto befehl = Befehl::Beenden;
        if (!ganzSchreiben(befehle_, &befehl, sizeof befehl) ||
            !ganzLesen(antworten_, &bericht, sizeof bericht) || bericht.anzahl < 0)
            return false;
        reize.resize(static_cast<size_t>(bericht.anzahl));
        return ganzLesen(antworten_, reize.data(), reize.size() * sizeof(Reizprotokoll));
    }

    void schliessen() {
        if (pid_ <= 0)
            return;
        const auto befehl = Befehl::Schluss;
        ganzSchreiben(befehle_, &befehl, sizeof befehl);
        close(befehle_);
        close(antworten_);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int befehle_ = -1;
    int antworten_ = -1;
};

// The program side as a user's program: neither real-time scheduling nor a lower nice value may
// be had, even as root (CAP_SYS_NICE is given up). Returns whether a request for SCHED_FIFO is
// now refused.
inline bool vorrangAbgeben() {
    const rlimit keins{0, 0};
    setrlimit(RLIMIT_RTPRIO, &keins);
    setrlimit(RLIMIT_NICE, &keins);
    __user_cap_header_struct kopf{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct daten[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &kopf, daten) != 0)
        return false;
    const auto maske = static_cast<__u32>(CAP_TO_MASK(CAP_SYS_NICE));
    auto& teil = daten[CAP_TO_INDEX(CAP_SYS_NICE)];
    teil.effective &= ~maske;
    teil.permitted &= ~maske;
    teil.inheritable &= ~maske;
    if (syscall(SYS_capset, &kopf, daten) != 0)
        return false;
    sched_param p{};
    p.sched_priority = 1;
    if (sched_setscheduler(0, SCHED_FIFO, &p) == 0) {
        p.sched_priority = 0;
        sched_setscheduler(0, SCHED_OTHER, &p);
        return false;
    }
    return true;
}

}  // namespace beobachtung
