#pragma once

// The road a user takes to a screen, for the screen benchmarks: the program with its real
// screens and navigator on a temporary program folder that holds one person's files, and the
// steps of a user sent through the X server by the watcher process (Ruhebeobachter.h), each
// timed until the screen has settled.

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QScreen>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "Bildschirmdienste.h"
#include "adapter/EreignisWarten.h"
#include "adapter/QtDienste.h"
#include "app/Anwendung.h"
#include "core/Datenablage.h"
#include "core/ProgrammZustand.h"
#include "core/Uhr.h"
#include "core/Zufall.h"
#include "werkzeug/Bildschirmwerkzeug.h"

// Xlib after every Qt header.
#include "Ruhebeobachter.h"

struct StillerKlang : Klang {
    void PlaySound(const QString&) override {}
};

// The program as main builds it, with silent messages and sounds and no printer, on a
// temporary program folder. `fuellen` gives the one person "Bench" her results and settings;
// they are written to her files, which the screens read as they would at a user's.
class BenchProgramm {
public:
    template <typename Fuellen>
    explicit BenchProgramm(Fuellen fuellen) {
        // The program folder as installed: data, and the pictures the screens show.
        const QDir programmordner(ordner_.path());
        programmordner.mkpath(QStringLiteral("Daten"));
        programmordner.mkpath(QStringLiteral("Bilder"));
        const QDir bilder(QStringLiteral(GLITZER_ASSETS_DIR "/Bilder"));
        for (const QString& name : bilder.entryList(QDir::Files))
            QFile::copy(bilder.filePath(name),
                        programmordner.filePath(QStringLiteral("Bilder/") + name));
        zustand_ = std::make_unique<ProgrammZustand>(ordner_.path());
        ProgrammZustand& z = *zustand_;
        startschrittAusfuehren(z, bildschirm_.breiteTwips(), bildschirm_.hoeheTwips(),
                               farbe3DHell());
        z.personen.AnzahlPersonen = 1;
        z.personen.Personenliste[1] = QStringLiteral("Bench");
        z.personen.Personenkennung = QStringLiteral("Bench");
        // A person's settings as the program makes them: the defaults first.
        OptionenZuruecksetzen(z.optionen, z.standard);
        ZellengroesseBerechnen(z.optionen, bildschirm_.breiteTwips(), bildschirm_.hoeheTwips());
        fuellen(z);
        gespeichert_ = PersonenzahlSpeichern(z) && PersonenlisteSpeichern(z) &&
                       OptionenSpeichern(z) && ErgebnisseSpeichern(z);

        d_.zustand = &z;
        d_.uhr = &uhr_;
        d_.warten = &warten_;
        d_.meldungen = &meldungen_;
        d_.klang = &klang_;
        d_.bildschirm = &bildschirm_;
        d_.drucker = &drucker_;
        d_.navigator = &folge_;
        d_.zufall = &zufall_;
    }

    bool gespeichert() const { return gespeichert_; }
    Dienste& dienste() { return d_; }
    ProgrammZustand& zustand() { return *zustand_; }
    QtBildschirm& bildschirm() { return bildschirm_; }

private:
    QTemporaryDir ordner_;
    std::unique_ptr<ProgrammZustand> zustand_;
    SteadyUhr uhr_;
    EreignisWarten warten_{uhr_};
    StilleMeldungen meldungen_;
    StillerKlang klang_;
    QtBildschirm bildschirm_;
    KeinDrucker drucker_;
    SaatZufall zufall_{1};
    Dienste d_;
    Bildschirmfolge folge_{d_};
    bool gespeichert_ = false;
};

// The visible screen of that name, or null.
inline QWidget* sichtbarerBildschirm(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QString::fromUtf8(name))
            return w;
    return nullptr;
}

inline double prozessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// What the kernel counts of a process, summed over its threads: the processor time it had and
// the time it stood ready to run while no core was free (/proc/PID/task/*/schedstat, ns).
struct Rechenzeit {
    double cpuMs = 0;
    double wartenMs = 0;
};

