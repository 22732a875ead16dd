#pragma once

#include <QStringList>
#include <vector>

#include "core/ProgrammZustand.h"

// The program's data files, read and written at the moments the screens decide.
// The per-person operations (settings, results, deletion) do nothing and return true when
// Personenkennung is empty, and touch no file and return false when the identifier is not usable
// as part of a file name (kennungPruefen). PersonenlisteSpeichern writes an unusable current
// identifier as the empty text. Every operation returns false when a file could not be written;
// a reader returns false when its file could not be created or read, and then fills the state
// as from an empty file. A file that exists but cannot be read is never written over.

bool OptionenLaden(ProgrammZustand& z);
bool OptionenSpeichern(ProgrammZustand& z);

bool ErgebnisseLaden(ProgrammZustand& z);
bool ErgebnisseSpeichern(ProgrammZustand& z);

bool PersonenzahlLaden(ProgrammZustand& z);
bool PersonenzahlSpeichern(ProgrammZustand& z);
bool PersonenlisteLaden(ProgrammZustand& z);
bool PersonenlisteSpeichern(ProgrammZustand& z);

// Saves the count and the list after persons were added or removed, the list first: until the
// count follows, a reader takes only as many items as the old count says, which are then the
// old persons (an added one is last) or the remaining ones (the list got shorter). When the
// count cannot be saved, the list is written back as it was in `vorher`. False when either
// failed; the caller then restores its list in memory.
bool PersonenzahlUndListeSpeichern(ProgrammZustand& z, const Personen& vorher);

// Removes the settings and results files of the current person, both or neither; a missing
// file is no error.
bool PersonendateienLoeschen(ProgrammZustand& z);

// Deleting a person's two files as one step: both are first moved aside under temporary names,
// so that either both go or neither does, and can be put back when the person list cannot be
// saved afterwards.
class Personendateiloeschung {
public:
    explicit Personendateiloeschung(const ProgrammZustand& z);

    // Moves the settings and results files of the current person aside; a missing file is no
    // error. False (and nothing moved) when one of them cannot be moved or is not a file.
    bool beiseitelegen();
    // Puts the moved files back under their names.
    bool zuruecklegen();
    // Removes the moved files for good.
    bool entfernen();

private:
    struct Verschoben {
        QString name;
        QString beiseite;
    };
    bool ohnePerson_ = false;
    QStringList dateien_;
    std::vector<Verschoben> verschoben_;
};

// Removes what a save cut short by a crash or a power loss left in the data folder: a temporary
// file named after one of the program's data files with a dot and six letters or digits
// appended ("list.dat.a1B2c3", "Anna_Stats.dat.Qx81Zz"). Nothing else is touched. Returns the
// number of files removed.
int liegengebliebeneSpeicherdateienEntfernen(const ProgrammZustand& z);

// Told when a person file or the person list could not be written, naming the data folder so
// the therapist knows where to look.
QString speicherfehlerText(const ProgrammZustand& z);
