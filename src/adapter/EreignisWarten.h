#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>

#include "core/Uhr.h"
#include "dienste/Dienste.h"

// The waits of the program inside the one event loop. It sleeps in the event loop (so input is
// handled at once) until shortly before the earliest deadline, re-arming a precise timer while
// the kernel's slack could make it late, and spins the last stretch reading the clock while
// handling pending events. Deadlines are met to a few tens of microseconds at a few percent of
// one core.
//
// While a blocking wait is pending, key and mouse input anywhere in the program is discarded,
// mouse movements included.
class EreignisWarten : public QObject, public Warten {
public:
    explicit EreignisWarten(const Uhr& uhr);
    ~EreignisWarten() override;

    Kennung bis(double frist, Art art, QObject* kontext, std::function<void()> danach) override;
    void abbrechen(Kennung kennung) override;

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    struct Eintrag {
        double frist;
        Art art;
        QPointer<QObject> kontext;
        bool mitKontext;
        std::function<void()> danach;
    };

    void aufraeumen();
    std::map<Kennung, Eintrag>::iterator fruehester();
    void planen();
    void aufwachen();
    void sperreAnpassen();

    const Uhr& uhr_;
    std::map<Kennung, Eintrag> offen_;
    Kennung letzteKennung_ = 0;
    QTimer wecker_;
    bool imSpin_ = false;
    bool sperreAktiv_ = false;
};

// True for the events that carry user input (keys, mouse buttons, wheel, shortcuts).
bool istEingabe(const QEvent* ereignis);
