#pragma once

#include <functional>

#include "core/ProgrammZustand.h"
#include "core/Uhr.h"
#include "logik/training/LaufAnzeige.h"

// The run procedure of a training run as a state machine without any widget: pages, rows,
// presentations, random and row pauses, reactions with their classification and feedback, the
// adaptive target time, the end of the run and the abort.
//
// It is fed clock readings: starten/druck/tick take the reading at which the input or the
// deadline was handled. After every call, naechsteFrist() tells when tick() must be called next
// (a negative value: nothing to wait for) and blockierend() whether input must be discarded
// until then (the 1600 ms end of a run). The onset of a stimulus is read from the clock right
// after the screen has drawn the picture.
//
// Every wait is a state with an absolute deadline, so time spent handling input never lengthens
// a pause. A deadline that has passed is handled by the next tick(); a press is taken in the
// state the machine is in at that moment (a press that comes just before an overdue tick still
// belongs to the stimulus whose deadline it is).
//
// Construct it when the training screen opens: it resets what opening the screen resets
// (AnzahlGueltig, GeschaffteZeilen, AnzahlFehlerrueckmeldungen, MausGesperrt).
// laufFertig() and laufAbgebrochen() are the last thing the run does in its call, so the screen
// may destroy the Lauf from inside them. The run is not re-entrant: input that arrives while a call
// into it is still going on (from inside a LaufAnzeige call) is handed over after that call.
class Lauf {
public:
    enum class Zustand {
        Bereit,       // start button visible
        Seitenpause,  // pause before a page
        Vorlauf,      // pause before the first cell of a page
        Darbietung,   // picture shown
        Pause,        // random pause after a stimulus
        Zeilenpause,  // extra pause after a row
        Abschluss,    // 1600 ms before the save screen, input discarded
        Beendet,      // save screen or main menu asked for; nothing more happens
    };

    // `zufall` returns uniform numbers in [0, 1) for the random pauses.
    Lauf(ProgrammZustand& zustand, LaufAnzeige& anzeige, const Uhr& uhr,
         std::function<double()> zufall);

    // A key press or a click that counts as a press (also the one that starts the run while
    // the start button is visible). `zeit` is the moment of the press, which may lie before the
    // moment it is handled: a press belongs to the stimulus whose onset precedes it, so one made
    // just before an onset but handled after it is a late press to the stimulus before.
    void druck(double zeit);
    // The moment the display server drew the current stimulus, told after it was drawn. It
    // replaces the onset read from the clock right after drawing, as long as no press has been
    // timed from that one.
    void reizbeginnBestaetigen(double beginn);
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
    int zellenProSeite() const;
    bool laeuftUndPumpt() const;
    bool zeileKomplett() const;

    // Entering the states of the run.
    void laufStarten(double jetzt);
    void seitenstart(double jetzt);
    void vorlaufBeginnen(double jetzt);
    void darbietungBeginnen();
    void darbietungBeenden();
    void pauseBeginnen();
    void zeilenpauseBeginnen(double jetzt);
    void weiter(double jetzt);
    void abschlussBeginnen(double jetzt);
    void fristErreicht(double jetzt);

    // Reactions and their feedback.
    void reaktionVerarbeiten(double jetzt);
    void ersteReaktion(double jetzt);
    void warnungBeginnen();
    void warnungBeenden();
    void zeilenRueckmeldung();
    float zufallsPause();

    ProgrammZustand& z_;
    LaufAnzeige& anzeige_;
    const Uhr& uhr_;
    std::function<double()> zufall_;
    Zustand zustand_ = Zustand::Bereit;
    double warnungBis_ = -1;
    double frist_ = -1;  // deadline of every waiting state except Darbietung
    int k_ = 0;          // cell of the current page whose turn it is

    // Working values of the run.
    double Reizbeginn_ = -1;   // onset of the current stimulus; -1 until a page's first one
    double ReizGefragt_ = -1;  // clock reading right before the current stimulus was drawn
    int Tastendruecke_ = 0;    // presses for the current stimulus
    // The stimulus before the current one on this page, for a press made before the current
    // onset but handled after it.
    double vorherigerReizbeginn_ = -1;
    int vorherigeTastendruecke_ = 0;
    int vorherigeZelle_ = 0;
    bool ReizGetroffen_ = false;
    int ZeilenTreffer_ = 0;  // hits in the current row; kept across a page change
    bool SpaetTonGespielt_ = false;
    double PausenBeginn_ = 0;
    float Pausendauer_ = 0;
    double ErfolgAnstieg_ = 0;  // rise of the aimed success probability in this run
};
