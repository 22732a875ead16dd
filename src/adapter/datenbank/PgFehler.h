#pragma once

#include <QByteArray>
#include <QString>

// What went wrong with the database, in the user's terms. libpq speaks English on every station
// (PgVerbindung sees to it); the server speaks the language of its own settings. The user reads one
// German sentence per kind, and the administrator finds libpq's own words in the message's last
// line.
enum class PgFehlerart {
    NichtErreichbar,         // refused, no socket, no such host, no answer in time
    VerbindungAbgerissen,    // an open connection was lost
    Anmeldung,               // password wrong or missing, or the server does not admit this user
    KeineDatenbank,          // the database named in the service does not exist
    KeineRolle,              // the user (role) named in the service does not exist
    KeineBerechtigung,       // the role may not do this
    ServerFaehrtHerunter,    // shutting down, starting up, or the session ended by the admin
    ZuVieleVerbindungen,     // the server's connection limit is reached
    DatentraegerVoll,        // the server's disk is full
    NurLesend,               // a standby (or a read-only session) where writing is needed
    VerschluesselungNoetig,  // TLS required by one side and not offered by the other
    Zertifikat,              // the server's certificate could not be verified
    Dienstangaben,           // the service is missing from pg_service.conf, or its lines are wrong
    Sonstiges,
};

// A server error by its SQLSTATE (five characters), as a command's answer carries it.
PgFehlerart pgFehlerartAusSqlstate(const QByteArray& sqlstate);

// A connection that could not be made: libpq gives no SQLSTATE, only its message (and whether a
// password was asked for and none was there). libpq's own words are English; what the server
// said in them is recognised in English and German.
PgFehlerart pgVerbindungsfehlerart(const QString& libpqText, bool kennwortFehlte);

// The German sentence for the kind.
QString pgFehlersatz(PgFehlerart art);

// The sentence, and libpq's own text on a second line ("Technische Angabe: …") when there is one.
QString pgFehlertext(PgFehlerart art, const QString& technisch);
