#pragma once

// The watching side of the reaction-time benchmark: a process of its own on its own X
// connection (plain Xlib, no Qt) that plays the patient. It sees each picture appear through
// XDamage on the training window, reads the cell's pixels to tell the heart's red, stamps the
// onset with CLOCK_MONOTONIC, and presses the space key through XTest at a chosen reaction time
// after it. It also notes when the picture goes away again.
//
// The program side talks to it through two pipes (Befehl, then for Beginnen a Sitzung and its
// cells; after Beenden the watcher answers with a Bericht and one Reizprotokoll per picture).
//
// Include after every Qt header: Xlib defines KeyPress, True, False and more; they are
// undefined at the end of this file.

#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <random>
#include <vector>

#include "Leitung.h"
#include "core/Serverzeitrechnung.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

namespace beobachtung {

using leitung::ganzLesen;
using leitung::ganzSchreiben;
using leitung::monotonMs;

enum class Befehl : int32_t { Beginnen = 1, Beenden = 2, Schluss = 3 };

// A cell of the grid in window pixels.
struct Zelle {
    int32_t x = 0, y = 0, breite = 0, hoehe = 0;
};

struct Sitzung {
    uint32_t fenster = 0;  // X window id of the training screen
    int32_t zellenProSeite = 0;
    double sollzeit = 0;  // ms
    uint32_t saat = 0;    // for the chosen reaction times
};

// One picture as the watcher saw it; all readings on CLOCK_MONOTONIC in ms, -1 for none.
struct Reizprotokoll {
    double erschienen = -1;    // damage event that showed the heart in the cell
    double gedrueckt = -1;     // reading just before the key press was sent
    double verschwunden = -1;  // first damage after it that showed the cell without the heart
    double gewollt = 0;        // the reaction time aimed at
    // The X server's own stamps (its CLOCK_MONOTONIC in whole ms, 32 bits), -1 for none: the
    // damage report that showed the heart (see sitzungBeobachten), and the key press as the
    // program's window got it.
    double gezeichnetServer = -1;
    double gedruecktServer = -1;
    // How much later the server stamped its report of that drawing to an older damage object
    // (ms), -1 for none.
    double berichtsabstand = -1;
    int32_t zelle = 0;  // 1-based, as the program counts
    // Drawings on the cell, after it was seen empty, that did not show the heart yet.
    int32_t zeichnungenVorHerz = 0;
};

struct Bericht {
    int32_t anzahl = 0;        // Reizprotokoll records that follow
    int32_t echtzeit = 0;      // 1: the watcher ran at SCHED_FIFO
    int32_t xFehler = 0;       // X errors (e.g. the window gone before the damage was freed)
    int32_t eingerichtet = 0;  // 1: X connection, XDamage and XTest were available
};

// The moment the heart was drawn, on the program's clock, to judge a stored time by: the earliest
// report of that drawing. The server writes each damage object's report with the time of writing,
// the newest object's first; the program makes its object right before drawing, so its report may
// be the earliest. It counts when it must be of the same drawing: the watcher saw nothing else
// drawn on the cell since it was empty, it came after the program asked for the drawing (the
// stamp is cut to whole ms: up to 1 ms before), and it is not later than the watcher's.
// `gefragt`, `programm`: when the program asked and its report, on its clock, -1 for none.
inline std::optional<double> gezeichnetAufUhr(const Reizprotokoll& r, double gefragt,
                                              double programm) {
    if (r.gezeichnetServer < 0)
        return std::nullopt;
    const std::optional<double> beobachtet =
        serverzeitAufUhr(static_cast<uint32_t>(r.gezeichnetServer), r.erschienen + 1);
    if (!beobachtet)
        return std::nullopt;
    if (programm >= 0 && gefragt >= 0 && programm >= gefragt - 1 && r.zeichnungenVorHerz == 0 &&
        programm < *beobachtet)
        return programm;
    return beobachtet;
}

// The program's share of one stored time in ms: stored minus the server-stamped reaction time
// (the press's stamp minus the drawing's, as gezeichnetAufUhr takes it); empty without stamps.
inline std::optional<double> eigenanteil(const Reizprotokoll& r, double gespeichert, double gefragt,
                                         double programm) {
    if (r.gedruecktServer < 0)
        return std::nullopt;
    const std::optional<double> gezeichnet = gezeichnetAufUhr(r, gefragt, programm);
    const std::optional<double> taste =
        serverzeitAufUhr(static_cast<uint32_t>(r.gedruecktServer), r.gedrueckt + 1000);
    if (!gezeichnet || !taste)
        return std::nullopt;
    return gespeichert - (*taste - *gezeichnet);
}

// How much later the server stamped its reports of the pictures' drawings to an older damage
// object than to a newer one.
struct Berichtsabstaende {
    size_t gemessen = 0;
    size_t spaeter = 0;  // stamped later by 1 ms or more
    double groesster = 0;
};
inline Berichtsabstaende berichtsabstaende(const std::vector<Reizprotokoll>& reize) {
    Berichtsabstaende b;
    for (const Reizprotokoll& r : reize) {
        if (r.berichtsabstand < 0)
            continue;
        ++b.gemessen;
        if (r.berichtsabstand >= 1)
            ++b.spaeter;
        b.groesster = std::max(b.groesster, r.berichtsabstand);
    }
    return b;
}

// The reaction times the watcher aims at: seven in ten spread over 150 to 380 ms, two into the
// last 2.5 ms of the presentation, one after its end (so that the picture is taken away and its
// end can be timed).
inline double gewollteReaktionszeit(int nummer, double sollzeit, std::mt19937& zufall) {
    const int art = nummer % 10;
    if (art < 7)
        return std::uniform_real_distribution<>(150, 380)(zufall);
    if (art < 9)
        return sollzeit - std::uniform_real_distribution<>(0.1, 2.5)(zufall);
    return sollzeit + std::uniform_real_distribution<>(5, 60)(zufall);
}

// The heart's red against the white of the picture, the grey face and the dark purple of a
// filled frame.
inline bool herzrot(unsigned long pixel, const XImage* bild) {
    const auto kanal = [pixel](unsigned long maske) {
        if (maske == 0)
            return 0ul;
        unsigned long wert = pixel & maske;
        while ((maske & 1ul) == 0) {
            maske >>= 1;
            wert >>= 1;
        }
        return wert * 255 / maske;
    };
    const unsigned long r = kanal(bild->red_mask);
    const unsigned long g = kanal(bild->green_mask);
    const unsigned long b = kanal(bild->blue_mask);
    return r > 120 && g < 90 && b < 100 && r > b + 60;
}

inline int xFehlerZaehler = 0;
inline int xFehlerZaehlen(Display*, XErrorEvent*) {
    ++xFehlerZaehler;
    return 0;
}

class Beobachter {
public:
    Beobachter(int befehle, int antworten) : befehle_(befehle), antworten_(antworten) {}
    ~Beobachter() {
        if (dpy_ != nullptr)
            XCloseDisplay(dpy_);
    }

