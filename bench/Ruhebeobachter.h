#pragma once

// The user's side of the screen benchmarks: a process of its own on its own X connection (plain
// Xlib, no Qt) that clicks or moves the mouse through XTest and watches the whole screen through
// XDamage on the root window until it has settled, that is until nothing was drawn for a given
// quiet time. The time reported is the last drawing before that quiet time, measured from the
// moment the input was sent: what a user waits for after a click.
//
// Start it before Qt (fork), send it an Auftrag per step through one pipe and read the Antwort
// from the other; the program side keeps its event loop running meanwhile.
//
// Include after every Qt header: Xlib defines KeyPress, True, False and more; they are
// undefined at the end of this file.

#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Leitung.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

namespace ruhe {

using leitung::ganzLesen;
using leitung::ganzSchreiben;
using leitung::monotonMs;

enum class Art : int32_t {
    Klick = 1,     // the pointer is moved to (x, y) first; then the left button is clicked
    Bewegung = 2,  // the pointer is moved to (x, y)
    Schluss = 3,   // the watcher ends
    Abwarten = 4,  // nothing is sent; only the screen is watched until it has settled
};

struct Auftrag {
    Art art = Art::Schluss;
    int32_t x = 0;  // screen pixels
    int32_t y = 0;
    double ruheMs = 250;         // quiet time that counts as settled
    double hoechstensMs = 5000;  // gives up after this long
    // Settled only after a drawing of at least this many pixels in one report (a new screen:
    // most of the screen), however long the program takes before it.
    int32_t mindestPixel = 1;
    int32_t reserviert = 0;
};

struct Antwort {
    double bisRuhigMs = -1;    // last drawing after the input minus the moment it was sent
    int32_t zeichnungen = 0;   // damage reports seen after the input
    int32_t eingerichtet = 0;  // 1: X connection, XDamage and XTest were available
    int32_t zuLang = 0;        // 1: the screen did not settle within hoechstensMs
    int32_t reserviert = 0;
};

class Beobachter {
public:
    Beobachter(int auftraege, int antworten) : auftraege_(auftraege), antworten_(antworten) {}
    ~Beobachter() {
        if (dpy_ != nullptr)
            XCloseDisplay(dpy_);
    }

    int laufen() {
        // The measuring side may run at real-time priority, so that a loaded machine delays the
        // program, not the watch.
        sched_param p{};
        p.sched_priority = 40;
        if (sched_setscheduler(0, SCHED_FIFO, &p) == 0)
            mlockall(MCL_CURRENT | MCL_FUTURE);
        einrichten();
        for (;;) {
            Auftrag a;
            if (!ganzLesen(auftraege_, &a, sizeof a) || a.art == Art::Schluss)
                return 0;
            Antwort antwort;
            antwort.eingerichtet = eingerichtet_ ? 1 : 0;
            if (eingerichtet_)
                ausfuehren(a, antwort);
            if (!ganzSchreiben(antworten_, &antwort, sizeof antwort))
                return 2;
        }
    }

private:
    void einrichten() {
        dpy_ = XOpenDisplay(nullptr);
        if (dpy_ == nullptr)
            return;
        int fehlerBasis = 0, a = 0, b = 0, c = 0, d = 0;
        if (!XDamageQueryExtension(dpy_, &schadenBasis_, &fehlerBasis) ||
            !XTestQueryExtension(dpy_, &a, &b, &c, &d))
            return;
        // The root window sees what every window draws.
        schaden_ = XDamageCreate(dpy_, DefaultRootWindow(dpy_), XDamageReportRawRectangles);
        XSync(dpy_, False);
        eingerichtet_ = true;
    }

