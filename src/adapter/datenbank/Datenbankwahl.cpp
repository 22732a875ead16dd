/*
 * Decides which database settings this computer uses. The no-argument datenbankWaehlen() reads the
 * XDG variables, the home folder and the host name and passes them to the four-argument form. That
 * form builds the list of folders, opens the first datenbank.conf that exists and hands its bytes
 * to datenbankwahlLesen(). The parser accepts only service and station lines and stops at the
 * first line it cannot use. It returns the choice with either its values or, built by
 * fehlerText(), a message that names the file and gives the reason on the line below.
 */
#include "adapter/datenbank/Datenbankwahl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

namespace {

// Relative to each configuration folder, so the user's copy and the computer's copy have the same
// name.
const QString dateiname = QStringLiteral("Glitzertupfjagen/datenbank.conf");

QString fehlerText(const QString& datei, const QString& grund) {
    return QStringLiteral("Die Datenbank-Einstellung\r\n%1\r\nkann nicht verwendet werden.\r\n%2")
        .arg(QDir::toNativeSeparators(datei), grund);
}

bool absolut(const QString& pfad) {
    return pfad.startsWith(QLatin1Char('/'));
}

}  // namespace

Datenbankwahl datenbankwahlLesen(const QString& datei, const QByteArray& inhalt,
                                 const QString& standardStation) {
    // A service name as pg_service.conf spells its sections.
    static const QRegularExpression dienstname(QStringLiteral("^[A-Za-z0-9_.-]{1,63}$"));
    Datenbankwahl wahl;
    wahl.datei = datei;
    wahl.station = standardStation;
    int nummer = 0;
    // Every line counts toward nummer, blank and comment lines too, so the number in a message
    // matches the line an editor shows. A key given twice keeps its last value.
    for (const QByteArray& roh : inhalt.split('\n')) {
        ++nummer;
        const QString zeile = QString::fromUtf8(roh).trimmed();
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char('#')))
            continue;
        // A line without '=' has gleich -1. left(-1) then yields the whole line as key and the
        // value stays empty, so a bare "service" fails the name pattern and is reported as
        // unintelligible.
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        const QString schluessel = zeile.left(gleich).trimmed().toLower();
        const QString wert = gleich < 0 ? QString() : zeile.mid(gleich + 1).trimmed();
        // Keys ignore case and spaces around '=', so "Service = glitzer" sets dienst to "glitzer".
        // A name the pattern rejects falls through to the error branches below.
        if (schluessel == QStringLiteral("service") && dienstname.match(wert).hasMatch()) {
            wahl.dienst = wert;
        } else if (schluessel == QStringLiteral("station") && !wert.isEmpty() &&
                   wert.size() <= 100) {
            // A station name must have 1 to 100 characters after trimming. "station=" or a longer
            // name is reported as an unintelligible line, not skipped.
            wahl.station = wert;
        } else if (schluessel.contains(QStringLiteral("password"))) {
            // Any key merely containing "password", such as "pgpassword", ends reading here with
            // its own message.
            wahl.fehler = fehlerText(
                datei, QStringLiteral("Zeile %1 enthält ein Passwort. Passwörter gehören in die "
                                      "Datei ~/.pgpass (nur für Sie lesbar) oder entfallen mit "
                                      "einer Anmeldung ohne Passwort; bitte entfernen Sie es.")
                           .arg(nummer));
            return wahl;
        } else {
            wahl.fehler = fehlerText(
                datei, QStringLiteral("Zeile %1 ist unverständlich: erlaubt sind nur "
                                      "„service=Name“ (ein Dienst aus pg_service.conf) und "
                                      "„station=Name“.")
                           .arg(nummer));
            return wahl;
        }
    }
    // Reached only when every line was understood, so a file of blanks and comments alone ends
    // with this message.
    if (wahl.dienst.isEmpty())
        wahl.fehler = fehlerText(
            datei, QStringLiteral("Sie nennt keinen Dienst („service=Name“ aus pg_service.conf)."));
    return wahl;
}

Datenbankwahl datenbankWaehlen(const QString& xdgConfigHome, const QString& xdgConfigDirs,
                               const QString& heimordner, const QString& standardStation) {
    QStringList orte;
    // A relative or empty XDG_CONFIG_HOME counts as unset, and the home folder's .config is used
    // instead.
    orte << (absolut(xdgConfigHome) ? xdgConfigHome : heimordner + QStringLiteral("/.config"));
    QStringList system;
    for (const QString& ort : xdgConfigDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (absolut(ort))
            system << ort;
    // Relative entries in XDG_CONFIG_DIRS are dropped. If none is left, the default system folder
    // is searched.
    orte << (system.isEmpty() ? QStringList{QStringLiteral("/etc/xdg")} : system);

    for (const QString& ort : orte) {
        const QString pfad = ort + QLatin1Char('/') + dateiname;
        if (!QFileInfo::exists(pfad))
            continue;
        QFile datei(pfad);
        // A file that exists but cannot be opened ends the search with an error. A later folder is
        // not tried.
        if (!datei.open(QIODevice::ReadOnly)) {
            Datenbankwahl wahl;
            wahl.datei = pfad;
            wahl.fehler = fehlerText(
                pfad, QStringLiteral("Sie lässt sich nicht lesen (%1).").arg(datei.errorString()));
            return wahl;
        }
        // A few lines; anything far larger is no such file.
        return datenbankwahlLesen(pfad, datei.read(64 * 1024), standardStation);
    }
    // No file anywhere: datei stays empty, so datenbank() is false, and station is empty too,
    // because standardStation is applied only when a file is read.
    return {};
}

Datenbankwahl datenbankWaehlen() {
    return datenbankWaehlen(qEnvironmentVariable("XDG_CONFIG_HOME"),
                            qEnvironmentVariable("XDG_CONFIG_DIRS"), QDir::homePath(),
                            QSysInfo::machineHostName());
}