    // Serves sessions until Schluss or the program side is gone. Returns the exit code.
    int laufen() {
        echtzeit_ = echtzeitVerlangen();
        einrichten();
        for (;;) {
            Befehl befehl{};
            if (!ganzLesen(befehle_, &befehl, sizeof befehl) || befehl == Befehl::Schluss)
                return 0;
            if (befehl != Befehl::Beginnen)
                return 2;
            Sitzung s;
            if (!ganzLesen(befehle_, &s, sizeof s) || s.zellenProSeite < 1)
                return 2;
            std::vector<Zelle> zellen(static_cast<size_t>(s.zellenProSeite));
            if (!ganzLesen(befehle_, zellen.data(), zellen.size() * sizeof(Zelle)))
                return 2;
            if (eingerichtet_)
                sitzungBeobachten(s, zellen);
            else if (!aufBeendenWarten())
                return 2;
            if (!berichten())
                return 2;
        }
    }

private:
    // The measuring side may run at real-time priority; whether it got it is reported.
    static bool echtzeitVerlangen() {
        sched_param p{};
        p.sched_priority = 50;
        if (sched_setscheduler(0, SCHED_FIFO, &p) != 0)
            return false;
        mlockall(MCL_CURRENT | MCL_FUTURE);
        return true;
    }

    void einrichten() {
        XSetErrorHandler(xFehlerZaehlen);
        dpy_ = XOpenDisplay(nullptr);
        if (dpy_ == nullptr)
            return;
        int fehlerBasis = 0;
        int a = 0, b = 0, c = 0, d = 0;
        if (!XDamageQueryExtension(dpy_, &schadenBasis_, &fehlerBasis) ||
            !XTestQueryExtension(dpy_, &a, &b, &c, &d))
            return;
        taste_ = XKeysymToKeycode(dpy_, XK_space);
        eingerichtet_ = taste_ != 0;
    }

