#pragma once

#include <QString>
#include <QStringList>

#include "core/Dateiergebnis.h"

class Meldungen;
struct ProgrammZustand;

// The main menu's rules for persons and actions, without widgets: which files are read and
// written in which order, the checks and their messages. The screen hands it what the user did
// and sets its controls from what it answers.
class HauptmenueAblauf {
public:
    enum class Aktion { Training, Statistik, Verlaufsgrafik };
    enum class Fokus { Bleibt, Personenfeld, Trainingsknopf };

    // What the screen does after an action's checks.
    struct Ausgang {
        bool weiter = false;           // open the action's screen
        bool listeNeuFuellen = false;  // the person box shows list and identifier afresh
        Fokus fokus = Fokus::Bleibt;
    };

    HauptmenueAblauf(ProgrammZustand& z, Meldungen& m);

    // Building the screen: person count, list (which makes the person of the last save current
    // again), results and settings of that person. Returns the message to show once the screen
    // is up when a file could not be read or the store has news (runs delivered), else an empty
    // text.
    QString laden();

    // The person list could not be read when the screen was built (the data folder or the
    // database server was away): reads it again. True when it can be read now; the screen then
    // fills the person box afresh. What the user typed or chose meanwhile stays; with an empty
    // box the person of the last save becomes current, as when the screen is built. Called when
    // the user opens the person box's list and at every action.
    bool listeWiederLesen();

    // The identifiers in the order the person box shows them: alphabetical without regard to
    // case (identifiers that differ only in case side by side, in a fixed order).
    QStringList sortierteKennungen() const;

    // The user typed in the person box: the text is the current, not yet confirmed identifier.
    void kennungGetippt(const QString& text);
    // The user chose an entry of the list.
    void kennungGewaehlt(const QString& text);

    // The person box lost the focus. Loads a typed identifier's data (only when it is usable as
    // part of a file name) and saves the list. Returns true when the box must be filled again.
    bool fokusVerloren();

    // Confirms the identifier (creating a typed new person), loads and checks for the action. The
    // list is read afresh first: a typed identifier listed meanwhile by another computer is
    // treated as any listed one.
    Ausgang aktion(Aktion a);

    // The delete screen is opened only for an identifier that can name files or stands in the
    // list (such an entry is removed without touching files), and only while the person list can
    // be read (else the user is told why not). When the list can be read again just now, the
    // user is told so and chooses again; so too when the person chosen was deleted meanwhile.
    bool loeschenMoeglich();

    // Leaving by "&Zurück" or "&Beenden": an unconfirmed typed identifier is dropped and the
    // list saved ("&Zurück" only when there are persons).
    void zurueck();
    void beenden();

private:
    enum class Meldung { JederFehler, NurNeueFehler };

    // At the start of an action: true when the list has just come back (the user was told; the
    // action stops so that the user sees the persons before anything is done).
    bool listeZurueckGemeldet();
    // At the start of an action: the list as stored now, which other training computers may have
    // changed since it was read. True when the person chosen (not typed) has been deleted
    // meanwhile: the user was told, no person is current, and the action stops.
    bool gewaehlteNichtMehrGelistet();
    Dateiergebnis personAnlegen();
    Dateiergebnis personendatenLaden();
    void listeSpeichern(Meldung meldung = Meldung::JederFehler);
    void fehlerMelden(const Dateiergebnis& e);

    ProgrammZustand& z_;
    Meldungen& m_;
    // The last failure to save the list that was told; cleared by a save that works.
    Dateiergebnis gemeldeterListenfehler_;
};
