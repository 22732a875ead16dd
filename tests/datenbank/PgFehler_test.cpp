// libpq's and the server's failures as the user reads them: one German sentence per kind, libpq's
// own words only in the last line for the administrator.
#include <gtest/gtest.h>

#include <QStringList>

#include "adapter/datenbank/PgFehler.h"

namespace {

struct Zustandsfall {
    const char* sqlstate;
    PgFehlerart art;
};

// The kind depends on the whole five-character code. Unlisted codes such as 23514, the empty
// string and the shortened "57P0" all fall to Sonstiges, so a matching prefix is not enough. Two
// different codes, 28P01 and 28000, both give Anmeldung.
TEST(PgFehler, SqlstateBestimmtDieArt) {
    const Zustandsfall faelle[] = {
        {"08006", PgFehlerart::VerbindungAbgerissen},  // connection_failure
        {"28P01", PgFehlerart::Anmeldung},             // invalid_password
        {"28000", PgFehlerart::Anmeldung},             // no pg_hba.conf entry
        {"3D000", PgFehlerart::KeineDatenbank},
        {"42501", PgFehlerart::KeineBerechtigung},
        {"57P01", PgFehlerart::ServerFaehrtHerunter},  // admin_shutdown, pg_terminate_backend
        {"57P03", PgFehlerart::ServerFaehrtHerunter},  // cannot_connect_now
        {"53300", PgFehlerart::ZuVieleVerbindungen},
        {"53100", PgFehlerart::DatentraegerVoll},
        {"25006", PgFehlerart::NurLesend},  // read_only_sql_transaction on a standby
        {"23514", PgFehlerart::Sonstiges},  // a check constraint
        {"", PgFehlerart::Sonstiges},
        {"57P0", PgFehlerart::Sonstiges},
    };
    // The code is streamed after each failed expectation to show which case failed; for the empty
    // case nothing is shown.
    for (const Zustandsfall& f : faelle)
        EXPECT_EQ(pgFehlerartAusSqlstate(f.sqlstate), f.art) << f.sqlstate;
}

// One libpq connection message, with the password state and the kind the user should be shown.
struct Verbindungsfall {
    const char* text;  // as libpq 15 gives it, in English or in its German translation
    // Only the "fe_sendauth: no password supplied" case sets this, and it expects Anmeldung.
    bool kennwortFehlte;
    PgFehlerart art;
};

// The kind comes from libpq's message text, in English or German. For the pg_hba.conf cases only
// the ending decides: "SSL encryption" gives Anmeldung, while "no encryption" gives
// VerschluesselungNoetig. For the host list, the text holds "Connection refused" and then "session
// is read-only", and NurLesend is expected. So an earlier host's failure in the same text does not
// decide the kind.
TEST(PgFehler, VerbindungsfehlerNachLibpqsMeldung) {
    const Verbindungsfall faelle[] = {
        {"connection to server on socket \"/run/x/.s.PGSQL.5432\" failed: No such file or "
         "directory Is the server running locally and accepting connections on that socket?",
         false, PgFehlerart::NichtErreichbar},
        {"connection to server at \"db\" (10.0.0.5), port 5432 failed: Connection refused", false,
         PgFehlerart::NichtErreichbar},
        {"connection to server at \"db\" (10.0.0.5), port 5432 failed: timeout expired", false,
         PgFehlerart::NichtErreichbar},
        {"Verbindung zum Server auf »db« (10.0.0.5), Port 5432 fehlgeschlagen: Timeout "
         "abgelaufen",
         false, PgFehlerart::NichtErreichbar},
        {"could not translate host name \"db.praxis.lan\" to address: Name or service not known",
         false, PgFehlerart::NichtErreichbar},
        {"connection to server at \"db\", port 5432 failed: FATAL: password authentication "
         "failed for user \"glitzer\"",
         false, PgFehlerart::Anmeldung},
        {"FATAL: Passwort-Authentifizierung für Benutzer »glitzer« fehlgeschlagen", false,
         PgFehlerart::Anmeldung},
        {"connection to server at \"db\", port 5432 failed: fe_sendauth: no password supplied",
         true, PgFehlerart::Anmeldung},
        {"FATAL: no pg_hba.conf entry for host \"10.0.0.7\", user \"glitzer\", database "
         "\"glitzer\", SSL encryption",
         false, PgFehlerart::Anmeldung},
        {"FATAL: no pg_hba.conf entry for host \"10.0.0.7\", user \"glitzer\", database "
         "\"glitzer\", no encryption",
         false, PgFehlerart::VerschluesselungNoetig},
        {"server does not support SSL, but SSL was required", false,
         PgFehlerart::VerschluesselungNoetig},
        {"server certificate for \"db\" does not match host name \"db.praxis.lan\"", false,
         PgFehlerart::Zertifikat},
        {"definition of service \"glitzr\" not found", false, PgFehlerart::Dienstangaben},
        {"FATAL: database \"glitzer\" does not exist", false, PgFehlerart::KeineDatenbank},
        {"FATAL: Datenbank »glitzer« existiert nicht", false, PgFehlerart::KeineDatenbank},
        {"FATAL: role \"raum2\" does not exist", false, PgFehlerart::KeineRolle},
        {"FATAL: permission denied for database \"glitzer\" DETAIL: User does not have CONNECT "
         "privilege.",
         false, PgFehlerart::KeineBerechtigung},
        {"FATAL: the database system is shutting down", false, PgFehlerart::ServerFaehrtHerunter},
        {"FATAL: the database system is starting up", false, PgFehlerart::ServerFaehrtHerunter},
        {"FATAL: sorry, too many clients already", false, PgFehlerart::ZuVieleVerbindungen},
        // A host list with target_session_attrs=read-write: the first is away, the second a
        // standby.
        {"connection to server at \"db1\", port 5432 failed: Connection refused connection to "
         "server at \"db2\", port 5432 failed: session is read-only",
         false, PgFehlerart::NurLesend},
        {"server closed the connection unexpectedly This probably means the server terminated "
         "abnormally before or while processing the request.",
         false, PgFehlerart::VerbindungAbgerissen},
    };
    // The literals hold UTF-8 bytes such as » and ü, so they are decoded as UTF-8 before
    // classification; reading them as Latin-1 would garble the German cases.
    for (const Verbindungsfall& f : faelle)
        EXPECT_EQ(pgVerbindungsfehlerart(QString::fromUtf8(f.text), f.kennwortFehlte), f.art)
            << f.text;
}

// Every kind has a sentence of its own; libpq's words follow on a line of their own.
TEST(PgFehler, DeutscherSatzUndTechnischeAngabe) {
    QStringList saetze;
    // Casting 0 through Sonstiges covers every kind only if the enumerators run without gaps from
    // 0 and Sonstiges is the last one.
    for (int i = 0; i <= static_cast<int>(PgFehlerart::Sonstiges); ++i)
        saetze << pgFehlersatz(static_cast<PgFehlerart>(i));
    // After duplicates are removed, the count still equals the number of kinds only if every
    // sentence is distinct. If two kinds shared a sentence, the size would be one short.
    saetze.removeDuplicates();
    EXPECT_EQ(saetze.size(), static_cast<int>(PgFehlerart::Sonstiges) + 1);
    // The result is the German sentence, then CRLF, then "Technische Angabe: " followed by libpq's
    // text unchanged, SQLSTATE suffix included.
    EXPECT_EQ(pgFehlertext(PgFehlerart::DatentraegerVoll,
                           "could not extend file: No space left on device (SQLSTATE 53100)"),
              "Der Datenträger des Datenbankservers ist voll.\r\nTechnische Angabe: could not "
              "extend file: No space left on device (SQLSTATE 53100)");
    // With no technical text, the result is the bare sentence, with no CRLF and no "Technische
    // Angabe" line.
    EXPECT_EQ(pgFehlertext(PgFehlerart::NichtErreichbar, {}),
              pgFehlersatz(PgFehlerart::NichtErreichbar));
}

}  // namespace