    bool aufBeendenWarten() {
        Befehl befehl{};
        return ganzLesen(befehle_, &befehl, sizeof befehl) && befehl == Befehl::Beenden;
    }

    bool berichten() {
        Bericht b;
        b.anzahl = static_cast<int32_t>(protokoll_.size());
        b.echtzeit = echtzeit_ ? 1 : 0;
        b.xFehler = xFehlerZaehler;
        b.eingerichtet = eingerichtet_ ? 1 : 0;
        return ganzSchreiben(antworten_, &b, sizeof b) &&
               ganzSchreiben(antworten_, protokoll_.data(),
                             protokoll_.size() * sizeof(Reizprotokoll));
    }

    static bool trifft(const XRectangle& flaeche, const Zelle& z) {
        return flaeche.x < z.x + z.breite && z.x < flaeche.x + flaeche.width &&
               flaeche.y < z.y + z.hoehe && z.y < flaeche.y + flaeche.height;
    }

    // True when a tenth of the sampled pixels of the cell show the heart's red.
    bool herzIn(Window fenster, const Zelle& z) {
        XImage* bild = XGetImage(dpy_, fenster, z.x, z.y, static_cast<unsigned>(z.breite),
                                 static_cast<unsigned>(z.hoehe), AllPlanes, ZPixmap);
        if (bild == nullptr)
            return false;
        int rot = 0, proben = 0;
        for (int y = 1; y < z.hoehe; y += 3)
            for (int x = 1; x < z.breite; x += 3) {
                ++proben;
                if (herzrot(XGetPixel(bild, x, y), bild))
                    ++rot;
            }
        XDestroyImage(bild);
        return proben > 0 && rot * 10 >= proben;
    }

    // `fuer`: the record the press is meant for, -1 for the start key.
    void taste(long fuer) {
        tastenFuer_.push_back(fuer);
        XTestFakeKeyEvent(dpy_, taste_, True, CurrentTime);
        XFlush(dpy_);
        XTestFakeKeyEvent(dpy_, taste_, False, CurrentTime);
        XSync(dpy_, False);
    }

