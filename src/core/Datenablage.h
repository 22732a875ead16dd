#pragma once

#include "core/ProgrammZustand.h"

// The program's data files, read and written at the moments the screens decide.
// The per-person operations (settings, results, deletion) do nothing and return true when
// Personenkennung is empty, and touch no file and return false when the identifier is not usable
// as part of a file name (kennungPruefen). PersonenlisteSpeichern writes an unusable current
// identifier as the empty text. Every operation returns false when a file could not be written;
// a reader returns false when its file could not be created or read, and then fills the state
// as from an empty file.

bool OptionenLaden(ProgrammZustand& z);
bool OptionenSpeichern(ProgrammZustand& z);

bool ErgebnisseLaden(ProgrammZustand& z);
bool ErgebnisseSpeichern(ProgrammZustand& z);

bool PersonenzahlLaden(ProgrammZustand& z);
bool PersonenzahlSpeichern(ProgrammZustand& z);
bool PersonenlisteLaden(ProgrammZustand& z);
bool PersonenlisteSpeichern(ProgrammZustand& z);

// Removes the settings and results files of the current person; a missing file is no error.
bool PersonendateienLoeschen(ProgrammZustand& z);

// Removes what a save cut short by a crash or a power loss left in the data folder: a temporary
// file named after one of the program's data files with a dot and six letters or digits
// appended ("list.dat.a1B2c3", "Anna_Stats.dat.Qx81Zz"). Nothing else is touched. Returns the
// number of files removed.
int liegengebliebeneSpeicherdateienEntfernen(const ProgrammZustand& z);
