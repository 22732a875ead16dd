#pragma once

#include <libpq-fe.h>

#include <QByteArray>
#include <QSet>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "core/Dateiergebnis.h"

// One answer of the server; empty (no rows) when the command failed.
class PgAntwort {
public:
    PgAntwort() = default;
    explicit PgAntwort(PGresult* r) : r_(r, PQclear) {}

    int zeilen() const { return r_ ? PQntuples(r_.get()) : 0; }
    bool leer(int zeile, int spalte) const { return PQgetisnull(r_.get(), zeile, spalte) != 0; }
    QByteArray bytes(int zeile, int spalte) const {
        return QByteArray(PQgetvalue(r_.get(), zeile, spalte),
                          PQgetlength(r_.get(), zeile, spalte));
    }
    QString text(int zeile, int spalte) const { return QString::fromUtf8(bytes(zeile, spalte)); }
    long long ganzzahl(int zeile, int spalte) const { return bytes(zeile, spalte).toLongLong(); }

    // A value of an answer in the server's binary form, read where it lies (no copy).
    const char* roh(int zeile, int spalte) const { return PQgetvalue(r_.get(), zeile, spalte); }
    int laenge(int zeile, int spalte) const { return PQgetlength(r_.get(), zeile, spalte); }
    // smallint and double precision in binary form (big-endian); 0 for a value of another size.
    int16_t binaerKurz(int zeile, int spalte) const;
    double binaerKommazahl(int zeile, int spalte) const;

private:
    std::shared_ptr<PGresult> r_;
};

// A connection to the PostgreSQL server through libpq, with commands that report what failed as
// a Dateiergebnis. Parameters go separately from the command text (never spliced into it), all
// as text (none is ever SQL's NULL).
class PgVerbindung {
public:
    // `parameter`: libpq connection keywords and values, e.g. {"service", "glitzer"}.
    explicit PgVerbindung(std::vector<std::pair<QByteArray, QByteArray>> parameter);
    ~PgVerbindung();
    PgVerbindung(const PgVerbindung&) = delete;
    PgVerbindung& operator=(const PgVerbindung&) = delete;

    // Connects, or connects again after the connection was lost. `neu` tells whether a new
    // session began (then the session's locks and settings are gone).
    Dateiergebnis sicherstellen(bool* neu = nullptr);
    bool verbunden() const;

    // Runs one command. `antwort` gets the rows of a query.
    Dateiergebnis ausfuehren(const char* sql, std::initializer_list<QByteArray> parameter = {},
                             PgAntwort* antwort = nullptr);
    Dateiergebnis ausfuehren(const char* sql, const std::vector<QByteArray>& parameter,
                             PgAntwort* antwort = nullptr);
    // Runs one of the commands every load and save sends: the server parses and plans it once in
    // a session, when it is prepared there under `name` at its first use, and later only runs
    // it. `binaer`: the answer in the server's binary form (numbers as their bytes, bytea as it
    // is stored, nothing printed by the server and parsed again here).
    Dateiergebnis vorbereitetAusfuehren(const char* name, const char* sql,
                                        const std::vector<QByteArray>& parameter,
                                        PgAntwort* antwort = nullptr, bool binaer = false);

    // Runs several commands without parameters at once (a step of the schema).
    Dateiergebnis befehleAusfuehren(const char* sql);

    // Runs `arbeit` (returning a Dateiergebnis) in one transaction: committed when it succeeds,
    // rolled back when it fails.
    template <typename Arbeit>
    Dateiergebnis transaktion(Arbeit arbeit) {
        if (Dateiergebnis e = ausfuehren("begin"); !e)
            return e;
        Dateiergebnis e = arbeit();
        if (!e) {
            ausfuehren("rollback");
            return e;
        }
        return ausfuehren("commit");
    }

    // The server's process serving this connection (to find it in pg_stat_activity).
    int serverprozess() const;
    PGconn* roh() const { return c_; }

    // What the database is to the user in messages ("Datenbank (Dienst glitzer)").
    QString bezeichnung() const { return bezeichnung_; }
    // The server of the open connection as libpq reached it ("db1, Port 5432"; a folder for a
    // Unix socket), or an empty text when not connected.
    QString server() const;

private:
    Dateiergebnis fehlerDerVerbindung() const;
    Dateiergebnis senden(const char* sql, const std::vector<QByteArray>& parameter,
                         PgAntwort* antwort, int antwortform);
    Dateiergebnis auswerten(PGresult* r, PgAntwort* antwort);

    std::vector<std::pair<QByteArray, QByteArray>> parameter_;
    PGconn* c_ = nullptr;
    QString bezeichnung_;
    QSet<QByteArray> vorbereitet_;  // the names prepared in the open session
};

// Values to and from the server's text form.
QByteArray pgZahl(long long wert);
QByteArray pgKommazahl(double wert);  // exact: 17 significant digits
QByteArray pgBytea(const QByteArray& bytes);
QByteArray pgByteaLesen(const QByteArray& text);
