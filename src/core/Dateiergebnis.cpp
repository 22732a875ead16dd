/*
 * Turns the cause of a failed storage operation into a Dateifehler kind and then into German
 * messages for the user. ausFehlernummer sorts an errno value into a kind, and dateifehlerGrund
 * turns that kind into one cause sentence. The three message builders put what failed in front of
 * that sentence. They use betrifftDatenbank to choose between database and file wording. File
 * paths are shown with native separators, while database names are inserted exactly as given.
 */
#include "core/Dateiergebnis.h"

#include <QDir>
#include <cerrno>

// Several errno values share one kind; for example, ENOSPC, EDQUOT and EFBIG all become
// DatentraegerVoll. Any number not listed here stays Sonstiger. Zero gives a result that converts
// to true.
Dateiergebnis Dateiergebnis::ausFehlernummer(int fehlernummer, const QString& datei) {
    Dateifehler fehler = Dateifehler::Sonstiger;
    switch (fehlernummer) {
        case 0:
            fehler = Dateifehler::Keiner;
            break;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // also a write beyond the largest file the user may write
            fehler = Dateifehler::DatentraegerVoll;
            break;
        case EACCES:
        case EPERM:
            fehler = Dateifehler::KeineBerechtigung;
            break;
        case EROFS:
            fehler = Dateifehler::Schreibgeschuetzt;
            break;
        case ELOOP:  // what opening a symbolic link without following it says
            fehler = Dateifehler::Verweis;
            break;
        case EISDIR:
        case ENXIO:
        case ENODEV:
        case ETXTBSY:
            fehler = Dateifehler::KeineDatei;
            break;
        case ENOENT:
        case ENOTDIR:
            fehler = Dateifehler::OrdnerFehlt;
            break;
        case EIO:
            fehler = Dateifehler::EinAusgabefehler;
            break;
        default:
            break;
    }
    // The original number is kept even when the kind is recognised, and zusatz stays empty.
    return {fehler, fehlernummer, datei};
}

// The switch has no default, so a Dateifehler value without a case here reaches the generic
// sentence with the error number at the end.
QString dateifehlerGrund(const Dateiergebnis& e) {
    switch (e.fehler) {
        case Dateifehler::Keiner:
            return {};
        case Dateifehler::DatentraegerVoll:
            return QStringLiteral("Der Datenträger ist voll.");
        case Dateifehler::KeineBerechtigung:
            return QStringLiteral(
                "Es fehlt die Berechtigung (Zugriffsrechte der Datei oder des "
                "Ordners).");
        case Dateifehler::Schreibgeschuetzt:
            return QStringLiteral("Der Datenträger ist schreibgeschützt.");
        case Dateifehler::Verweis:
            return QStringLiteral(
                "An ihrer Stelle liegt ein Verweis auf eine andere Datei. Verweisen folgt das "
                "Programm nicht, damit keine Daten außerhalb des Datenordners landen.");
        case Dateifehler::KeineDatei:
            return QStringLiteral(
                "An ihrer Stelle liegt keine gewöhnliche Datei, sondern z. B. ein Ordner.");
        case Dateifehler::ZuGross:
            return QStringLiteral("Sie ist viel zu groß für eine Datei dieses Programms.");
        case Dateifehler::OrdnerFehlt:
            return QStringLiteral("Der Ordner ist nicht (mehr) vorhanden.");
        case Dateifehler::EinAusgabefehler:
            return QStringLiteral("Der Datenträger meldet einen Lese- oder Schreibfehler.");
        case Dateifehler::UnbrauchbarerName:
            return QStringLiteral("Die Personenkennung kann nicht Teil eines Dateinamens sein.");
        // The database store puts the cause, in German, into `zusatz`.
        case Dateifehler::Verbindung:
            return e.zusatz.isEmpty() ? QStringLiteral("Der Datenbankserver ist nicht erreichbar.")
                                      : e.zusatz;
        case Dateifehler::Datenbank:
            return e.zusatz.isEmpty()
                       ? QStringLiteral("Der Datenbankserver hat den Auftrag abgelehnt.")
                       : e.zusatz;
        // trimmed() drops the trailing line break when zusatz is empty, so the text then ends with
        // the sentence about the next save or start.
        case Dateifehler::Zwischengespeichert:
            // `datei`: the folder where it waits; `zusatz`: why the database did not take it.
            return QStringLiteral(
                       "Das Ergebnis konnte nicht in der Datenbank gespeichert werden, ist aber "
                       "nicht verloren: Es ist auf diesem Computer im Ordner\r\n%1\r\nsicher "
                       "zwischengespeichert und wird in die Datenbank übertragen, sobald sie es "
                       "wieder annimmt: beim nächsten Speichern oder Programmstart.\r\n%2")
                .arg(QDir::toNativeSeparators(e.datei), e.zusatz)
                .trimmed();
        case Dateifehler::Belegt:
            return QStringLiteral("Die Person trainiert gerade am Trainingscomputer „%1“.")
                .arg(e.zusatz);
        // A Sonstiger result with an empty zusatz breaks out of the switch and gets the generic
        // sentence. For example, fehlernummer 123 gives "Das System meldet den Fehler Nr. 123."
        case Dateifehler::Sonstiger:
            if (!e.zusatz.isEmpty())
                return e.zusatz;
            break;
    }
    return QStringLiteral("Das System meldet den Fehler Nr. %1.").arg(e.fehlernummer);
}

// For these four kinds datei holds a database name, not a path, so the message builders insert it
// without converting separators.
bool betrifftDatenbank(const Dateiergebnis& e) {
    return e.fehler == Dateifehler::Verbindung || e.fehler == Dateifehler::Datenbank ||
           e.fehler == Dateifehler::Belegt || e.fehler == Dateifehler::Zwischengespeichert;
}

// There are two layouts. For a database, name and cause go on one line as "name: cause". For a
// file, "Datei: path" is followed by the cause on the next line.
QString dateifehlerZusatz(const Dateiergebnis& e) {
    if (betrifftDatenbank(e))
        return QStringLiteral("%1: %2").arg(e.datei, dateifehlerGrund(e));
    return QStringLiteral("Datei: %1\r\n%2")
        .arg(QDir::toNativeSeparators(e.datei), dateifehlerGrund(e));
}

// In the database case datei is placed after "in der", so it has to fit into that sentence. In the
// file case the path stands on a line of its own, between CRLF line breaks.
QString speicherfehlerText(const Dateiergebnis& e) {
    if (betrifftDatenbank(e))
        return QStringLiteral("Die Daten konnten nicht in der %1 gespeichert werden.\r\n%2")
            .arg(e.datei, dateifehlerGrund(e));
    return QStringLiteral("Die Datei\r\n%1\r\nkonnte nicht gespeichert werden.\r\n%2")
        .arg(QDir::toNativeSeparators(e.datei), dateifehlerGrund(e));
}

// This mirrors speicherfehlerText with the reading verb and uses the same database check.
QString lesefehlerText(const Dateiergebnis& e) {
    if (betrifftDatenbank(e))
        return QStringLiteral("Die Daten konnten nicht aus der %1 gelesen werden.\r\n%2")
            .arg(e.datei, dateifehlerGrund(e));
    return QStringLiteral("Die Datei\r\n%1\r\nkonnte nicht gelesen werden.\r\n%2")
        .arg(QDir::toNativeSeparators(e.datei), dateifehlerGrund(e));
}
