#pragma once

#include <deque>
#include <memory>

#include "core/Uhr.h"
#include "dienste/Dienste.h"
#include "logik/training/Lauf.h"

class QObject;

// Drives one run (Lauf) through the program's waits: after every call into the run it cancels
// the pending wait and arms one for the run's next deadline, pumping or blocking as the run
// asks. There is only the one event loop; nothing here waits itself.
//
// Input may arrive while a call into the run is still going on (e.g. handled from inside the
// final spin of a wait while a deadline is being processed). Such input is kept with its clock
// reading and handed to the run right after the current call, so the run is never entered
// twice at once.
class LaufTreiber {
public:
    // `kontext` is the screen: a wait whose screen is gone never fires.
    LaufTreiber(Lauf& lauf, Warten& warten, const Uhr& uhr, QObject* kontext);
    ~LaufTreiber();
    LaufTreiber(const LaufTreiber&) = delete;
    LaufTreiber& operator=(const LaufTreiber&) = delete;

    // A press that counts (key, or click where clicks count), at the moment it was made.
    void druck(double jetzt);
    // The moment the current picture really appeared, told after it was drawn; the deadline of
    // its presentation follows it.
    void reizbeginn(double beginn);
    // Release of the mouse over the start button.
    void starten(double jetzt);
    // Mouse pressed over the abort button, and its release.
    void abbruchknopfGedrueckt();
    void abbrechen();

    // True while input must be discarded (the end-of-run wait).
    bool eingabeGesperrt() const { return lauf_.blockierend(); }

private:
    enum class Art { Druck, Starten, Reizbeginn, AbbruchknopfGedrueckt, Abbrechen, Frist };
    struct Auftrag {
        Art art;
        double jetzt;
    };

    void ausfuehren(Auftrag a);
    void anLaufGeben(const Auftrag& a);
    void wartenNeuAufsetzen();
    void fristErreicht(Warten::Kennung kennung);

    Lauf& lauf_;
    Warten& warten_;
    const Uhr& uhr_;
    QObject* kontext_;
    static constexpr Warten::Kennung keine = 0;
    Warten::Kennung offen_ = keine;
    bool imAufruf_ = false;
    std::deque<Auftrag> ausstehend_;
};
