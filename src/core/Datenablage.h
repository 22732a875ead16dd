#pragma once

#include <QStringList>
#include <vector>

#include "core/Dateiergebnis.h"
#include "core/ProgrammZustand.h"

// The program's data files, read and written at the moments the screens decide.
// The per-person operations (settings, results, deletion) do nothing and succeed when
// Personenkennung is empty, and touch no file and fail with Dateifehler::UnbrauchbarerName when
// the identifier is not usable as part of a file name (kennungPruefen). PersonenlisteSpeichern
// writes an unusable current identifier as the empty text. Every operation says why a file could
// not be written; a reader says why its file could not be read, and then fills the state as from
// an empty file. A file that exists but cannot be read is never written over; a link in place of
// a data file is neither read nor written (see Dateien.h).

Dateiergebnis OptionenLaden(ProgrammZustand& z);
Dateiergebnis OptionenSpeichern(ProgrammZustand& z);

Dateiergebnis ErgebnisseLaden(ProgrammZustand& z);
Dateiergebnis ErgebnisseSpeichern(ProgrammZustand& z);

// The person list readers also set personenlisteLesbar and personenlisteFehler.
Dateiergebnis PersonenzahlLaden(ProgrammZustand& z);
Dateiergebnis PersonenzahlSpeichern(ProgrammZustand& z);
Dateiergebnis PersonenlisteLaden(ProgrammZustand& z);
Dateiergebnis PersonenlisteSpeichern(ProgrammZustand& z);

// Saves the count and the list after persons were added or removed, the list first: until the
// count follows, a reader takes only as many items as the old count says, which are then the
// old persons (an added one is last) or the remaining ones (the list got shorter). When the
// count cannot be saved, the list is written back as it was in `vorher`. Fails when either
// failed; the caller then restores its list in memory.
Dateiergebnis PersonenzahlUndListeSpeichern(ProgrammZustand& z, const Personen& vorher);

// Removes the settings and results files of the current person, both or neither; a missing
// file is no error.
Dateiergebnis PersonendateienLoeschen(ProgrammZustand& z);

// Deleting a person's two files as one step, also across a crash: both are first set aside under
// the names "<file>.geloescht", can be put back when the person list cannot be saved, and are
// removed once it is saved without the person. Should the program end in between, the next start
// (unterbrocheneLoeschungenAbschliessen) puts them back while the person is still listed and
// removes them once it is not.
class Personendateiloeschung {
public:
    explicit Personendateiloeschung(const ProgrammZustand& z);

    // Sets the settings and results files of the current person aside; a missing file is no
    // error, and an identifier that cannot name files has none. Fails (and nothing stays set
    // aside) when one of them cannot be moved or is not a regular file.
    Dateiergebnis beiseitelegen();
    // Puts the files set aside back under their names.
    Dateiergebnis zuruecklegen();
    // Removes the files set aside for good.
    Dateiergebnis entfernen();

private:
    QString datenordner_;
    QStringList dateien_;
    QStringList beiseite_;
};

// The name a file of a deleted person has until the deletion is complete.
QString beiseitegelegterName(const QString& datei);

// Removes what a save cut short by a crash or a power loss left in the data folder: a temporary
// file named after one of the program's data files with a dot and six letters or digits
// appended ("list.dat.a1B2c3", "Anna_Stats.dat.Qx81Zz"). Nothing else is touched. Returns the
// number of files removed.
int liegengebliebeneSpeicherdateienEntfernen(const ProgrammZustand& z);

// Completes what a deletion cut short left in the data folder, as read from init.dat and
// list.dat: a person's files set aside are put back while the person is listed, and removed when
// it is not. Nothing is done while the person list cannot be read. Returns the number of files
// put back or removed.
int unterbrocheneLoeschungenAbschliessen(const ProgrammZustand& z);
