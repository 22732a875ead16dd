#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <functional>

#include "adapter/datenbank/Verwaltung.h"
#include "core/Datenablage.h"
#include "logik/navigation/HauptmenueAblauf.h"
#include "tests/datenbank/Testdatenbank.h"
#include "tests/support/Fakes.h"
#include "tests/support/Rechte.h"
#include "tests/support/VolleFestplatte.h"

namespace {

QMap<QString, QByteArray> dateienIn(const QString& ordner) {
    QMap<QString, QByteArray> dateien;
    for (const QString& name : QDir(ordner).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(ordner + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        dateien[name] = f.readAll();
    }
    return dateien;
}

// A data folder as the program leaves it: three persons, one without runs, the current person.
void datenordnerAnlegen(const QString& programmordner) {
    ProgrammZustand z(programmordner);
    ASSERT_TRUE(QDir().mkpath(z.datenordner()));
    const QStringList kennungen = {"Anna", "Jürgen Ölmann", "ohne Läufe"};
    for (const QString& kennung : kennungen) {
        z.personen.Personenkennung = kennung;
        OptionenZuruecksetzen(z.optionen, Standardwerte::fuerBildschirm(15360, 11520));
        z.optionen.Sollzeit = static_cast<int16_t>(300 + kennung.size());
        ASSERT_TRUE(OptionenSpeichern(z));
        z.ergebnisse.leeren();
        if (kennung != "ohne Läufe") {
            for (int k = 1; k <= 3; ++k) {
                z.ergebnisse.AnzahlMessungen = static_cast<int16_t>(k);
                z.ergebnisse.Datum[k] = 46000 + k;
                z.ergebnisse.Uhrzeit[k] = 0.25 + k / 100.0;
                z.ergebnisse.Median[k] = static_cast<int16_t>(280 + k);
                z.ergebnisse.Mittelwert[k] = 281.123456789 + k;
                z.ergebnisse.Standardabweichung[k] = 12.5 / 3;
                z.ergebnisse.AnzahlGueltigerReaktionen[k] = static_cast<int16_t>(10 * k);
                for (int i = 1; i <= 10 * k; ++i)
                    z.ergebnisse.Reaktionszeiten(k, i) = static_cast<int16_t>(200 + i * k);
            }
            ASSERT_TRUE(ErgebnisseSpeichern(z));
        } else {
            ASSERT_TRUE(ErgebnisseLaden(z));  // as the main menu leaves it: an empty file
        }
        z.personen.AnzahlPersonen = static_cast<int16_t>(z.personen.AnzahlPersonen + 1);
        z.personen.Personenliste[static_cast<size_t>(z.personen.AnzahlPersonen)] = kennung;
    }
    z.personen.Personenkennung = "Jürgen Ölmann";
    ASSERT_TRUE(PersonenzahlSpeichern(z));
    ASSERT_TRUE(PersonenlisteSpeichern(z));
}

// The main menu's actions for persons that never trained: one created through "&Statistik"
// (refused, no data yet), one through the training button, left without a run; then the
// farewell's saves.
void personenOhneLaeufeAnlegen(ProgrammZustand& z) {
    FakeMeldungen meldungen;
    HauptmenueAblauf menue(z, meldungen);
    EXPECT_EQ(menue.laden(), QString());
    menue.kennungGetippt("Nur angelegt");
    EXPECT_FALSE(menue.aktion(HauptmenueAblauf::Aktion::Statistik).weiter);
    menue.kennungGetippt("Leer");
    EXPECT_TRUE(menue.aktion(HauptmenueAblauf::Aktion::Training).weiter);
    EXPECT_EQ(menue.laden(), QString());
    menue.beenden();
    EXPECT_TRUE(z.ablage->optionenSpeichern(z));
    EXPECT_TRUE(z.ablage->personenlisteSpeichern(z));
}

}  // namespace

// Persons without runs: the same actions on the data files and on the database leave the same
// bytes, the database's written out by the export; the data folder moved in and out again too.
TEST(Verwaltung, PersonenOhneLaeufeGebenDieBytesDesDatenordners) {
    Testdatenbank db;
    TESTDATENBANK_NOETIG(db);
    QTemporaryDir mitDateien;
    ProgrammZustand dateien(mitDateien.path());
    ASSERT_TRUE(QDir().mkpath(dateien.datenordner()));
    personenOhneLaeufeAnlegen(dateien);
    const auto erwartet = dateienIn(dateien.datenordner());
    ASSERT_EQ(erwartet.keys(),
              (QStringList{"Leer_Opt.dat", "Leer_Stats.dat", "Nur angelegt_Opt.dat",
                           "Nur angelegt_Stats.dat", "init.dat", "list.dat"}));
    EXPECT_EQ(erwartet.value("Nur angelegt_Opt.dat"), QByteArray());
    EXPECT_EQ(erwartet.value("Leer_Stats.dat"), QByteArray());
    EXPECT_EQ(erwartet.value("Leer_Opt.dat").size(), 74);

    QTemporaryDir mitDatenbank;
    ProgrammZustand station(mitDatenbank.path());
    const auto ablage = db.station("Raum 1");
    ASSERT_TRUE(ablage);
    station.ablage = ablage;
    personenOhneLaeufeAnlegen(station);
    QStringList bericht;
    QTemporaryDir ausDerDatenbank;
    ASSERT_TRUE(datenordnerExportieren(*ablage, ausDerDatenbank.path(), QString(), bericht))
        << bericht.join("\n").toStdString();
    EXPECT_EQ(dateienIn(ausDerDatenbank.path()), erwartet);

    Testdatenbank zweite;
    ASSERT_TRUE(zweite.vorhanden());
    PostgresAblage empfang(zweite.parameter(), "Empfang");
    ASSERT_TRUE(datenordnerImportieren(empfang, dateien.datenordner(), bericht))
        << bericht.join("\n").toStdString();
    QTemporaryDir zurueck;
    ASSERT_TRUE(datenordnerExportieren(empfang, zurueck.path(), QString(), bericht));
    EXPECT_EQ(dateienIn(zurueck.path()), erwartet);
}

// A data folder moved into the database and written out again is the same, byte for byte; a
// second import of it changes nothing, and an export never writes over a file.
TEST(Verwaltung, ImportUndExportGebenDieselbenBytes) {
    Testdatenbank db;
    TESTDATENBANK_NOETIG(db);
    QTemporaryDir programm;
    datenordnerAnlegen(programm.path());
    const QString quelle = programm.path() + "/Daten";
    const auto vorher = dateienIn(quelle);
    ASSERT_EQ(vorher.size(), 8);
    ASSERT_EQ(vorher.value("ohne Läufe_Stats.dat"), QByteArray());

    PostgresAblage ablage(db.parameter(), "Empfang");
    QStringList bericht;
    ASSERT_TRUE(datenordnerImportieren(ablage, quelle, bericht))
        << bericht.join("\n").toStdString();
    EXPECT_EQ(dateienIn(quelle), vorher);  // only read

    QTemporaryDir ziel;
    ASSERT_TRUE(datenordnerExportieren(ablage, ziel.path() + "/Daten", QString(), bericht));
    EXPECT_EQ(dateienIn(ziel.path() + "/Daten"), vorher);

    // All or nothing: the persons are there already, nothing is added.
    QStringList zweiter;
    const Dateiergebnis doppelt = datenordnerImportieren(ablage, quelle, zweiter);
    EXPECT_EQ(doppelt.fehler, Dateifehler::Datenbank);
    EXPECT_TRUE(doppelt.zusatz.contains("Anna ist schon in der Datenbank"));
    PgAntwort a;
    ASSERT_TRUE(ablage.verbindung().ausfuehren("select count(*) from laeufe", {}, &a));
    EXPECT_EQ(a.ganzzahl(0, 0), 6);

    // One person into a folder that has other files; never over an existing file.
    QTemporaryDir einzeln;
    ASSERT_TRUE(datenordnerExportieren(ablage, einzeln.path(), "Anna", bericht));
    EXPECT_EQ(dateienIn(einzeln.path()).value("Anna_Stats.dat"), vorher.value("Anna_Stats.dat"));
    EXPECT_FALSE(QFile::exists(einzeln.path() + "/init.dat"));
    EXPECT_FALSE(datenordnerExportieren(ablage, einzeln.path(), "Anna", bericht));
    EXPECT_FALSE(datenordnerExportieren(ablage, ziel.path() + "/Daten", QString(), bericht));
    EXPECT_EQ(dateienIn(ziel.path() + "/Daten"), vorher);

    QStringList pruefung;
    Dateiergebnis fehler;
    EXPECT_EQ(datenbankPruefen(ablage, pruefung, fehler), 0) << pruefung.join("\n").toStdString();
    ASSERT_TRUE(
        ablage.verbindung().ausfuehren("delete from laeufe where kennung = 'Anna' and nummer = 2"));
    ASSERT_TRUE(
        ablage.verbindung().ausfuehren("insert into einstellungen values ('Niemand', '\\x00')"));
    EXPECT_EQ(datenbankPruefen(ablage, pruefung, fehler), 2);
    EXPECT_TRUE(
        pruefung.join("\n").contains("Anna: Die Trainings sind nicht lückenlos numeriert."));
    EXPECT_TRUE(pruefung.join("\n").contains("Niemand: Daten ohne Eintrag in der Personenliste."));
}

namespace {

long long personenIn(const Testdatenbank& db) {
    PgVerbindung frisch(db.parameter());
    PgAntwort a;
    EXPECT_TRUE(frisch.sicherstellen() &&
                frisch.ausfuehren("select count(*) from personen", {}, &a));
    return a.zeilen() == 1 ? a.ganzzahl(0, 0) : -1;
}

struct Importfall {
    const char* name;
    std::function<QString(const QString& quelle, PgVerbindung& v)> verderben;  // returns the folder
    Dateifehler fehler;
    const char* grund;  // part of the message
};

}  // namespace

// A folder that is none, a file that cannot or must not be read, the server gone midway: the
// import says why in German and leaves the database as it was (all persons or none).
TEST(Verwaltung, ImportMitFehlernLiestNichtsEin) {
    Testdatenbank db;
    TESTDATENBANK_NOETIG(db);
    const Importfall faelle[] = {
        {"kein Ordner", [](const QString& q, PgVerbindung&) { return q + "/gibtsnicht"; },
         Dateifehler::OrdnerFehlt, "Der Ordner ist nicht (mehr) vorhanden."},
        {"leerer Ordner",
         [](const QString& q, PgVerbindung&) {
             QDir().mkpath(q + "/leer");
             return q + "/leer";
         },
         Dateifehler::Sonstiger, "kein Datenordner des Programms"},
        {"Verweis statt Ergebnisdatei",
         [](const QString& q, PgVerbindung&) {
             QFile::remove(q + "/Jürgen Ölmann_Stats.dat");
             QFile::link(q + "/Anna_Stats.dat", q + "/Jürgen Ölmann_Stats.dat");
             return q;
         },
         Dateifehler::Verweis, "Verweis"},
        {"unlesbare Einstellungen",
         [](const QString& q, PgVerbindung&) {
             QFile::setPermissions(q + "/ohne Läufe_Opt.dat", QFileDevice::WriteOwner);
             return q;
         },
         Dateifehler::KeineBerechtigung, "Berechtigung"},
        // The server process ends while the second person's runs go in.
        {"Server weg",
         [](const QString& q, PgVerbindung& v) {
             EXPECT_TRUE(v.befehleAusfuehren(
                 "create function weg() returns trigger language plpgsql as $$ begin "
                 "if new.kennung <> 'Anna' then perform pg_terminate_backend(pg_backend_pid()); "
                 "end if; return new; end $$; "
                 "create trigger weg before insert on laeufe for each row execute function weg()"));
             return q;
         },
         Dateifehler::Verbindung, "Verbindung"},
    };
    for (const Importfall& f : faelle) {
        QTemporaryDir programm;
        datenordnerAnlegen(programm.path());
        PostgresAblage einrichtung(db.parameter(), "Verwaltung");
        ASSERT_TRUE(einrichtung.verbinden());
        const QString ordner = f.verderben(programm.path() + "/Daten", einrichtung.verbindung());

        PostgresAblage ablage(db.parameter(), "Empfang");
        ASSERT_TRUE(ablage.verbinden());  // the server's socket is closed to others than root
        QStringList bericht;
        Dateiergebnis e;
        {
            const OhneSchreibrechteUmgehung wieNichtRoot;  // file rights hold for root too
            e = datenordnerImportieren(ablage, ordner, bericht);
        }
        EXPECT_EQ(e.fehler, f.fehler) << f.name;
        EXPECT_TRUE(dateifehlerGrund(e).contains(QString::fromUtf8(f.grund)))
            << f.name << ": " << dateifehlerGrund(e).toStdString();
        EXPECT_EQ(personenIn(db), 0) << f.name;
    }
}

// An export that the disk cannot take leaves no file behind, and no folder it made: the same
// command runs again once there is room. Also checking the database names what it could not read.
TEST(Verwaltung, ExportAufVolleFestplatteLaesstNichtsZurueck) {
    Testdatenbank db;
    TESTDATENBANK_NOETIG(db);
    QTemporaryDir programm;
    datenordnerAnlegen(programm.path());
    {
        PostgresAblage ablage(db.parameter(), "Empfang");
        QStringList bericht;
        ASSERT_TRUE(datenordnerImportieren(ablage, programm.path() + "/Daten", bericht));
    }
    QTemporaryDir platte;
    const std::string ergebnis = volle_festplatte::ausfuehren(
        platte.path(), 3 * 4096, [] {},
        [&]() -> std::string {
            PostgresAblage ablage(db.parameter(), "Empfang");
            QStringList bericht;
            const Dateiergebnis e =
                datenordnerExportieren(ablage, platte.path() + "/Stick/Daten", QString(), bericht);
            if (e)
                return "the export fitted on the full disk";
            if (!QDir(platte.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty() &&
                QDir(platte.path())
                        .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden) !=
                    QStringList{".fuellung"})
                return "left behind: " +
                       QDir(platte.path())
                           .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden)
                           .join(", ")
                           .toStdString();
            if (!bericht.isEmpty())
                return "reported as written: " + bericht.join(", ").toStdString();
            return {};
        });
    EXPECT_EQ(ergebnis, "");

    PostgresAblage ablage(db.parameter(), "Empfang");
    ASSERT_TRUE(ablage.verbinden());
    ASSERT_TRUE(ablage.verbindung().befehleAusfuehren("alter table laeufe rename to fort"));
    QStringList bericht;
    Dateiergebnis fehler;
    EXPECT_EQ(datenbankPruefen(ablage, bericht, fehler), -1);
    EXPECT_EQ(fehler.fehler, Dateifehler::Datenbank);
    EXPECT_TRUE(fehler.zusatz.contains("laeufe")) << fehler.zusatz.toStdString();
}
