#pragma once

#include <QByteArray>
#include <QString>

// Reads a whole file; a missing file is created empty (as the program's files are opened for
// reading and writing). Returns the bytes; an unreadable file yields no bytes.
QByteArray dateiLesenOderAnlegen(const QString& pfad);

// Like above, and tells whether it worked: false when the file (or its folder) could not be
// created or the file could not be read; `inhalt` is then empty.
bool dateiLesenOderAnlegen(const QString& pfad, QByteArray& inhalt);

// Reads a whole file without creating anything. A missing file yields no bytes and counts as
// read; false when the file exists but cannot be read.
bool dateiLesen(const QString& pfad, QByteArray& inhalt);

// Writes `inhalt` from byte 0 crash-safely: a temporary file beside the target, flushed, then
// renamed over it. Bytes an old longer file had beyond the new content are kept.
// Returns false when the file could not be written; the old file is then untouched.
bool dateiUeberschreiben(const QString& pfad, const QByteArray& inhalt);

// Like dateiUeberschreiben, but the file becomes exactly `inhalt` (for list.dat, which is
// truncated on writing).
bool dateiErsetzen(const QString& pfad, const QByteArray& inhalt);
