/*
 * Sorts database failures into PgFehlerart kinds and turns each kind into a German sentence for
 * the user. pgFehlerartAusSqlstate() classifies a server's answer by its SQLSTATE.
 * pgVerbindungsfehlerart() classifies a failed connection, which has no SQLSTATE, by looking for
 * known English and German phrases in libpq's message. In both, the first test that matches
 * decides. pgFehlersatz() gives the sentence for a kind, and pgFehlertext() adds the technical
 * text on a second line.
 */
#include "adapter/datenbank/PgFehler.h"

#include <initializer_list>

namespace {

// True when any one phrase occurs anywhere in the text, ignoring case. The phrases are decoded as
// UTF-8, so umlauts and the German quotation marks compare correctly.
bool enthaeltEines(const QString& text, std::initializer_list<const char*> teile) {
    for (const char* teil : teile)
        if (text.contains(QString::fromUtf8(teil), Qt::CaseInsensitive))
            return true;
    return false;
}

}  // namespace

PgFehlerart pgFehlerartAusSqlstate(const QByteArray& sqlstate) {
    // Anything not exactly five bytes long, an empty state included, is Sonstiges before any
    // prefix is examined.
    if (sqlstate.size() != 5)
        return PgFehlerart::Sonstiges;
    // Some kinds take a whole class by its leading characters, so every state beginning "08" is a
    // lost connection. Others match one full code only.
    if (sqlstate.startsWith("08"))
        return PgFehlerart::VerbindungAbgerissen;
    if (sqlstate.startsWith("28"))
        return PgFehlerart::Anmeldung;
    if (sqlstate == "3D000")
        return PgFehlerart::KeineDatenbank;
    if (sqlstate == "42501")
        return PgFehlerart::KeineBerechtigung;
    if (sqlstate.startsWith("57P"))  // admin_shutdown, crash_shutdown, cannot_connect_now
        return PgFehlerart::ServerFaehrtHerunter;
    if (sqlstate == "53300")
        return PgFehlerart::ZuVieleVerbindungen;
    if (sqlstate == "53100")
        return PgFehlerart::DatentraegerVoll;
    if (sqlstate == "25006")  // read_only_sql_transaction: a standby, or a read-only session
        return PgFehlerart::NurLesend;
    return PgFehlerart::Sonstiges;
}

// libpq's words in English, the server's in English and in their German translation (the server
// translates into the language of its own settings). German words of libpq's are still known, for
// a station whose libpq found its translations after all.
PgFehlerart pgVerbindungsfehlerart(const QString& text, bool kennwortFehlte) {
    // A password that was asked for and missing decides on its own, whatever the message says.
    if (kennwortFehlte)
        return PgFehlerart::Anmeldung;
    // The order of these tests is their priority. A message containing both "certificate" and
    // "authentication failed" is Zertifikat, because that test comes first.
    if (enthaeltEines(text,
                      {"definition of service", "Definition von Service", "service file",
                       "Servicedatei", "invalid connection option", "ungültige Verbindungsoption",
                       "syntax error in service file", "Syntaxfehler in Servicedatei"}))
        return PgFehlerart::Dienstangaben;
    if (enthaeltEines(
            text, {"no encryption", "keine Verschlüsselung", "SSL was required",
                   "SSL wurde verlangt", "server does not support SSL", "unterstützt kein SSL"}))
        return PgFehlerart::VerschluesselungNoetig;
    if (enthaeltEines(text, {"certificate", "Zertifikat"}))
        return PgFehlerart::Zertifikat;
    if (enthaeltEines(text,
                      {"authentication failed", "Authentifizierung für Benutzer",
                       "no password supplied", "no pg_hba.conf entry", "kein pg_hba.conf-Eintrag"}))
        return PgFehlerart::Anmeldung;
    // Both parts are required: 'database "x" does not exist' is KeineDatenbank, while "does not
    // exist" alone matches neither this test nor the role test below.
    if (enthaeltEines(text, {"database \"", "Datenbank »"}) &&
        enthaeltEines(text, {"does not exist", "existiert nicht"}))
        return PgFehlerart::KeineDatenbank;
    if (enthaeltEines(text, {"role \"", "Rolle »"}) &&
        enthaeltEines(text, {"does not exist", "existiert nicht"}))
        return PgFehlerart::KeineRolle;
    if (enthaeltEines(text, {"permission denied", "keine Berechtigung"}))
        return PgFehlerart::KeineBerechtigung;
    // A connection the server terminated counts here, with a server that is stopping or starting,
    // not as a lost connection.
    if (enthaeltEines(
            text, {"shutting down", "starting up", "recovery mode", "not yet accepting connections",
                   "fährt herunter", "Datenbanksystem startet", "Wiederherstellungsmodus",
                   "terminating connection", "Verbindung wird abgebrochen"}))
        return PgFehlerart::ServerFaehrtHerunter;
    if (enthaeltEines(text,
                      {"closed the connection unexpectedly", "beendete die Verbindung unerwartet",
                       "no connection to the server", "keine Verbindung mit dem Server"}))
        return PgFehlerart::VerbindungAbgerissen;
    if (enthaeltEines(text, {"too many clients", "too many connections", "zu viele Verbindungen"}))
        return PgFehlerart::ZuVieleVerbindungen;
    if (enthaeltEines(text, {"session is read-only", "Sitzung ist read-only", "hot standby mode",
                             "Hot-Standby-Modus"}))
        return PgFehlerart::NurLesend;
    // Anything not recognised above, an empty message among it, is treated as a server that cannot
    // be reached.
    return PgFehlerart::NichtErreichbar;
}

