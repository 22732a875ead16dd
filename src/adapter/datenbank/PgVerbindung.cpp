/*
 * Holds one libpq connection built from a fixed list of keyword/value pairs and runs commands on
 * it. sicherstellen() comes before commands. It keeps a live connection or opens a new one, and
 * then forgets the statement names prepared in the old session. senden(), vorbereitetAusfuehren()
 * and befehleAusfuehren() pass every libpq result to auswerten(), which turns failures into a
 * Dateiergebnis carrying a sentence from PgFehler. The free functions and PgAntwort's binary
 * readers convert values to and from the forms the server sends and expects.
 */
#include "adapter/datenbank/PgVerbindung.h"

#include <QtEndian>
#include <cstring>
#include <mutex>

#include "adapter/datenbank/PgFehler.h"

namespace {

// Folds libpq's messages, which may span lines and end in a newline, into one line for the
// "Technische Angabe" line.
QString einzeilig(const char* text) {
    return QString::fromUtf8(text).simplified();
}

// A failed connection carries no SQLSTATE: what went wrong is known only from libpq's words, so
// libpq must speak English on every station, whatever language the user has chosen. PGLOCALEDIR,
// libpq's own setting, names the folder of its translations; nothing can lie below /dev/null.
// Only libpq's text domain is concerned, and libpq reads the setting once, at its first message:
// before any connection is made.
void libpqSprichtEnglisch() {
    // call_once sets the variable once even if connections are made on several threads. The
    // constructor calls this, so it always runs before this object's first PQconnectdbParams.
    static std::once_flag einmal;
    std::call_once(einmal, [] { qputenv("PGLOCALEDIR", "/dev/null"); });
}

}  // namespace

PgVerbindung::PgVerbindung(std::vector<std::pair<QByteArray, QByteArray>> parameter)
    : parameter_(std::move(parameter)) {
    libpqSprichtEnglisch();
    QString dienst;
    // If several "service" pairs are given, the last one names the connection in messages.
    for (const auto& [schluessel, wert] : parameter_)
        if (schluessel == "service")
            dienst = QString::fromUtf8(wert);
    bezeichnung_ = dienst.isEmpty() ? QStringLiteral("Datenbank")
                                    : QStringLiteral("Datenbank (Dienst %1)").arg(dienst);
}

PgVerbindung::~PgVerbindung() {
    if (c_)
        PQfinish(c_);
}

bool PgVerbindung::verbunden() const {
    return c_ && PQstatus(c_) == CONNECTION_OK;
}

Dateiergebnis PgVerbindung::sicherstellen(bool* neu) {
    if (neu)
        *neu = false;
    // A connection the server ended (restarted, or the backend terminated) has said so on its
    // socket: reading what is there finds it out without a round trip.
    if (verbunden() && PQconsumeInput(c_) == 1 && PQconsumeInput(c_) == 1 && verbunden())
        return Dateiergebnis::gelungen();
    // A connection is kept only if it is OK, reads its socket twice without error and is still OK
    // afterwards. Any other connection, a broken one included, is closed here and replaced.
    if (c_)
        PQfinish(c_);
    // Prepared statements belong to one server session, so names recorded for the old session must
    // be prepared again in the new one.
    vorbereitet_.clear();
    std::vector<const char*> schluessel;
    std::vector<const char*> werte;
    for (const auto& [s, w] : parameter_) {
        schluessel.push_back(s.constData());
        werte.push_back(w.constData());
    }
    // libpq reads keywords up to a null entry. The pointers point into parameter_, which is never
    // changed after construction. The final 0 keeps each value literal instead of reading it as a
    // connection string.
    schluessel.push_back(nullptr);
    werte.push_back(nullptr);
    c_ = PQconnectdbParams(schluessel.data(), werte.data(), 0);
    // A failed attempt leaves c_ set, so fehlerDerVerbindung() can read its message and whether a
    // password was needed.
    if (!verbunden())
        return fehlerDerVerbindung();
    // True only when a new session was opened, so the caller knows to redo any per-session setup.
    if (neu)
        *neu = true;
    // Notices (e.g. "relation already exists, skipping") are no concern of the user.
    PQsetNoticeProcessor(
        c_, [](void*, const char*) {}, nullptr);
    return Dateiergebnis::gelungen();
}

Dateiergebnis PgVerbindung::fehlerDerVerbindung() const {
    Dateiergebnis e = Dateiergebnis::mit(Dateifehler::Verbindung, bezeichnung_);
    const QString technisch = c_ ? einzeilig(PQerrorMessage(c_)) : QString();
    // Passed on so that a missing password is classified as Anmeldung before the message's words
    // are considered.
    const bool kennwortFehlte = c_ && PQconnectionNeedsPassword(c_) == 1;
    e.zusatz = pgFehlertext(pgVerbindungsfehlerart(technisch, kennwortFehlte), technisch);
    return e;
}

Dateiergebnis PgVerbindung::ausfuehren(const char* sql, std::initializer_list<QByteArray> parameter,
                                       PgAntwort* antwort) {
    // The list is copied into a vector, so both overloads share one path.
    return ausfuehren(sql, std::vector<QByteArray>(parameter), antwort);
}

Dateiergebnis PgVerbindung::ausfuehren(const char* sql, const std::vector<QByteArray>& parameter,
                                       PgAntwort* antwort) {
    return senden(sql, parameter, antwort, 0);
}

