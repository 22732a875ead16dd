#pragma once

#include "core/Dateiergebnis.h"

class PgVerbindung;

// The tables of the store and the steps that bring an older database to the current version,
// each step one transaction. Several stations may start at once: the first one migrates, the
// others wait for it.
constexpr int aktuelleSchemaversion = 2;

// Creates the tables or upgrades them to aktuelleSchemaversion (`bisVersion`: only that far, for
// the tests of an upgrade). Refuses a database of a newer version (written by a newer program)
// with Dateifehler::Datenbank.
Dateiergebnis schemaEinrichten(PgVerbindung& v, int bisVersion = aktuelleSchemaversion);

// The version the database has; 0 when it has no tables of this program yet.
Dateiergebnis schemaversionLesen(PgVerbindung& v, int& version);
