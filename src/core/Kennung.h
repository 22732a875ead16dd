#pragma once

#include <QString>

// Checks whether a person identifier can become part of a file name in the data folder and be
// stored in list.dat. Returns an empty text when it can, otherwise the German message that
// tells the user why not. The empty identifier is not judged here (callers have their own
// message for it) and counts as usable.
QString kennungPruefen(const QString& kennung);

inline bool kennungBrauchbar(const QString& kennung) {
    return !kennung.isEmpty() && kennungPruefen(kennung).isEmpty();
}

// The files of a person in the data folder.
enum class Personendatei { Optionen, Ergebnisse };

// The path of a person's file, <datenordner>/<kennung>_Opt.dat or <kennung>_Stats.dat: the one
// place that makes it, and only from an identifier that kennungBrauchbar accepts. For any other
// identifier it is empty, which names no file, so that no path made here leaves the data folder.
QString personendateiPfad(const QString& datenordner, const QString& kennung, Personendatei art);
