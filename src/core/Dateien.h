#pragma once

#include <QByteArray>
#include <QString>

#include "core/Dateiergebnis.h"

// The largest data file the program reads. A results file of 1000 runs of 1000 times is about
// 2 MiB; anything far larger is not one of its files.
constexpr qint64 HoechsteDateigroesse = 16 * 1024 * 1024;

// Every function here works on the file named by the path itself: a symbolic link in its place
// is never followed (Dateifehler::Verweis), and anything that is not a regular file is refused
// (Dateifehler::KeineDatei). Files the program creates are private to the user (0600), or also
// readable and writable by the group when their folder is shared with the group on purpose
// (group may read, write and enter it); a rewritten file keeps the owner and group rights of the
// old one but never grants others any.

// Reads a whole file without creating anything. A missing file yields no bytes and counts as
// read. Fails when the file exists but cannot be read, is not a regular file or a link, or is
// larger than HoechsteDateigroesse; `inhalt` is then empty.
Dateiergebnis dateiLesen(const QString& pfad, QByteArray& inhalt);

// Like dateiLesen, and a missing file is created empty (the program's files are opened for
// reading and writing). A missing file that cannot be created (a read-only medium) still reads
// as empty: nothing is lost by that, and the next save says why it cannot be written.
Dateiergebnis dateiLesenOderAnlegen(const QString& pfad, QByteArray& inhalt);

// Writes `inhalt` from byte 0 crash-safely: a temporary file beside the target, written and
// synced to the disk, then renamed over it, and the folder synced. Bytes an old longer file had
// beyond the new content are kept. On failure (a full disk, no permission, an old file that
// cannot be read) the old file is untouched and no temporary file remains.
Dateiergebnis dateiUeberschreiben(const QString& pfad, const QByteArray& inhalt);

// Like dateiUeberschreiben, but the file becomes exactly `inhalt` (for list.dat, which is
// truncated on writing, and exports). An existing file that cannot be read is not replaced.
Dateiergebnis dateiErsetzen(const QString& pfad, const QByteArray& inhalt);

// Puts a file written completely beside `ziel` (in the same folder) in its place: syncs it to the
// disk, renames it over `ziel` and syncs the folder, so that `ziel` is the old or the whole new
// file even after a power loss. A link or anything but a regular file at `ziel` is refused. On
// failure up to the rename `ziel` is untouched and `vorlaeufig` is left for the caller to remove;
// when only syncing the folder failed, the new file is in place but perhaps not yet on the disk.
Dateiergebnis dateiEinsetzen(const QString& vorlaeufig, const QString& ziel);

// What lies at `pfad`, without following a link: nothing (`vorhanden` false, success), a
// regular file (success), or a refusal naming what it is instead.
Dateiergebnis gewoehnlicheDateiOderNichts(const QString& pfad, bool& vorhanden);

// Makes a folder and its missing parents, each new one private to the user (0700); folders that
// exist keep their rights.
Dateiergebnis privatenOrdnerAnlegen(const QString& ordner);

// Syncs a folder, so that renames and removals in it are on the disk.
Dateiergebnis ordnerSynchronisieren(const QString& ordner);
