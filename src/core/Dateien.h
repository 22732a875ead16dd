#pragma once

#include <QByteArray>
#include <QString>

// The largest data file the program reads. A results file of 1000 runs of 1000 times is about
// 2 MiB; anything far larger is not one of its files.
constexpr qint64 HoechsteDateigroesse = 16 * 1024 * 1024;

// Reads a whole file; a missing file is created empty (as the program's files are opened for
// reading and writing). Returns the bytes; an unreadable file yields no bytes.
QByteArray dateiLesenOderAnlegen(const QString& pfad);

// Like above, and tells whether it worked: false when the file (or its folder) could not be
// created or the file could not be read; `inhalt` is then empty.
bool dateiLesenOderAnlegen(const QString& pfad, QByteArray& inhalt);

// Reads a whole file without creating anything. A missing file yields no bytes and counts as
// read; false when the file exists but cannot be read, is not a regular file (a folder, a FIFO,
// a device) or is larger than HoechsteDateigroesse.
bool dateiLesen(const QString& pfad, QByteArray& inhalt);

// Writes `inhalt` from byte 0 crash-safely: a temporary file beside the target, written and
// synced to the disk, then renamed over it, and the folder synced. Bytes an old longer file had
// beyond the new content are kept. Returns false when any step failed (a full disk, no
// permission, an old file that cannot be read); the old file is then untouched.
bool dateiUeberschreiben(const QString& pfad, const QByteArray& inhalt);

// Like dateiUeberschreiben, but the file becomes exactly `inhalt` (for list.dat, which is
// truncated on writing). An existing file that cannot be read is not replaced either.
bool dateiErsetzen(const QString& pfad, const QByteArray& inhalt);

// Puts a file written completely beside `ziel` (in the same folder) in its place: syncs it to the
// disk, renames it over `ziel` and syncs the folder, so that `ziel` is the old or the whole new
// file even after a power loss. Returns false when a step failed: up to the rename `ziel` is
// untouched and `vorlaeufig` is left for the caller to remove; when only syncing the folder failed,
// the new file is in place but perhaps not yet on the disk.
bool dateiEinsetzen(const QString& vorlaeufig, const QString& ziel);
