#pragma once

#include <QString>
#include <cstdint>

#include "core/ProgrammZustand.h"
#include "settings/Feldregeln.h"

class Meldungen;
class Bildschirmmass;

// What the rules need from the settings screen. The rules never touch a widget themselves.
class Optionsformular {
public:
    virtual ~Optionsformular() = default;
    virtual QString text(Feld f) const = 0;
    // Shows `text` in the box. When it differs from the text shown, the box's change rule runs
    // (Optionsregeln::textGeaendert), before this returns; the same text runs nothing.
    virtual void textSetzen(Feld f, const QString& text) = 0;
    // Puts the focus into the box (with its text selected), or onto "&Weiter".
    virtual void fokusSetzen(Feld f) = 0;
    virtual void fokusAufWeiter() = 0;
    // Selects the mode's option and shows, hides, enables and disables the controls of the
    // frame "Sollzeit (msec)" for that mode.
    virtual void modusAnzeigen(int16_t modus) = 0;
    // The proposed target time in the display-only box of mode adaptiv +.
    virtual void adaptiv2Setzen(const QString& text) = 0;
};

// The checks of the settings screen's number boxes and its three target-time modes. Every value
// goes into the settings record at once; a failed check tells the user why and puts the box's
// default back (the default, not the previous value).
class Optionsregeln {
public:
    Optionsregeln(ProgrammZustand& zustand, Meldungen& meldungen, const Bildschirmmass& bildschirm,
                  Optionsformular& formular);

    // 0 while the screen opens; several change rules then only take the stored values over.
    int16_t Geladen = 0;
    // The hint about a large tolerance in mode fix comes at most once per opening.
    int16_t HinweisGezeigt = 0;

    // Runs on every change of a box's text, typed or set by the program.
    void textGeaendert(Feld f);
    // Runs when the focus leaves a box. Returns false when the check failed (the message was
    // shown, the default put back and the focus asked back into the box).
    bool verlassen(Feld f);
    // After every key release in txtSoll: the hidden start value mirrors the target time.
    void sollTasteLosgelassen();

    void fixWaehlen();
    void adaptivWaehlen();
    void adaptivPlusWaehlen();
    void adaptiv2Angeklickt();

private:
    void anzahlXGeaendert(const Feldwert& w);
    void toleranzGeaendert(const Feldwert& w);
    void sollGeaendert(const Feldwert& w);
    // The target time the last stored run proposed, in the box of mode adaptiv +.
    void vorschlagZeigen();
    // The common shape of a change rule with an upper limit: refuses what is no number, exceeds
    // `grenze` or lies below `untergrenze`; else the value goes into the record.
    void begrenztGeaendert(Feld f, const Feldwert& w, double untergrenze, double grenze,
                           const QString& meldung);

    // A failed check: message, record field and box back to the default, focus back if asked.
    void ablehnen(Feld f, const QString& meldung, bool fokusZurueck = true);
    void zuruecksetzen(Feld f);
    void inDatensatz(Feld f, double wert);
    bool adaptiverModus() const;

    ProgrammZustand& z_;
    Optionen& o_;
    Meldungen& meldungen_;
    const Bildschirmmass& bildschirm_;
    Optionsformular& formular_;
};
