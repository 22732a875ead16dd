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
