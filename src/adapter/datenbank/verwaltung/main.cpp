// The administrator's tool for the database several training computers share:
//   Glitzertupfjagen-Datenbank [--dienst NAME] [--station NAME] BEFEHL ...
//     einrichten                     create the tables, or upgrade them to this version
//     pruefen                        check what the database holds
//     importieren DATENORDNER        move a data folder's persons in (all or none)
//     exportieren DATENORDNER [KENNUNG]
//                                    write all persons (or one) into a data folder as files
// Without --dienst the service named in Glitzertupfjagen/datenbank.conf is used. --station names
// whose current person is read from or written to list.dat. --help tells all this in German.
#include <QCoreApplication>
#include <QSysInfo>
#include <cstdio>

#include "adapter/datenbank/Datenbankwahl.h"
#include "adapter/datenbank/PostgresAblage.h"
#include "adapter/datenbank/Schema.h"
#include "adapter/datenbank/Verwaltung.h"

namespace {

void ausgeben(const QString& text, FILE* wohin = stdout) {
    std::fprintf(wohin, "%s\n", text.toLocal8Bit().constData());
}

const char* const hilfe =
    "Aufruf: Glitzertupfjagen-Datenbank [--dienst NAME] [--station NAME] BEFEHL\n"
    "\n"
    "Verwaltet die PostgreSQL-Datenbank, die mehrere Trainingscomputer von Glitzertupfjagen\n"
    "gemeinsam nutzen.\n"
    "\n"
    "Befehle:\n"
    "  einrichten                         Tabellen anlegen oder auf diese Version aktualisieren\n"
    "  pruefen                            die Datenbank prüfen\n"
    "  importieren DATENORDNER            einen Datenordner einlesen (alle Personen oder keine)\n"
    "  exportieren DATENORDNER [KENNUNG]  alle Personen (oder eine) als Dateien schreiben,\n"
    "                                     Byte für Byte wie das Programm; vorhandene Dateien\n"
    "                                     werden nie überschrieben\n"
    "\n"
    "Optionen:\n"
    "  --dienst NAME    der libpq-Dienst (pg_service.conf); ohne Angabe der aus\n"
    "                   Glitzertupfjagen/datenbank.conf\n"
    "  --station NAME   der Trainingscomputer, dessen aktuelle Person importiert oder\n"
    "                   exportiert wird (ohne Angabe: Verwaltung)\n"
    "  --help           diese Hilfe\n"
    "\n"
    "Server, Datenbank, Benutzer und TLS stehen in libpqs pg_service.conf, ein Passwort nur\n"
    "in ~/.pgpass (Rechte 0600). Rückgabewert: 0 gelungen, 1 Fehler oder Probleme gefunden,\n"
    "2 falscher Aufruf. Mehr: man Glitzertupfjagen-Datenbank";

int gebrauch() {
    ausgeben(QString::fromUtf8(hilfe).section(QLatin1Char('\n'), 0, 0) +
                 QStringLiteral("\nMehr mit: Glitzertupfjagen-Datenbank --help"),
             stderr);
    return 2;
}

// The failure, and what it left (`folge`: what the administrator may rely on now).
int fehler(const Dateiergebnis& e, const QString& folge = {}) {
    ausgeben(QStringLiteral("Fehler: %1\n%2").arg(e.datei, dateifehlerGrund(e)), stderr);
    if (!folge.isEmpty())
        ausgeben(folge, stderr);
    return 1;
}

// An import is one transaction: only a connection lost at its very end leaves open which.
QString importfolge(const Dateiergebnis& e) {
    if (e.fehler == Dateifehler::Verbindung)
        return QStringLiteral(
            "Der Import läuft in einer einzigen Transaktion: Die Datenbank enthält alle Personen "
            "des Ordners oder keine. Riss die Verbindung erst beim Abschluss ab, zeigt ein "
            "erneuter Aufruf von „importieren“, was gilt (er lehnt ab, wenn die Personen schon "
            "da sind).");
    return QStringLiteral("Es wurde nichts eingelesen; die Datenbank ist unverändert.");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList argumente = app.arguments().mid(1);
    Datenbankwahl wahl;
    QString station;
    if (argumente.value(0) == QStringLiteral("-h"))
        argumente[0] = QStringLiteral("--help");
    while (!argumente.isEmpty() && argumente.first().startsWith(QStringLiteral("--"))) {
        const QString schalter = argumente.takeFirst();
        if (schalter == QStringLiteral("--help")) {
            ausgeben(QString::fromUtf8(hilfe));
            return 0;
        }
        if (argumente.isEmpty())
            return gebrauch();
        if (schalter == QStringLiteral("--dienst"))
            wahl.dienst = argumente.takeFirst();
        else if (schalter == QStringLiteral("--station"))
            station = argumente.takeFirst();
        else
            return gebrauch();
    }
    if (argumente.isEmpty())
        return gebrauch();
    if (wahl.dienst.isEmpty()) {
        wahl = datenbankWaehlen();
        if (!wahl.fehler.isEmpty()) {
            ausgeben(wahl.fehler, stderr);
            return 1;
        }
        if (wahl.dienst.isEmpty()) {
            ausgeben(QStringLiteral("Keine Datenbank gewählt: --dienst NAME angeben oder "
                                    "Glitzertupfjagen/datenbank.conf anlegen."),
                     stderr);
            return 2;
        }
    }
    wahl.station = station.isEmpty() ? QStringLiteral("Verwaltung") : station;
    auto ablage = PostgresAblage::ausWahl(wahl);

    const QString befehl = argumente.takeFirst();
    QStringList bericht;
    int ergebnis = 0;
    if (befehl == QStringLiteral("einrichten") && argumente.isEmpty()) {
        if (const Dateiergebnis e = ablage->verbinden(); !e)
            return fehler(e);
        bericht << QStringLiteral("Die Datenbank hat die Schema-Version %1.")
                       .arg(aktuelleSchemaversion);
    } else if (befehl == QStringLiteral("pruefen") && argumente.isEmpty()) {
        Dateiergebnis e;
        const int probleme = datenbankPruefen(*ablage, bericht, e);
        if (probleme < 0)
            return fehler(e);
        bericht << (probleme == 0 ? QStringLiteral("Keine Probleme gefunden.")
                                  : QStringLiteral("%1 Probleme gefunden.").arg(probleme));
        ergebnis = probleme == 0 ? 0 : 1;
    } else if (befehl == QStringLiteral("importieren") && argumente.size() == 1) {
        // What the report says of persons read was taken back with the transaction.
        if (const Dateiergebnis e = datenordnerImportieren(*ablage, argumente[0], bericht); !e)
            return fehler(e, importfolge(e));
    } else if (befehl == QStringLiteral("exportieren") &&
               (argumente.size() == 1 || argumente.size() == 2)) {
        if (const Dateiergebnis e =
                datenordnerExportieren(*ablage, argumente[0], argumente.value(1), bericht);
            !e)
            return fehler(e, QStringLiteral("Es wurde keine Datei geschrieben."));
    } else {
        return gebrauch();
    }
    for (const QString& zeile : bericht)
        ausgeben(zeile);
    return ergebnis;
}