Dateiergebnis PgVerbindung::senden(const char* sql, const std::vector<QByteArray>& parameter,
                                   PgAntwort* antwort, int antwortform) {
    if (!verbunden())
        return fehlerDerVerbindung();
    std::vector<const char*> werte;
    werte.reserve(parameter.size());
    for (const QByteArray& p : parameter)
        werte.push_back(p.constData());  // never SQL's NULL: an empty text is ""
    // Without parameter types the server infers them from the SQL. Null lengths and formats mean
    // text parameters. antwortform 0 asks for text results, 1 for binary.
    return auswerten(PQexecParams(c_, sql, static_cast<int>(werte.size()), nullptr, werte.data(),
                                  nullptr, nullptr, antwortform),
                     antwort);
}

Dateiergebnis PgVerbindung::vorbereitetAusfuehren(const char* name, const char* sql,
                                                  const std::vector<QByteArray>& parameter,
                                                  PgAntwort* antwort, bool binaer) {
    if (!verbunden())
        return fehlerDerVerbindung();
    const auto anzahl = static_cast<int>(parameter.size());
    // A name is prepared once per session and recorded only after success, so a failed prepare is
    // tried again on the next call. A name stands for one statement: later calls with that name
    // send no SQL of their own.
    if (!vorbereitet_.contains(QByteArray(name))) {
        if (Dateiergebnis e = auswerten(PQprepare(c_, name, sql, anzahl, nullptr), nullptr); !e)
            return e;
        vorbereitet_.insert(QByteArray(name));
    }
    std::vector<const char*> werte;
    werte.reserve(parameter.size());
    for (const QByteArray& p : parameter)
        werte.push_back(p.constData());
    return auswerten(
        PQexecPrepared(c_, name, anzahl, werte.data(), nullptr, nullptr, binaer ? 1 : 0), antwort);
}

Dateiergebnis PgVerbindung::befehleAusfuehren(const char* sql) {
    if (!verbunden())
        return fehlerDerVerbindung();
    // PQexec takes no parameters but accepts several statements separated by semicolons.
    return auswerten(PQexec(c_, sql), nullptr);
}

Dateiergebnis PgVerbindung::auswerten(PGresult* r, PgAntwort* antwort) {
    // The result is wrapped at once, so every return below goes through the wrapper. Only on
    // success is it handed to the caller's antwort.
    PgAntwort ergebnis(r);
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    // Any other status, a null result or an empty query among them, counts as a failure.
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        if (antwort)
            *antwort = ergebnis;
        return Dateiergebnis::gelungen();
    }
    const char* sqlstate = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    // A command that failed because the session ended is reported as a connection error. If the
    // server sent a SQLSTATE, that state's sentence and message replace the libpq-based ones.
    if (!verbunden()) {
        // The server's reason for ending the session (shut down, terminated) where it gave one.
        Dateiergebnis e = fehlerDerVerbindung();
        if (sqlstate)
            e.zusatz =
                pgFehlertext(pgFehlerartAusSqlstate(sqlstate), einzeilig(PQresultErrorMessage(r)));
        return e;
    }
    Dateiergebnis e = Dateiergebnis::mit(Dateifehler::Datenbank, bezeichnung_);
    const char* meldung = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // Example: a result with SQLSTATE 42501 reads as its primary message followed by " (SQLSTATE
    // 42501)", under the KeineBerechtigung sentence. Without a primary message, the connection's
    // last message is used.
    QString technisch = einzeilig(meldung ? meldung : PQerrorMessage(c_));
    if (sqlstate)
        technisch += QStringLiteral(" (SQLSTATE %1)").arg(QString::fromLatin1(sqlstate));
    e.zusatz = pgFehlertext(sqlstate ? pgFehlerartAusSqlstate(sqlstate) : PgFehlerart::Sonstiges,
                            technisch);
    return e;
}

QString PgVerbindung::server() const {
    if (!verbunden())
        return {};
    const QString host = QString::fromUtf8(PQhost(c_));
    const QString port = QString::fromUtf8(PQport(c_));
    // For example "db, Port 5432". The result is empty when there is no connection.
    return port.isEmpty() ? host : QStringLiteral("%1, Port %2").arg(host, port);
}

int16_t PgAntwort::binaerKurz(int zeile, int spalte) const {
    // A binary two-byte integer arrives in network byte order. Any other length gives 0, which
    // cannot be told apart from a stored 0.
    if (laenge(zeile, spalte) != 2)
        return 0;
    return qFromBigEndian<int16_t>(roh(zeile, spalte));
}

double PgAntwort::binaerKommazahl(int zeile, int spalte) const {
    if (laenge(zeile, spalte) != 8)
        return 0;
    // Eight bytes in network byte order. memcpy moves the bit pattern into the double without any
    // numeric conversion.
    const auto bits = qFromBigEndian<quint64>(roh(zeile, spalte));
    double wert = 0;
    std::memcpy(&wert, &bits, sizeof wert);
    return wert;
}

int PgVerbindung::serverprozess() const {
    // 0 stands for no connection object.
    return c_ ? PQbackendPID(c_) : 0;
}

QByteArray pgZahl(long long wert) {
    return QByteArray::number(wert);
}

QByteArray pgKommazahl(double wert) {
    // 17 significant digits let every double read back as the same value, so 0.1 is sent as
    // "0.10000000000000001".
    return QByteArray::number(wert, 'g', 17);
}

QByteArray pgBytea(const QByteArray& bytes) {
    // bytea's hex input form: the bytes 0x01 0xFF become "\x01ff".
    return QByteArrayLiteral("\\x") + bytes.toHex();
}

QByteArray pgByteaLesen(const QByteArray& text) {
    // Only the hex form is read. Any other text gives an empty array, as does an empty value.
    return text.startsWith("\\x") ? QByteArray::fromHex(text.mid(2)) : QByteArray();
}
