#pragma once

#include <QString>

#include "core/Dateiergebnis.h"

// The folders the program works with. In the build folder and in a portable copy they all lie
// beside the program file; an installed program finds its pictures and sounds read-only below
// <prefix>/share/de.torvink.Glitzertupfjagen and keeps the data in the user's data folder.
struct Ordnerlage {
    QString daten;         // init.dat, list.dat and every person's files; writable
    QString bilder;        // the stock pictures Herzchen.bmp and Orang.bmp
    QString klaenge;       // the sounds
    QString eigeneBilder;  // where the user puts pictures of their own, beside the data folder
    // Failed when the data folder beside the program takes no new file (a read-only stick, no
    // free inodes): it is used all the same, read-only, and this says why it cannot be written.
    Dateiergebnis schreibprobe;

    // Everything below one program folder, as in the build folder.
    static Ordnerlage imProgrammordner(const QString& programmordner);
};

// Works out the folders from the folder of the program file and the environment; creates
// nothing. The data stay in Daten/ beside the program when that folder exists, even when it takes
// no files (then `schreibprobe` says why: the persons in it are shown, not silently replaced by
// an empty list elsewhere); else they go to `xdgDatenordner`/Glitzertupfjagen/Daten (an empty or
// relative value means `heimordner`/.local/share). Pictures and sounds come from beside the program
// when they are there, else from ../share/de.torvink.Glitzertupfjagen/Standardbilder and .../Audio
// relative to it (a name apart from the data folder's Glitzertupfjagen also where both lie in
// ~/.local/share).
Ordnerlage ordnerlageBestimmen(const QString& programmordner, const QString& xdgDatenordner,
                               const QString& heimordner);

// Creates the data folder and the folder for the user's own pictures where missing, each new
// folder private to the user (0700). Returns an empty text, or the message telling the user which
// folder could not be made and why.
QString ordnerlageAnlegen(const Ordnerlage& lage);

// Told at start when the data folder beside the program cannot be written: names the folder and
// the cause, and what still works.
QString datenordnerNurLesbarText(const Ordnerlage& lage);

// The folders of this program run: from the folder of the program file, XDG_DATA_HOME and the
// home folder. Needs the application object.
Ordnerlage ordnerlageDesProgramms();
