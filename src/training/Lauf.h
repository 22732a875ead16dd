#pragma once

#include <functional>

#include "core/ProgrammZustand.h"
#include "core/Uhr.h"
#include "training/LaufAnzeige.h"

// The run procedure of a training run as a state machine without any widget: pages, rows,
// presentations, random and row pauses, reactions with their classification and feedback, the
// adaptive target time, the end of the run and the abort.
//
// It is fed clock readings: starten/druck/tick take the reading at which the input or the
// deadline was handled. After every call, naechsteFrist() tells when tick() must be called next
// (a negative value: nothing to wait for) and blockierend() whether input must be discarded
// until then (the 1600 ms end of a run). The onset of a stimulus is read from the clock right
// after the screen has drawn the picture.
class Lauf {
public:
    enum class Zustand {
        Bereit,        // start button visible
        Seitenpause,   // pause before a page
        Vorlauf,       // pause before the first cell of a page
        Darbietung,    // picture shown
        Pause,         // random pause after a stimulus
        Zeilenpause,   // extra pause after a row
        Abschluss,     // 1600 ms before the save screen, input discarded
        Beendet,       // save screen or main menu asked for; nothing more happens
    };

    // `zufall` returns uniform numbers in [0, 1) for the random pauses.
    Lauf(ProgrammZustand& zustand, LaufAnzeige& anzeige, const Uhr& uhr,
         std::function<double()> zufall);

    // A key press or a click that counts as a press (also the one that starts the run while
    // the start button is visible).
    void druck(double jetzt);
    // Release of a mouse button pressed over the start button.
    void starten(double jetzt);
    // A mouse button went down over the abort button while a run is in progress.
    void abbruchknopfGedrueckt();
    // Release of a mouse button pressed over the abort button (at any time).
    void abbrechen();
    // A deadline has been reached (or passed): advance every state whose deadline lies at or
    // before `jetzt`.
    void tick(double jetzt);

    double naechsteFrist() const;
    bool blockierend() const { return zustand_ == Zustand::Abschluss; }
    Zustand zustand() const { return zustand_; }
    bool warnungAktiv() const { return warnungBis_ >= 0; }
    // Mouse presses on the form and pictures count only while this is false.
    bool mausGesperrt() const;

private:
    ProgrammZustand& z_;
    LaufAnzeige& anzeige_;
    const Uhr& uhr_;
    std::function<double()> zufall_;
    Zustand zustand_ = Zustand::Bereit;
    double warnungBis_ = -1;
    // Further working values (Reizbeginn, Tastendruecke, ...) are private to the implementation.
};