QString pgFehlersatz(PgFehlerart art) {
    // Every kind but Sonstiges returns its own sentence. Sonstiges leaves the switch and takes the
    // general sentence below.
    switch (art) {
        case PgFehlerart::NichtErreichbar:
            return QStringLiteral(
                "Der Datenbankserver ist nicht erreichbar: Er antwortet nicht oder nimmt keine "
                "Verbindungen an. Bitte prüfen Sie das Netzwerk und ob der Server läuft.");
        case PgFehlerart::VerbindungAbgerissen:
            return QStringLiteral("Die Verbindung zum Datenbankserver ist abgerissen.");
        case PgFehlerart::Anmeldung:
            return QStringLiteral(
                "Die Anmeldung am Datenbankserver ist fehlgeschlagen: Das Kennwort fehlt oder ist "
                "falsch, oder der Server lässt diesen Benutzer von diesem Computer aus nicht zu.");
        case PgFehlerart::KeineDatenbank:
            return QStringLiteral(
                "Die eingestellte Datenbank gibt es auf dem Datenbankserver nicht.");
        case PgFehlerart::KeineRolle:
            return QStringLiteral(
                "Den eingestellten Benutzer (die Rolle) gibt es auf dem Datenbankserver nicht.");
        case PgFehlerart::KeineBerechtigung:
            return QStringLiteral(
                "Dem Benutzer dieses Computers fehlt in der Datenbank die Berechtigung dazu.");
        case PgFehlerart::ServerFaehrtHerunter:
            return QStringLiteral(
                "Der Datenbankserver fährt gerade herunter oder startet neu, oder die "
                "Administration hat die Verbindung beendet.");
        case PgFehlerart::ZuVieleVerbindungen:
            return QStringLiteral(
                "Der Datenbankserver nimmt keine weiteren Verbindungen an: Es sind schon zu viele "
                "Verbindungen offen.");
        case PgFehlerart::DatentraegerVoll:
            return QStringLiteral("Der Datenträger des Datenbankservers ist voll.");
        case PgFehlerart::NurLesend:
            return QStringLiteral(
                "Der Datenbankserver nimmt gerade nur Lesezugriffe an (ein Bereitschaftsserver "
                "ohne Schreibrecht).");
        case PgFehlerart::VerschluesselungNoetig:
            return QStringLiteral(
                "Die Verbindung zum Datenbankserver muss verschlüsselt sein (TLS), aber eine Seite "
                "bietet die Verschlüsselung nicht an.");
        case PgFehlerart::Zertifikat:
            return QStringLiteral(
                "Das Zertifikat des Datenbankservers konnte nicht geprüft werden; die Verbindung "
                "wurde deshalb nicht aufgebaut.");
        case PgFehlerart::Dienstangaben:
            return QStringLiteral(
                "Die Verbindungsangaben dieses Computers sind unvollständig oder fehlerhaft: Der "
                "Dienst fehlt in der Datei pg_service.conf, oder eine Zeile dort ist ungültig.");
        case PgFehlerart::Sonstiges:
            break;
    }
    // Also reached by any value outside the listed kinds.
    return QStringLiteral("Der Datenbankserver hat den Auftrag abgelehnt.");
}

QString pgFehlertext(PgFehlerart art, const QString& technisch) {
    const QString satz = pgFehlersatz(art);
    // Example: (Anmeldung, "") gives the sentence alone. With a text, that text follows on a new
    // line after "Technische Angabe: ", separated by CRLF like the other messages.
    if (technisch.isEmpty())
        return satz;
    return satz + QStringLiteral("\r\nTechnische Angabe: ") + technisch;
}
