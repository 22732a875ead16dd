/*
 * Moves a data folder's files into the PostgreSQL store and back, and checks a database for
 * contents the program cannot fully show. Import reads init.dat and list.dat, connects, and in one
 * transaction adds each usable person with settings and runs numbered from 1, then sets this
 * station's current person. Export loads the list, settings and runs from the database and writes
 * the program's files, refusing to overwrite anything that already exists. If export fails midway,
 * it removes the files and folders it created. The check runs a chain of queries and counts each
 * row they return as one problem.
 */
#include "adapter/datenbank/Verwaltung.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "adapter/datenbank/PostgresAblage.h"
#include "adapter/datenbank/Schema.h"
#include "core/Dateien.h"
#include "core/Ergebnisse.h"
#include "core/Kennung.h"
#include "core/Optionen.h"
#include "core/Personen.h"
#include "core/ProgrammZustand.h"

namespace {

QString pfad(const QString& ordner, const QString& name) {
    return ordner + QLatin1Char('/') + name;
}

// A person's files are named after the identifier: "<kennung>_Opt.dat" for settings and
// "<kennung>_Stats.dat" for runs, in the data folder itself.
QString optionendatei(const QString& ordner, const QString& kennung) {
    return pfad(ordner, kennung + QStringLiteral("_Opt.dat"));
}

QString ergebnisdatei(const QString& ordner, const QString& kennung) {
    return pfad(ordner, kennung + QStringLiteral("_Stats.dat"));
}

// Builds a Dateifehler::Datenbank result named after the connection, with `text` as the
// explanation; it is used for refusals the code decides on, not for errors the server reports.
Dateiergebnis datenbankfehler(PostgresAblage& ablage, const QString& text) {
    Dateiergebnis e = Dateiergebnis::mit(Dateifehler::Datenbank, ablage.verbindung().bezeichnung());
    e.zusatz = text;
    return e;
}

// Runs inside the caller's transaction, so any failure returned here undoes everything the import
// has added so far. The new row in personen takes the next identity number, so the list keeps the
// folder's order.
Dateiergebnis personImportieren(PgVerbindung& v, const QString& ordner, const QString& kennung,
                                QStringList& bericht) {
    const QByteArray name = kennung.toUtf8();
    PgAntwort a;
    if (Dateiergebnis e = v.ausfuehren("select 1 from personen where kennung = $1", {name}, &a); !e)
        return e;
    // An identifier already listed is refused rather than merged; the whole import then ends
    // without change.
    if (a.zeilen() > 0) {
        Dateiergebnis e = Dateiergebnis::mit(Dateifehler::Datenbank, v.bezeichnung());
        e.zusatz = QStringLiteral("%1 ist schon in der Datenbank; es wurde nichts eingelesen.")
                       .arg(kennung);
        return e;
    }
    if (Dateiergebnis e = v.ausfuehren("insert into personen (kennung) values ($1)", {name}); !e)
        return e;

    QByteArray optionen;
    if (Dateiergebnis e = dateiLesen(optionendatei(ordner, kennung), optionen); !e)
        return e;
    // The settings record as it is: the file's bytes, whatever their length.
    if (!optionen.isEmpty())
        if (Dateiergebnis e =
                v.ausfuehren("insert into einstellungen (kennung, datensatz) values ($1, $2) "
                             "on conflict (kennung) do update set datensatz = excluded.datensatz",
                             {name, pgBytea(optionen)});
            !e)
            return e;

    QByteArray roh;
    if (Dateiergebnis e = dateiLesen(ergebnisdatei(ordner, kennung), roh); !e)
        return e;
    Ergebnisse erg;
    // Decodes whatever the program can read from the file; the result of this step is not checked.
    ergebnisseDekodieren(roh, erg);
    // Without runs the program's file is empty, and an export writes it so.
    if (!roh.isEmpty() && (erg.AnzahlMessungen == 0 || ergebnisseKodieren(erg) != roh))
        bericht << QStringLiteral(
                       "%1: Die Ergebnisdatei weicht von der Form ab, in der das Programm sie "
                       "schreibt (beschädigt oder mit Resten am Ende); eingelesen wurde, was das "
                       "Programm aus ihr liest (%2 Trainings).")
                       .arg(kennung)
                       .arg(erg.AnzahlMessungen);
    // Runs kept under the identifier without a listed person give way to the folder's, which
    // are numbered 1, 2, 3, ... as in the file.
    if (Dateiergebnis e = v.ausfuehren("delete from laeufe where kennung = $1", {name}); !e)
        return e;
    // The result arrays are indexed from 1, and nummer = k meets the table's check nummer >= 1.
    // herkunft is left to its column default.
    for (int k = 1; k <= erg.AnzahlMessungen; ++k) {
        const auto k_ = static_cast<size_t>(k);
        if (Dateiergebnis e = v.ausfuehren(
                "insert into laeufe (kennung, nummer, datum, uhrzeit, median, naechste_sollzeit, "
                "reservewert, mittelwert, standardabweichung, auslassungen, "
                "fehlerrueckmeldungen, zeiten) values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, "
                "$11, $12)",
                std::vector<QByteArray>{
                    name, pgZahl(k), pgKommazahl(erg.Datum[k_]), pgKommazahl(erg.Uhrzeit[k_]),
                    pgZahl(erg.Median[k_]), pgZahl(erg.NaechsteSollzeit[k_]),
                    pgZahl(erg.Reservewert[k_]), pgKommazahl(erg.Mittelwert[k_]),
                    pgKommazahl(erg.Standardabweichung[k_]), pgZahl(erg.Auslassungen[k_]),
                    pgZahl(erg.Fehlerrueckmeldungen[k_]), zeitenAlsFeld(erg, k)});
            !e)
            return e;
    }
    bericht << QStringLiteral("%1: %2 Trainings, %3 eingelesen.")
                   .arg(kennung)
                   .arg(erg.AnzahlMessungen)
                   .arg(optionen.isEmpty() ? QStringLiteral("keine Einstellungen")
                                           : QStringLiteral("Einstellungen"));
    return Dateiergebnis::gelungen();
}

}  // namespace