    // Damage reports until nothing was drawn for ruheMs (or hoechstensMs has passed since
    // `seit`): the moment of the last one, -1 for none.
    double bisRuhig(double seit, double ruheMs, double hoechstensMs, int32_t mindestPixel,
                    int32_t& anzahl, bool& zuLang) {
        double letzte = -1;
        bool grossGenug = mindestPixel <= 0;
        anzahl = 0;
        zuLang = false;
        for (;;) {
            while (XPending(dpy_) > 0) {
                XEvent e;
                XNextEvent(dpy_, &e);
                if (e.type == schadenBasis_ + XDamageNotify) {
                    letzte = monotonMs();
                    ++anzahl;
                    const XRectangle& flaeche = reinterpret_cast<XDamageNotifyEvent&>(e).area;
                    grossGenug |= flaeche.width * flaeche.height >= mindestPixel;
                    if (protokoll_) {
                        const XRectangle& r = reinterpret_cast<XDamageNotifyEvent&>(e).area;
                        std::fprintf(stderr, "  damage %8.3f ms  %dx%d+%d+%d\n", letzte - seit,
                                     r.width, r.height, r.x, r.y);
                    }
                }
            }
            const double jetzt = monotonMs();
            const double ruhigAb = (letzte < 0 ? seit : letzte) + ruheMs;
            if (jetzt >= ruhigAb && grossGenug)
                return letzte;
            if (jetzt - seit >= hoechstensMs) {
                zuLang = true;
                return letzte;
            }
            pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
            const double warten =
                std::min(grossGenug ? ruhigAb : seit + hoechstensMs, seit + hoechstensMs) - jetzt;
            poll(&fd, 1, std::max(1, static_cast<int>(warten)));
        }
    }

    void ausfuehren(const Auftrag& a, Antwort& antwort) {
        if (a.art == Art::Klick) {
            // The pointer reaches the button first (a hover look is drawn then, not counted).
            XTestFakeMotionEvent(dpy_, -1, a.x, a.y, CurrentTime);
            XSync(dpy_, False);
            int32_t n = 0;
            bool zuLang = false;
            bisRuhig(monotonMs(), std::min(a.ruheMs, 150.0), 400, 0, n, zuLang);
        }
        const double t0 = monotonMs();
        if (protokoll_)
            std::fprintf(stderr, "input at %.3f\n", t0);
        if (a.art == Art::Klick) {
            XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
            XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
        } else if (a.art == Art::Bewegung) {
            XTestFakeMotionEvent(dpy_, -1, a.x, a.y, CurrentTime);
        }
        XFlush(dpy_);
        bool zuLang = false;
        const double letzte =
            bisRuhig(t0, a.ruheMs, a.hoechstensMs, a.mindestPixel, antwort.zeichnungen, zuLang);
        antwort.bisRuhigMs = letzte < 0 ? -1 : letzte - t0;
        antwort.zuLang = zuLang ? 1 : 0;
    }

    int auftraege_;
    int antworten_;
    Display* dpy_ = nullptr;
    int schadenBasis_ = 0;
    Damage schaden_ = 0;
    bool eingerichtet_ = false;
    // RUHE_PROTOKOLL=1 in the environment: every damage report is written to stderr.
    bool protokoll_ = std::getenv("RUHE_PROTOKOLL") != nullptr;
};

// The program side's end of the two pipes. starten() forks the watcher; call it before Qt makes
// any thread.
class Kanal {
public:
    bool starten() {
        int auftraege[2], antworten[2];
        if (pipe(auftraege) != 0 || pipe(antworten) != 0)
            return false;
        pid_ = fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(auftraege[1]);
            close(antworten[0]);
            Beobachter beobachter(auftraege[0], antworten[1]);
            _exit(beobachter.laufen());
        }
        close(auftraege[0]);
        close(antworten[1]);
        auftraege_ = auftraege[1];
        antworten_ = antworten[0];
        return true;
    }

    bool senden(const Auftrag& a) { return ganzSchreiben(auftraege_, &a, sizeof a); }
    bool empfangen(Antwort& antwort) { return ganzLesen(antworten_, &antwort, sizeof antwort); }
    int antwortDeskriptor() const { return antworten_; }

    void schliessen() {
        if (pid_ <= 0)
            return;
        Auftrag schluss;
        schluss.art = Art::Schluss;
        senden(schluss);
        close(auftraege_);
        close(antworten_);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int auftraege_ = -1;
    int antworten_ = -1;
};

}  // namespace ruhe

// Xlib's macros would clash with Qt names in the code that follows.
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef Expose
#undef None
#undef True
#undef False
#undef Bool
#undef Status
#undef Unsorted
#undef CursorShape
#undef FontChange
#undef Always
#undef Success
