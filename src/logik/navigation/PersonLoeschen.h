#pragma once

#include <QString>

struct ProgrammZustand;

// Deletes the current person: the last list position holding the identifier is removed (the
// others keep their order), the person's settings and results files are deleted, no person is
// current any more, and count and list are saved. When the files cannot be deleted, or the list
// cannot be saved, the person stays in the list and current with both files, so that nothing is
// left half removed; a crash in between is completed at the next start
// (unterbrocheneLoeschungenAbschliessen). An identifier from the list that cannot name files is
// removed from the list without touching any file. Nothing is done while the person list cannot
// be read. Returns the message for the user, naming the file and the cause, empty when all went
// well. The list is read afresh first: a typed identifier another computer has listed meanwhile is
// deleted as listed; a chosen person another computer has deleted meanwhile is told of, and
// nothing is done.
QString personLoeschen(ProgrammZustand& z);

// Reads count and list again as the store holds them now (other training computers sharing a
// database add and remove persons at any time), keeping the identifier in the person box and
// whether it was typed. False when the list cannot be read; it then counts as empty.
bool personenlisteAuffrischen(ProgrammZustand& z);

// The confirmation question, naming the identifier on a line of its own.
QString loeschfrage(const QString& kennung);