// The report collects one line per person and a total; lines for persons imported before a failure
// remain in it.
Dateiergebnis datenordnerImportieren(PostgresAblage& ablage, const QString& ordner,
                                     QStringList& bericht) {
    // A path that is not a directory fails with OrdnerFehlt before any file is read.
    if (!QFileInfo(ordner).isDir())
        return Dateiergebnis::mit(Dateifehler::OrdnerFehlt, ordner);
    QByteArray zahl;
    QByteArray liste;
    if (Dateiergebnis e = dateiLesen(pfad(ordner, QStringLiteral("init.dat")), zahl); !e)
        return e;
    if (Dateiergebnis e = dateiLesen(pfad(ordner, QStringLiteral("list.dat")), liste); !e)
        return e;
    // An empty or mistyped folder is no data folder, not one without persons.
    if (!QFileInfo(pfad(ordner, QStringLiteral("init.dat"))).isFile())
        return {Dateifehler::Sonstiger, 0, pfad(ordner, QStringLiteral("init.dat")),
                QStringLiteral("Die Datei fehlt: Der Ordner ist kein Datenordner des Programms.")};
    Personen personen;
    // The count from init.dat bounds the loop below, which reads Personenliste at indices
    // 1..AnzahlPersonen.
    personen.AnzahlPersonen = personenzahlDekodieren(zahl);
    personenlisteDekodieren(liste, personen);

    // Connecting creates or upgrades the tables and signs the station in before any insert.
    if (Dateiergebnis e = ablage.verbinden(); !e)
        return e;
    PgVerbindung& v = ablage.verbindung();
    int eingelesen = 0;
    // A single transaction covers every person and the station update. One refusal, such as a
    // person already present, therefore leaves the database as it was, and the same folder can be
    // imported again.
    return v.transaktion([&]() -> Dateiergebnis {
        for (int i = 1; i <= personen.AnzahlPersonen; ++i) {
            const QString& kennung = personen.Personenliste[static_cast<size_t>(i)];
            // No file can be named after it; the program offers such an entry only for removal.
            if (!kennungBrauchbar(kennung)) {
                bericht << QStringLiteral("„%1“ kann keine Datei benennen und wird übergangen.")
                               .arg(kennung);
                // A skipped entry is not counted in the total.
                continue;
            }
            if (Dateiergebnis e = personImportieren(v, ordner, kennung, bericht); !e)
                return e;
            ++eingelesen;
        }
        // Only this station's row is changed; if no row has this name, the update changes nothing
        // and still succeeds.
        if (Dateiergebnis e =
                v.ausfuehren("update stationen set aktuelle_kennung = $2 where name = $1",
                             {ablage.station().toUtf8(), personen.Personenkennung.toUtf8()});
            !e)
            return e;
        bericht << QStringLiteral("%1 Personen eingelesen.").arg(eingelesen);
        return Dateiergebnis::gelungen();
    });
}

