#pragma once

#include <QString>
#include <QStringList>

#include "core/Dateiergebnis.h"

class PostgresAblage;

// The administrator's work on the database, apart from the training computers: moving a data
// folder in and out and checking what the database holds. `bericht` gets one line per finding.

// Imports the persons of a data folder (init.dat, list.dat and each listed person's settings
// and results files, as this program and its Windows forerunner write them) in one transaction:
// all of them or, when one fails or is in the database already, none. The folder is only read.
// The current person of list.dat becomes the current person of the ablage's station.
Dateiergebnis datenordnerImportieren(PostgresAblage& ablage, const QString& ordner,
                                     QStringList& bericht);

// Writes the persons (all, or the one named) into a data folder as the program writes its files:
// init.dat and list.dat (with the current person of the ablage's station) and each person's
// settings and results files (empty ones for a person without settings or runs, as the program
// leaves them). Nothing in the folder is written over: a file that exists already stops the
// export before anything is written.
Dateiergebnis datenordnerExportieren(PostgresAblage& ablage, const QString& ordner,
                                     const QString& nurKennung, QStringList& bericht);

// Checks the database: schema version, persons beyond the list's capacity, runs numbered with
// gaps or with too many times, settings and runs of identifiers not in the list. Returns the
// number of problems found (each told in `bericht`), or -1 when the database could not be read
// (`fehler` then says why).
int datenbankPruefen(PostgresAblage& ablage, QStringList& bericht, Dateiergebnis& fehler);