inline Rechenzeit rechenzeit(pid_t pid) {
    Rechenzeit r;
    if (pid <= 0)
        return r;
    const QDir aufgaben(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : aufgaben.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile datei(aufgaben.filePath(tid + QStringLiteral("/schedstat")));
        if (!datei.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> felder = datei.readAll().simplified().split(' ');
        if (felder.size() < 2)
            continue;
        r.cpuMs += felder[0].toDouble() / 1e6;
        r.wartenMs += felder[1].toDouble() / 1e6;
    }
    return r;
}

// The X server that $DISPLAY names (Xvfb or Xorg started with ":N" among its arguments), or 0.
inline pid_t xServerPid() {
    const QByteArray anzeige = qgetenv("DISPLAY");
    const QByteArray nummer = anzeige.mid(anzeige.indexOf(':')).split('.').value(0);
    if (nummer.size() < 2)
        return 0;
    for (const QString& eintrag : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool zahl = false;
        const pid_t pid = eintrag.toInt(&zahl);
        if (!zahl)
            continue;
        QFile datei(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!datei.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> argumente = datei.readAll().split('\0');
        const QByteArray name = argumente.value(0).split('/').last();
        if ((name == "Xvfb" || name == "Xorg") && argumente.contains(nummer))
            return pid;
    }
    return 0;
}

// Of the last step: the program's processor time in ms (what the step costs apart from waiting
// for a core on a loaded machine), and how the wall time splits between the program and the X
// server, each computing or waiting for a core.
inline double letzteSchrittCpuMs = 0;
inline Rechenzeit letzterSchrittProgramm;
inline Rechenzeit letzterSchrittXServer;

// Sends a step to the watcher and keeps the program's event loop running until it answers.
inline ruhe::Antwort schrittMessen(ruhe::Kanal& kanal, const ruhe::Auftrag& auftrag) {
    static const pid_t xServer = xServerPid();
    ruhe::Antwort antwort;
    // The readings in the order that keeps reading /proc out of the program's figures: the X
    // server's first, the process's own clock last before the step and first after it.
    const Rechenzeit xVorher = rechenzeit(xServer);
    const Rechenzeit programmVorher = rechenzeit(getpid());
    const double cpuVorher = prozessCpuMs();
    if (!kanal.senden(auftrag))
        return antwort;
    QEventLoop schleife;
    QSocketNotifier bereit(kanal.antwortDeskriptor(), QSocketNotifier::Read);
    QObject::connect(&bereit, &QSocketNotifier::activated, &schleife, &QEventLoop::quit);
    schleife.exec();
    kanal.empfangen(antwort);
    letzteSchrittCpuMs = prozessCpuMs() - cpuVorher;
    const Rechenzeit programm = rechenzeit(getpid());
    const Rechenzeit x = rechenzeit(xServer);
    letzterSchrittProgramm = {programm.cpuMs - programmVorher.cpuMs,
                              programm.wartenMs - programmVorher.wartenMs};
    letzterSchrittXServer = {x.cpuMs - xVorher.cpuMs, x.wartenMs - xVorher.wartenMs};
    // Screens closed meanwhile are deleted now, as the program's own event loop would.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return antwort;
}

// A click on the middle of a control, or a pointer movement to a point of a window, until the
// screen has settled: the milliseconds, or -1 when nothing was drawn or it did not settle.
// `neuerBildschirm`: the click opens another screen; it counts only once that is drawn.
inline double klicken(ruhe::Kanal& kanal, QWidget* ziel, bool neuerBildschirm = false,
                      double ruheMs = 250) {
    if (ziel == nullptr) {
        std::fprintf(stderr, "a control to click is missing\n");
        return -1;
    }
    const QPoint mitte = ziel->mapToGlobal(ziel->rect().center());
    const QSize bildschirm = ziel->screen()->size();
    const int mindestPixel =
        neuerBildschirm ? bildschirm.width() * bildschirm.height() * 9 / 10 : 1;
    const ruhe::Antwort a = schrittMessen(
        kanal, {ruhe::Art::Klick, mitte.x(), mitte.y(), ruheMs, 5000, mindestPixel, 0});
    return a.zuLang != 0 ? -1 : a.bisRuhigMs;
}

inline double bewegen(ruhe::Kanal& kanal, QWidget* fenster, QPoint punkt, double ruheMs = 100) {
    const QPoint global = fenster->mapToGlobal(punkt);
    const ruhe::Antwort a =
        schrittMessen(kanal, {ruhe::Art::Bewegung, global.x(), global.y(), ruheMs, 5000, 1, 0});
    return a.zuLang != 0 ? -1 : a.bisRuhigMs;
}

// Waits until the screen has settled, without any input.
inline void ruhigWerden(ruhe::Kanal& kanal, double ruheMs = 250) {
    schrittMessen(kanal, {ruhe::Art::Abwarten, 0, 0, ruheMs, 5000, 0, 0});
}