// With nurKennung empty, every listed person plus init.dat and list.dat are exported; otherwise
// only that one person's two files are written.
Dateiergebnis datenordnerExportieren(PostgresAblage& ablage, const QString& ordner,
                                     const QString& nurKennung, QStringList& bericht) {
    if (Dateiergebnis e = ablage.verbinden(); !e)
        return e;
    ProgrammZustand z(Ordnerlage{ordner, {}, {}, {}, {}});
    if (Dateiergebnis e = ablage.personenzahlLaden(z); !e)
        return e;
    if (Dateiergebnis e = ablage.personenlisteLaden(z); !e)
        return e;
    // Kept now because the loop below overwrites Personenkennung with each exported identifier.
    const QString aktuell = z.personen.Personenkennung;
    QStringList kennungen;
    for (int i = 1; i <= z.personen.AnzahlPersonen; ++i)
        kennungen << z.personen.Personenliste[static_cast<size_t>(i)];
    if (!nurKennung.isEmpty()) {
        // An identifier not in the list is refused before any folder or file is created.
        if (!kennungen.contains(nurKennung))
            return datenbankfehler(
                ablage, QStringLiteral("%1 ist nicht in der Datenbank.").arg(nurKennung));
        kennungen = {nurKennung};
    }
    // All names are checked before writing, so an unusable one stops the export with nothing
    // written.
    for (const QString& kennung : kennungen)
        if (!kennungBrauchbar(kennung))
            return Dateiergebnis::mit(Dateifehler::UnbrauchbarerName, pfad(ordner, kennung));

    // Never over anything that is there.
    QStringList ziele;
    if (nurKennung.isEmpty())
        ziele << pfad(ordner, QStringLiteral("init.dat"))
              << pfad(ordner, QStringLiteral("list.dat"));
    for (const QString& kennung : kennungen)
        ziele << optionendatei(ordner, kennung) << ergebnisdatei(ordner, kennung);
    for (const QString& ziel : ziele)
        if (QFileInfo(ziel).exists() || QFileInfo(ziel).isSymLink()) {
            bericht << QStringLiteral("%1 gibt es schon; es wurde nichts geschrieben.")
                           .arg(QDir::toNativeSeparators(ziel));
            return datenbankfehler(ablage, bericht.last());
        }
    // The folders this export makes, the innermost first.
    QStringList neueOrdner;
    // Walks upward from the absolute path until it reaches an existing folder. For /a/b/c with
    // only /a present, neueOrdner becomes [/a/b/c, /a/b], which rmdir can then remove in that
    // order.
    for (QString o = QDir::cleanPath(QDir(ordner).absolutePath()); !QFileInfo::exists(o);
         o = QFileInfo(o).path())
        neueOrdner << o;
    if (Dateiergebnis e = privatenOrdnerAnlegen(ordner); !e)
        return e;
    // All files or none: a full disk or a server gone midway takes back what this export wrote
    // (none of it was there before), so that the same command can simply be run again.
    QStringList geschrieben;
    // Removes only files recorded by schreiben, that is, files written successfully. rmdir leaves
    // any folder that still holds something, and the report is cleared so it shows no partial
    // success.
    const auto zuruecknehmen = [&](const Dateiergebnis& e) {
        for (const QString& datei : geschrieben)
            QFile::remove(datei);
        for (const QString& o : neueOrdner)
            QDir().rmdir(o);
        bericht.clear();
        return e;
    };
    const auto schreiben = [&](const QString& datei, const QByteArray& inhalt) {
        const Dateiergebnis e = dateiErsetzen(datei, inhalt);
        if (e)
            geschrieben << datei;
        return e;
    };

    for (const QString& kennung : kennungen) {
        PgAntwort a;
        if (Dateiergebnis e = ablage.verbindung().ausfuehren(
                "select datensatz from einstellungen where kennung = $1", {kennung.toUtf8()}, &a);
            !e)
            return zuruecknehmen(e);
        // The program's first load of a person leaves both of its files behind, empty until
        // something is saved: a person without settings or runs has them so in a data folder.
        const QByteArray optionen = a.zeilen() == 1 ? pgByteaLesen(a.bytes(0, 0)) : QByteArray();
        if (Dateiergebnis e = schreiben(optionendatei(ordner, kennung), optionen); !e)
            return zuruecknehmen(e);
        z.personen.Personenkennung = kennung;
        if (Dateiergebnis e = ablage.ergebnisseLaden(z); !e)
            return zuruecknehmen(e);
        // A person with no runs gets an empty results file, the same form that the import's check
        // accepts.
        const QByteArray ergebnisse =
            z.ergebnisse.AnzahlMessungen > 0 ? ergebnisseKodieren(z.ergebnisse) : QByteArray();
        if (Dateiergebnis e = schreiben(ergebnisdatei(ordner, kennung), ergebnisse); !e)
            return zuruecknehmen(e);
        bericht << QStringLiteral("%1: %2 Trainings geschrieben.")
                       .arg(kennung)
                       .arg(z.ergebnisse.AnzahlMessungen);
    }
    // The list and count are written only for a full export, after all persons' files.
    if (nurKennung.isEmpty()) {
        // An unusable current identifier is written as empty.
        z.personen.Personenkennung = kennungBrauchbar(aktuell) ? aktuell : QString();
        if (Dateiergebnis e = schreiben(pfad(ordner, QStringLiteral("list.dat")),
                                        personenlisteKodieren(z.personen));
            !e)
            return zuruecknehmen(e);
        if (Dateiergebnis e = schreiben(pfad(ordner, QStringLiteral("init.dat")),
                                        personenzahlKodieren(z.personen.AnzahlPersonen));
            !e)
            return zuruecknehmen(e);
        bericht << QStringLiteral("%1 Personen geschrieben.").arg(kennungen.size());
    }
    return Dateiergebnis::gelungen();
}

