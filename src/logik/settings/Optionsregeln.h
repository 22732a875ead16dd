#pragma once

#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/ProgrammZustand.h"
#include "logik/settings/Feldregeln.h"

class Meldungen;
class Bildschirmmass;

// The options of the frame "Darstellung", in three pairs of which one each is selected.
enum class Darstellungsoption {
    NachRechts,
    NachLinks,
    TastenkontrolleAn,
    TastenkontrolleAus,
    ProzentAn,
    ProzentAus,
};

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
    // Selects the option; its rule is run by the caller.
    virtual void optionSetzen(Darstellungsoption option) = 0;
    // Shows the screen, full size; the opening sequence goes on with the screen in view.
    virtual void anzeigen() = 0;
    // Loads the picture file into the preview and measures it. Returns the picture's natural
    // size, or nothing (and nothing changes) when the file cannot be read as a picture.
    virtual std::optional<QSize> bildLaden(const QString& pfad) = 0;
    // The preview shows no picture.
    virtual void bildLeeren() = 0;
    // Opens the training screen; false when it cannot be opened.
    virtual bool trainingOeffnen() = 0;
};

// The rules of the settings screen: the opening sequence and the reset to defaults, the checks
// of the number boxes, the three target-time modes, the stimulus picture and "&Weiter" with what
// the run starts from. Every value goes into the settings record at once; a failed check tells
// the user why and puts the box's default back (the default, not the previous value).
class Optionsregeln {
public:
    Optionsregeln(ProgrammZustand& zustand, Meldungen& meldungen, const Bildschirmmass& bildschirm,
                  Optionsformular& formular);

    // The opening sequence: reads the current person's settings (a person without any gets the
    // defaults, stored at once), loads the picture, shows the screen, chooses the stored mode
    // (adaptiv becomes adaptiv + once a run is stored) and options and fills the boxes.
    void oeffnen();
    // False while the screen opens: several change rules then only take the stored values over,
    // and focus moves are not the user leaving a box.
    bool geladen() const { return geladen_; }

    // The reset button: the record's defaults, the stock picture, mode adaptiv; nothing stored.
    void standardeinstellung();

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
    // The user selected an option of the frame "Darstellung": it takes effect in the record.
    void optionGewaehlt(Darstellungsoption option);

    // The file dialog's answer (empty when cancelled): a picture that loads becomes the
    // stimulus; else the picture in use stays.
    void bildGewaehlt(const QString& pfad);

    // "&Weiter": takes the boxes' values, derives the cell shape and margins, the target time the
    // run starts with and the success step per stimulus, stores the settings and opens the
    // training screen. Returns true when the training screen is open; otherwise the user was
    // told why (where it was the screen's fault) and record and run values are as before.
    bool weiter();

private:
    void felderFuellen();
    void optionWaehlen(Darstellungsoption option);

    // Loads the picture at Bildpfad and sets Bildverhaeltnis; false when it cannot be read.
    bool bildpfadLaden();
    void bildBeimOeffnenLaden();
    void standardbildLaden();

    // The derivations of "&Weiter" and the storing; false when the settings were not stored.
    bool ableitenUndSpeichern();

    void anzahlXGeaendert(const Feldwert& w);
    void toleranzGeaendert(const Feldwert& w);
    void sollGeaendert(const Feldwert& w);
    // The target time the last stored run proposed, in the box of mode adaptiv +.
    void vorschlagZeigen();
    // The common shape of a change rule with limits: refuses what is no number or lies outside
    // the box's limits (Feldbeschreibung); else the value goes into the record.
    void begrenztGeaendert(Feld f, const Feldwert& w);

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

    bool geladen_ = false;
    // The hint about a large tolerance in mode fix comes at most once per opening.
    bool hinweisGezeigt_ = false;
};