    void sitzungBeobachten(const Sitzung& s, const std::vector<Zelle>& zellen) {
        protokoll_.clear();
        const Window fenster = s.fenster;
        std::mt19937 zufall(s.saat);
        // The server stamps each damage report when it writes it, the newest object's first; on
        // a busy computer reports of one drawing lie milliseconds apart. The newer object is the
        // one watched; the older one shows how much later a report can be stamped.
        const Damage aelter = XDamageCreate(dpy_, fenster, XDamageReportRawRectangles);
        const Damage schaden = XDamageCreate(dpy_, fenster, XDamageReportRawRectangles);
        // The key presses as the window gets them, for the server's stamp of each.
        XSelectInput(dpy_, fenster, KeyPressMask);
        tastenFuer_.clear();
        XSync(dpy_, False);

        // The picture of the next cell counts only once the cell was seen without one: the first
        // cell of a page still shows the hit heart of the page before until the page is cleared.
        size_t erwartet = 0;
        bool scharf = !herzIn(fenster, zellen[0]);
        long aktuell = -1;  // the record of the picture shown last
        int32_t zeichnungenVorHerz = 0;
        // The start key, once the program is in its event loop.
        const double startzeit = monotonMs() + 500;
        bool gestartet = false;
        // The last stretch before a press is spun, not slept.
        constexpr double spinstrecke = 0.3;

        for (;;) {
            while (XPending(dpy_) > 0) {
                XEvent e;
                XNextEvent(dpy_, &e);
                const double t = monotonMs();
                if (e.type == KeyPress && e.xkey.keycode == taste_ && !tastenFuer_.empty()) {
                    const long fuer = tastenFuer_.front();
                    tastenFuer_.pop_front();
                    if (fuer >= 0)
                        protokoll_[static_cast<size_t>(fuer)].gedruecktServer =
                            static_cast<double>(e.xkey.time);
                    continue;
                }
                if (e.type != schadenBasis_ + XDamageNotify)
                    continue;
                const XRectangle flaeche = reinterpret_cast<XDamageNotifyEvent&>(e).area;
                const double stempel =
                    static_cast<double>(reinterpret_cast<XDamageNotifyEvent&>(e).timestamp);
                if (reinterpret_cast<XDamageNotifyEvent&>(e).damage == aelter) {
                    if (aktuell >= 0) {
                        Reizprotokoll& r = protokoll_[static_cast<size_t>(aktuell)];
                        // Stamps are 32-bit milliseconds: the distance is taken modulo 2^32.
                        const auto spaeter =
                            static_cast<uint32_t>(static_cast<uint32_t>(stempel) -
                                                  static_cast<uint32_t>(r.gezeichnetServer));
                        if (r.berichtsabstand < 0 && r.gezeichnetServer >= 0 &&
                            trifft(flaeche, zellen[static_cast<size_t>(r.zelle - 1)]) &&
                            spaeter < 60000)
                            r.berichtsabstand = spaeter;
                    }
                    continue;
                }
                if (aktuell >= 0) {
                    Reizprotokoll& r = protokoll_[static_cast<size_t>(aktuell)];
                    const Zelle& z = zellen[static_cast<size_t>(r.zelle - 1)];
                    if (r.verschwunden < 0 && trifft(flaeche, z) && !herzIn(fenster, z))
                        r.verschwunden = t;
                }
                const Zelle& naechste = zellen[erwartet];
                if (!trifft(flaeche, naechste))
                    continue;
                if (!herzIn(fenster, naechste)) {
                    if (scharf)
                        ++zeichnungenVorHerz;
                    scharf = true;
                    continue;
                }
                if (!scharf)
                    continue;
                // A new picture. A press still due for the one before goes out first.
                if (aktuell >= 0 && protokoll_[static_cast<size_t>(aktuell)].gedrueckt < 0) {
                    protokoll_[static_cast<size_t>(aktuell)].gedrueckt = monotonMs();
                    taste(aktuell);
                }
                Reizprotokoll r;
                r.erschienen = t;
                r.gezeichnetServer = stempel;
                r.zeichnungenVorHerz = zeichnungenVorHerz;
                zeichnungenVorHerz = 0;
                r.zelle = static_cast<int32_t>(erwartet + 1);
                r.gewollt = gewollteReaktionszeit(static_cast<int>(protokoll_.size()) + 1,
                                                  s.sollzeit, zufall);
                protokoll_.push_back(r);
                aktuell = static_cast<long>(protokoll_.size()) - 1;
                erwartet = (erwartet + 1) % zellen.size();
                scharf = !herzIn(fenster, zellen[erwartet]);
            }

            double ziel = -1;
            if (!gestartet)
                ziel = startzeit;
            else if (aktuell >= 0 && protokoll_[static_cast<size_t>(aktuell)].gedrueckt < 0)
                ziel = protokoll_[static_cast<size_t>(aktuell)].erschienen +
                       protokoll_[static_cast<size_t>(aktuell)].gewollt;
            if (ziel >= 0 && monotonMs() >= ziel - spinstrecke) {
                double jetzt = monotonMs();
                while (jetzt < ziel)
                    jetzt = monotonMs();
                if (gestartet)
                    protokoll_[static_cast<size_t>(aktuell)].gedrueckt = jetzt;
                taste(gestartet ? aktuell : -1);
                gestartet = true;
                continue;
            }

            pollfd fds[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {befehle_, POLLIN, 0}};
            const double schlaf = ziel >= 0 ? ziel - spinstrecke - monotonMs() : 200.0;
            timespec frist{};
            const auto ns = static_cast<long long>(std::max(0.0, schlaf) * 1e6);
            frist.tv_sec = static_cast<time_t>(ns / 1000000000);
            frist.tv_nsec = static_cast<long>(ns % 1000000000);
            if (ppoll(fds, 2, &frist, nullptr) < 0 && errno != EINTR)
                break;
            if ((fds[1].revents & (POLLIN | POLLHUP)) != 0) {
                Befehl befehl{};
                // Beenden, or the program side is gone: either way this session is over.
                ganzLesen(befehle_, &befehl, sizeof befehl);
                break;
            }
        }
        // The window may be gone already; the error that brings is only counted.
        XDamageDestroy(dpy_, schaden);
        XDamageDestroy(dpy_, aelter);
        XSync(dpy_, False);
    }

    int befehle_;
    int antworten_;
    Display* dpy_ = nullptr;
    int schadenBasis_ = 0;
    KeyCode taste_ = 0;
    bool echtzeit_ = false;
    bool eingerichtet_ = false;
    std::vector<Reizprotokoll> protokoll_;
    std::deque<long> tastenFuer_;  // presses sent whose stamp has not come back yet
};

}  // namespace beobachtung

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