// Returns -1 with `fehler` set when connecting, reading the version, or any check query fails.
// Otherwise it returns the number of reported rows, with `fehler` holding the last successful
// result.
int datenbankPruefen(PostgresAblage& ablage, QStringList& bericht, Dateiergebnis& fehler) {
    fehler = ablage.verbinden();
    if (!fehler)
        return -1;
    PgVerbindung& v = ablage.verbindung();
    int probleme = 0;
    // Each row the query returns is one problem; its first column fills %1 in `text`.
    const auto frage = [&](const char* sql, const QString& text) -> bool {
        PgAntwort a;
        fehler = v.ausfuehren(sql, {}, &a);
        if (!fehler)
            return false;
        for (int i = 0; i < a.zeilen(); ++i) {
            bericht << text.arg(a.text(i, 0));
            ++probleme;
        }
        return true;
    };
    int version = 0;
    fehler = schemaversionLesen(v, version);
    if (!fehler)
        return -1;
    bericht << QStringLiteral("Schema-Version %1 (dieses Programm: %2).")
                   .arg(version)
                   .arg(aktuelleSchemaversion);
    // The && chain stops at the first failing query, leaving that failure in `fehler`. The first
    // query returns a row, holding the count, only when there are more than 1000 persons.
    const bool gelesen =
        frage("select count(*) from personen having count(*) > 1000",
              QStringLiteral("%1 Personen: Die Personenliste zeigt nur die ersten 1000.")) &&
        frage("select kennung from laeufe group by kennung having count(*) > 1000",
              QStringLiteral("%1: mehr als 1000 Trainings; gezeigt werden die ersten 1000.")) &&
        frage("select kennung from laeufe group by kennung having max(nummer) <> count(*)",
              QStringLiteral("%1: Die Trainings sind nicht lückenlos numeriert.")) &&
        frage(
            "select kennung || ', Training ' || nummer from laeufe "
            "where length(zeiten) / 2 > 1000",
            QStringLiteral("%1: mehr als 1000 Einzelzeiten.")) &&
        frage(
            "select distinct kennung from laeufe where kennung not in (select kennung from "
            "personen) union select kennung from einstellungen where kennung not in "
            "(select kennung from personen)",
            QStringLiteral("%1: Daten ohne Eintrag in der Personenliste."));
    if (!gelesen)
        return -1;
    PgAntwort a;
    // The totals are only added to the report; a failure here neither changes `fehler` nor the
    // returned count.
    if (v.ausfuehren("select (select count(*) from personen), (select count(*) from laeufe)", {},
                     &a))
        bericht << QStringLiteral("%1 Personen, %2 Trainings.").arg(a.text(0, 0), a.text(0, 1));
    return probleme;
}
