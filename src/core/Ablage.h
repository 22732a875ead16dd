#pragma once

#include <QString>
#include <memory>

#include "core/Dateiergebnis.h"

struct Personen;
struct ProgrammZustand;

// Deleting the current person's data in three steps, so that the person list can be saved in
// between: set aside (nothing is lost yet), then removed for good once the list is saved
// without the person, or put back when it could not be.
class Personenloeschung {
public:
    virtual ~Personenloeschung() = default;
    virtual Dateiergebnis beiseitelegen() = 0;
    virtual Dateiergebnis zuruecklegen() = 0;
    virtual Dateiergebnis entfernen() = 0;
};

// Where the persons, their settings and their runs are kept: the data files of the data folder
// (the default) or a database shared by several training computers. The screens and rules read
// and write only through this, at the moments they decide; each operation works on the state
// handed in and says why it failed. The operations mean what the functions of Datenablage.h of
// the same names say.
class Ablage {
public:
    virtual ~Ablage() = default;

    virtual Dateiergebnis optionenLaden(ProgrammZustand& z) = 0;
    virtual Dateiergebnis optionenSpeichern(ProgrammZustand& z) = 0;
    virtual Dateiergebnis ergebnisseLaden(ProgrammZustand& z) = 0;
    // Keeps the runs of z.ergebnisse; the runs loaded before are never changed by it, so a store
    // may merely add those appended since.
    virtual Dateiergebnis ergebnisseSpeichern(ProgrammZustand& z) = 0;

    virtual Dateiergebnis personenzahlLaden(ProgrammZustand& z) = 0;
    virtual Dateiergebnis personenlisteLaden(ProgrammZustand& z) = 0;
    // Keeps the current person (the one chosen at this computer).
    virtual Dateiergebnis personenlisteSpeichern(ProgrammZustand& z) = 0;
    // Keeps persons added to or removed from the list since `vorher`.
    virtual Dateiergebnis personenzahlUndListeSpeichern(ProgrammZustand& z,
                                                        const Personen& vorher) = 0;

    // The deletion of the current person's data (see Personenloeschung).
    virtual std::unique_ptr<Personenloeschung> loeschungVorbereiten(const ProgrammZustand& z) = 0;

    // Training the current person begins at this computer: fails (with Dateifehler::Belegt and
    // the other computer's name in `datei`) while it is trained at another one. Ends with
    // trainingBeenden, with the choice of another person, or with the program.
    virtual Dateiergebnis trainingBeginnen(const ProgrammZustand& z) = 0;
    virtual void trainingBeenden() = 0;

    // Once at start, before the first read: completes or undoes what a save or a deletion cut
    // short by a crash left behind. Returns what the user should be told, or an empty text.
    virtual QString beimStartAufraeumen(const ProgrammZustand& z) = 0;

    // What happened in the store that the user should learn of, since the last call (runs that
    // waited on this computer and have now reached the database), or an empty text. Taken by the
    // screens where a message may be shown; loads and saves themselves show nothing.
    virtual QString hinweiseAbholen() = 0;

    // Where the data are, in a sentence for the user (the Info message): the data folder, or the
    // database and this computer's name there.
    virtual QString datenortText(const ProgrammZustand& z) = 0;
};

// The data files of the data folder, as every program without a database configuration uses.
std::shared_ptr<Ablage> dateiablage();
