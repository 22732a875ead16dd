#pragma once

#include <QString>

struct ProgrammZustand;

// Deletes the current person: the last list position holding the identifier is removed (the
// others keep their order), the person's settings and results files are deleted, no person is
// current any more, and count and list are saved. When the files cannot be deleted, or the list
// cannot be saved, the person stays in the list and current with both files, so that nothing is
// left half removed. Nothing is done while the person list cannot be read. Returns the message
// for the user, empty when all went well.
QString personLoeschen(ProgrammZustand& z);

// The confirmation question, naming the identifier on a line of its own.
QString loeschfrage(const QString& kennung);
