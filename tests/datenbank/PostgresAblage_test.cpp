#include <gtest/gtest.h>

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include "adapter/datenbank/Datenbankwahl.h"
#include "adapter/datenbank/Laufspool.h"
#include "adapter/datenbank/PgFehler.h"
#include "adapter/datenbank/Schema.h"
#include "core/ProgrammZustand.h"
#include "logik/navigation/HauptmenueAblauf.h"
#include "logik/navigation/PersonLoeschen.h"
#include "logik/navigation/Texte.h"
#include "tests/datenbank/Testdatenbank.h"
#include "tests/datenbank/Teststation.h"
#include "tests/support/Fakes.h"

namespace {

class DatenbankAblage : public testing::Test {
protected:
    void SetUp() override { TESTDATENBANK_NOETIG(db); }

    std::unique_ptr<Station> station(const QString& name) {
        auto ablage = db.station(name);
        EXPECT_TRUE(ablage) << "station " << name.toStdString() << " could not connect";
        return ablage ? std::make_unique<Station>(ablage) : nullptr;
    }

    Testdatenbank db;
};

}  // namespace

// What one station saves, another reads back as the data files would hold it, byte for byte.
TEST_F(DatenbankAblage, WasGespeichertWirdLiestJedeStationWieAusDenDateien) {
    auto a = station("Raum 1");
    ASSERT_TRUE(a);
    a->listeLaden();
    a->anlegen("Anna");
    a->anlegen("Jürgen Ölmann");
    OptionenZuruecksetzen(a->z.optionen, Standardwerte::fuerBildschirm(15360, 11520));
    a->z.optionen.GrafikMax = 1234;
    a->z.optionen.PauseZwischenZeilen = -70000;
    ASSERT_TRUE(a->ablage->optionenSpeichern(a->z));
    a->laufSpeichern(300, 4);
    a->laufSpeichern(-5, Ergebnisse::MaxReaktionen);
    a->laufSpeichern(32767, 37);

    auto b = station("Raum 2");
    ASSERT_TRUE(b);
    b->listeLaden();
    EXPECT_EQ(personenlisteKodieren(b->z.personen),
              QByteArray("\"\"\r\n\"Anna\"\r\n\"J\xfcrgen \xd6lmann\"\r\n"));
    b->z.personen.Personenkennung = "Jürgen Ölmann";
    ASSERT_TRUE(b->ablage->optionenLaden(b->z));
    ASSERT_TRUE(b->ablage->ergebnisseLaden(b->z));
    // RandHoehe, the last field, is not read from the record: in memory it keeps its value, as
    // with the files.
    EXPECT_EQ(optionenKodieren(b->z.optionen).left(72), optionenKodieren(a->z.optionen).left(72));
    EXPECT_EQ(ergebnisseKodieren(b->z.ergebnisse), ergebnisseKodieren(a->z.ergebnisse));
    EXPECT_EQ(b->z.ergebnisse.AnzahlMessungen, 3);

    // A person without settings or runs reads as from empty files.
    b->z.personen.Personenkennung = "Anna";
    b->z.optionen.AnzahlX = 9;
    ASSERT_TRUE(b->ablage->optionenLaden(b->z));
    ASSERT_TRUE(b->ablage->ergebnisseLaden(b->z));
    EXPECT_EQ(b->z.optionen, Optionen{});
    EXPECT_EQ(b->z.ergebnisse.AnzahlMessungen, 0);
}

// Stations that read the same state and save at once add to it; nothing is written over.
TEST_F(DatenbankAblage, ZweiStationenVerlierenKeinenLaufUndKeinePerson) {
    auto a = station("A");
    auto b = station("B");
    ASSERT_TRUE(a && b);
    a->listeLaden();
    b->listeLaden();
    a->anlegen("Anna");
    b->anlegen("Bert");  // from its list without Anna
    b->z.personen.Personenkennung = "Anna";
    a->listeLaden();
    EXPECT_EQ(a->z.personen.AnzahlPersonen, 2);
    EXPECT_EQ(a->z.personen.Personenliste[1], "Anna");
    EXPECT_EQ(a->z.personen.Personenliste[2], "Bert");

    // Both loaded no runs of Anna before either saved.
    ASSERT_TRUE(a->ablage->ergebnisseLaden(a->z));
    ASSERT_TRUE(b->ablage->ergebnisseLaden(b->z));
    for (Station* s : {a.get(), b.get()}) {
        Ergebnisse& e = s->z.ergebnisse;
        e.AnzahlMessungen = 1;
        e.Median[1] = s == a.get() ? 111 : 222;
        e.AnzahlGueltigerReaktionen[1] = 4;
    }
    ASSERT_TRUE(a->ablage->ergebnisseSpeichern(a->z));
    ASSERT_TRUE(b->ablage->ergebnisseSpeichern(b->z));
    // Saving again what was saved adds nothing.
    ASSERT_TRUE(a->ablage->ergebnisseSpeichern(a->z));
    EXPECT_EQ(a->mediane(), (std::vector<int16_t>{111, 222}));
    a->laufSpeichern(333, 5);
    EXPECT_EQ(b->mediane(), (std::vector<int16_t>{111, 222, 333}));
}

TEST_F(DatenbankAblage, JedeStationBehaeltIhreAktuellePerson) {
    auto a = station("A");
    auto b = station("B");
    ASSERT_TRUE(a && b);
    a->listeLaden();
    a->anlegen("Anna");
    b->listeLaden();
    b->anlegen("Bert");
    a->z.personen.Personenkennung = "Bert";
    ASSERT_TRUE(a->ablage->personenlisteSpeichern(a->z));
    a->listeLaden();
    b->listeLaden();
    EXPECT_EQ(a->z.personen.Personenkennung, "Bert");
    EXPECT_EQ(b->z.personen.Personenkennung, "Bert");
    b->z.personen.Personenkennung = "Anna";
    ASSERT_TRUE(b->ablage->personenlisteSpeichern(b->z));
    a->listeLaden();
    b->listeLaden();
    EXPECT_EQ(a->z.personen.Personenkennung, "Bert");
    EXPECT_EQ(b->z.personen.Personenkennung, "Anna");
}

// Deleting through the program's rule: the person goes with its settings and runs, others stay.
// While another station trains the person, neither training nor deletion is possible here; the
// server ends that station's lock when its connection dies.
TEST_F(DatenbankAblage, LoeschenUndTrainierenNurWoNiemandSonstTrainiert) {
    auto a = station("Raum 1");
    auto b = station("Raum 2");
    ASSERT_TRUE(a && b);
    a->listeLaden();
    a->anlegen("Anna");
    a->laufSpeichern(300, 4);
    ASSERT_TRUE(a->ablage->optionenSpeichern(a->z));
    a->anlegen("Bert");
    a->laufSpeichern(400, 4);
    a->z.personen.Personenkennung = "Anna";
    ASSERT_TRUE(a->ablage->trainingBeginnen(a->z));

    b->listeLaden();
    b->z.personen.Personenkennung = "Anna";
    const Dateiergebnis belegt = b->ablage->trainingBeginnen(b->z);
    EXPECT_EQ(belegt.fehler, Dateifehler::Belegt);
    EXPECT_EQ(belegt.zusatz, "Raum 1");
    const QString nichtGeloescht = personLoeschen(b->z);
    EXPECT_TRUE(nichtGeloescht.contains(QStringLiteral("am Trainingscomputer „Raum 1“")))
        << nichtGeloescht.toStdString();
    b->listeLaden();
    EXPECT_EQ(b->z.personen.AnzahlPersonen, 2);
    b->z.personen.Personenkennung = "Anna";
    EXPECT_EQ(b->mediane(), (std::vector<int16_t>{300}));

    // Station 1's connection dies: its lock goes with it.
    PgVerbindung wartung(db.parameter());
    ASSERT_TRUE(wartung.sicherstellen());
    ASSERT_TRUE(wartung.ausfuehren("select pg_terminate_backend($1)",
                                   {QByteArray::number(a->ablage->verbindung().serverprozess())}));
    Dateiergebnis frei = b->ablage->trainingBeginnen(b->z);
    // The server ends the backend asynchronously; bounded wait for it.
    for (QDeadlineTimer frist(10000); !frei && !frist.hasExpired();
         frei = b->ablage->trainingBeginnen(b->z))
        QThread::msleep(20);
    ASSERT_TRUE(frei) << frei.zusatz.toStdString();
    b->ablage->trainingBeenden();

    const QString geloescht = personLoeschen(b->z);
    EXPECT_TRUE(geloescht.isEmpty()) << geloescht.toStdString();
    b->listeLaden();
    EXPECT_EQ(b->z.personen.AnzahlPersonen, 1);
    EXPECT_EQ(b->z.personen.Personenliste[1], "Bert");
    EXPECT_TRUE(b->z.personen.Personenkennung.isEmpty());
    b->z.personen.Personenkennung = "Anna";
    EXPECT_TRUE(b->mediane().empty());
    PgAntwort rest;
    ASSERT_TRUE(
        wartung.ausfuehren("select (select count(*) from einstellungen where kennung = "
                           "'Anna') + (select count(*) from laeufe where kennung = 'Anna')",
                           {}, &rest));
    EXPECT_EQ(rest.ganzzahl(0, 0), 0);
    b->z.personen.Personenkennung = "Bert";
    EXPECT_EQ(b->mediane(), (std::vector<int16_t>{400}));

    // Station 1 connects again by itself at its next save.
    a->z.personen.Personenkennung = "Bert";
    a->laufSpeichern(401, 4);
    EXPECT_EQ(b->mediane(), (std::vector<int16_t>{400, 401}));
}

TEST_F(DatenbankAblage, SchemaWirdEingerichtetUndEineNeuereVersionAbgelehnt) {
    auto a = station("A");
    ASSERT_TRUE(a);
    int version = -1;
    ASSERT_TRUE(schemaversionLesen(a->ablage->verbindung(), version));
    EXPECT_EQ(version, aktuelleSchemaversion);
    // A second start finds it set up.
    ASSERT_TRUE(station("B"));

    ASSERT_TRUE(a->ablage->verbindung().ausfuehren(
        "insert into glitzer_schema (version) values ($1)", {pgZahl(aktuelleSchemaversion + 1)}));
    PostgresAblage neuer(db.parameter(), "C");
    const Dateiergebnis e = neuer.verbinden();
    EXPECT_EQ(e.fehler, Dateifehler::Datenbank);
    EXPECT_TRUE(PostgresAblage::nichtErreichbarText(e).contains(
        QStringLiteral("Version %1").arg(aktuelleSchemaversion + 1)));
}

// The configuration names a libpq service; where the server is, libpq's own file says.
TEST_F(DatenbankAblage, DerDienstAusPgServiceConfFuehrtZumServer) {
    QTemporaryDir ordner;
    QFile dienste(ordner.filePath("pg_service.conf"));
    ASSERT_TRUE(dienste.open(QIODevice::WriteOnly));
    // A host list as a clinic with a standby writes it: the first host is gone, the station
    // goes on to the next one that takes writes.
    dienste.write("[glitzer]\nhost=" + QFile::encodeName(ordner.filePath("weg")) + "," + db.host() +
                  "\ntarget_session_attrs=read-write\ndbname=" + db.name() +
                  "\nuser=" + db.benutzer() + "\n");
    dienste.close();
    const QByteArray vorher = qgetenv("PGSERVICEFILE");
    qputenv("PGSERVICEFILE", QFile::encodeName(dienste.fileName()));

    const Datenbankwahl wahl =
        datenbankwahlLesen("datenbank.conf", "service=glitzer\nstation=Empfang\n", "x");
    ASSERT_TRUE(wahl.datenbank());
    auto ablage = PostgresAblage::ausWahl(wahl);
    EXPECT_TRUE(ablage->verbinden());
    EXPECT_EQ(ablage->station(), "Empfang");

    const Datenbankwahl fremd = datenbankwahlLesen("datenbank.conf", "service=gibtsnicht\n", "x");
    const Dateiergebnis unbekannt = PostgresAblage::ausWahl(fremd)->verbinden();
    EXPECT_EQ(unbekannt.fehler, Dateifehler::Verbindung);
    EXPECT_TRUE(unbekannt.zusatz.startsWith(pgFehlersatz(PgFehlerart::Dienstangaben)))
        << unbekannt.zusatz.toStdString();
    if (vorher.isNull())
        qunsetenv("PGSERVICEFILE");
    else
        qputenv("PGSERVICEFILE", vorher);
}

TEST(DatenbankOhneServer, NichtErreichbarIstEinFehlerMitDeutscherMeldung) {
    QTemporaryDir leer;
    PostgresAblage ablage(
        {{"host", QFile::encodeName(leer.path())}, {"dbname", "x"}, {"connect_timeout", "5"}}, "A");
    const Dateiergebnis e = ablage.verbinden();
    EXPECT_EQ(e.fehler, Dateifehler::Verbindung);
    const QString text = PostgresAblage::nichtErreichbarText(e);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Die Datenbank kann nicht geöffnet werden.")))
        << text.toStdString();
    // In German; libpq's own words only on the line below the cause.
    const QStringList zeilen = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(zeilen.size(), 4) << text.toStdString();
    EXPECT_EQ(zeilen[1], pgFehlersatz(PgFehlerart::NichtErreichbar));
    EXPECT_TRUE(
        zeilen[2].startsWith(QStringLiteral("Technische Angabe: connection to server on "
                                            "socket")))
        << text.toStdString();
    // Every operation then fails, none pretends success.
    ProgrammZustand z(QStringLiteral("/kein/programmordner"));
    z.personen.Personenkennung = "Anna";
    EXPECT_EQ(ablage.optionenSpeichern(z).fehler, Dateifehler::Verbindung);
    EXPECT_EQ(ablage.ergebnisseLaden(z).fehler, Dateifehler::Verbindung);
    EXPECT_FALSE(ablage.personenzahlLaden(z));
    EXPECT_FALSE(z.personenlisteLesbar);

    // The messages speak of the database, not of a file.
    z.ablage = std::shared_ptr<Ablage>(&ablage, [](Ablage*) {});  // not owned
    z.personenlisteLesbar = true;
    const QString loeschen = personLoeschen(z);
    const QString unlesbar = personendatenUnlesbarText(z, ablage.ergebnisseLaden(z));
    for (const QString& meldung : {loeschen, unlesbar}) {
        EXPECT_FALSE(meldung.contains(QStringLiteral("Datei"))) << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QStringLiteral("Datenbank"))) << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(pgFehlersatz(PgFehlerart::NichtErreichbar)))
            << meldung.toStdString();
    }
    EXPECT_TRUE(loeschen.startsWith(
        QStringLiteral("Der Datensatz zu Anna konnte nicht gelöscht werden; es wurde nichts "
                       "verändert.\r\nDatenbank: ")))
        << loeschen.toStdString();
}

// A run waiting on this computer goes to the database with the next load or save, of whichever
// person, and is told where the screens can show it: the save screen and the main menu.
TEST_F(DatenbankAblage, WartenderLaufWirdBeimLadenUndSpeichernUebertragenUndGenannt) {
    QTemporaryDir programm;
    auto verbunden = db.station("Raum 1");
    ASSERT_TRUE(verbunden);
    Station a(verbunden, programm.path());
    ASSERT_TRUE(QDir().mkpath(a.z.datenordner()));
    a.listeLaden();
    a.anlegen("Anna");
    a.anlegen("Bert");
    // A run of Anna as a save without the server leaves it.
    const auto wartet = [&](int16_t median) {
        Ergebnisse e;
        e.leeren();
        e.AnzahlMessungen = 1;
        e.Datum[1] = datumAlsTage(QDate(2026, 12, 15));
        e.Uhrzeit[1] = uhrzeitAlsTagesbruchteil(QTime(14, 30, 5));
        e.Median[1] = median;
        e.AnzahlGueltigerReaktionen[1] = 4;
        ASSERT_TRUE(
            Laufspool(spoolordner(a.z.datenordner()))
                .ablegen("Anna", QUuid::createUuid().toByteArray(QUuid::WithoutBraces), e, 1));
    };
    const auto genannt = [](int median) {
        return QStringLiteral(
                   "Ein Trainingsergebnis, das wegen einer unterbrochenen Verbindung zur "
                   "Datenbank auf diesem Computer zwischengespeichert war, ist jetzt in der "
                   "Datenbank gespeichert:\r\nAnna: Training vom 15.12.2026 um 14:30:05 Uhr, "
                   "Median %1 ms")
            .arg(median);
    };

    wartet(301);
    a.laufSpeichern(400, 4);  // Bert's run
    EXPECT_EQ(a.ablage->hinweiseAbholen(), genannt(301));
    EXPECT_EQ(a.ablage->hinweiseAbholen(), QString());

    FakeMeldungen meldungen;
    HauptmenueAblauf menue(a.z, meldungen);
    wartet(302);
    EXPECT_EQ(menue.laden(), genannt(302));
    wartet(303);
    menue.kennungGewaehlt("Anna");
    EXPECT_TRUE(menue.aktion(HauptmenueAblauf::Aktion::Statistik).weiter);
    EXPECT_EQ(meldungen.texte, QStringList{genannt(303)});
    EXPECT_EQ(a.mediane(), (std::vector<int16_t>{301, 302, 303}));
    EXPECT_TRUE(Laufspool(spoolordner(a.z.datenordner())).wartende().isEmpty());
}

// A run the server refuses (here: a check the administrator added) is not lost either: it waits
// with the server's reason, the others are saved, and it goes in once the server takes it.
TEST_F(DatenbankAblage, AbgelehnterLaufWartetMitDemGrundDesServers) {
    QTemporaryDir programm;
    auto verbunden = db.station("Raum 1");
    ASSERT_TRUE(verbunden);
    Station a(verbunden, programm.path());
    ASSERT_TRUE(QDir().mkpath(a.z.datenordner()));
    a.listeLaden();
    a.anlegen("Anna");
    PgVerbindung wartung(db.parameter());
    ASSERT_TRUE(wartung.sicherstellen());
    ASSERT_TRUE(wartung.befehleAusfuehren(
        "alter table laeufe add constraint kein_999 check (median <> 999)"));

    const Dateiergebnis gemerkt = a.laufBeenden(999, 4);
    EXPECT_EQ(gemerkt.fehler, Dateifehler::Zwischengespeichert);
    EXPECT_TRUE(dateifehlerGrund(gemerkt).contains(
        QStringLiteral("\r\nDatenbank: Der Datenbankserver hat den Auftrag abgelehnt.\r\n"
                       "Technische Angabe: new row for relation \"laeufe\" violates check "
                       "constraint \"kein_999\" (SQLSTATE 23514)")))
        << dateifehlerGrund(gemerkt).toStdString();
    a.laufSpeichern(300, 4);  // the refused one stays behind, this one goes in
    EXPECT_EQ(Laufspool(spoolordner(a.z.datenordner())).wartende().size(), 1);
    EXPECT_EQ(a.ablage->hinweiseAbholen(), QString());

    ASSERT_TRUE(wartung.befehleAusfuehren("alter table laeufe drop constraint kein_999"));
    a.laufSpeichern(301, 4);
    EXPECT_TRUE(a.ablage->hinweiseAbholen().endsWith(QStringLiteral("Median 999 ms")));
    EXPECT_TRUE(Laufspool(spoolordner(a.z.datenordner())).wartende().isEmpty());
    EXPECT_EQ(a.mediane(), (std::vector<int16_t>{300, 999, 301}));
}

// Many waiting runs are told by the first ten and a number.
TEST(Laufspool, AusgeliefertNenntDieErstenZehnUndDenRest) {
    QStringList laeufe;
    for (int i = 1; i <= 12; ++i)
        laeufe << QStringLiteral("Lauf %1").arg(i);
    const QString text = ausgeliefertText(laeufe);
    EXPECT_TRUE(text.startsWith(QStringLiteral("12 Trainingsergebnisse, die wegen")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nLauf 9\r\nLauf 10\r\nund 2 weitere.")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Lauf 11")));
}

// The connection dies while a run goes on and the server cannot be reached at its end: the run
// waits on this computer and arrives once the server can be reached again, exactly once, also
// when a delivery is repeated.
TEST_F(DatenbankAblage, LaufBeiUnterbrochenerVerbindungWartetUndKommtGenauEinmalAn) {
    // The station reaches the server through a socket link of its own that the test can take away.
    QTemporaryDir weg;
    const QString socket = QStringLiteral("/.s.PGSQL.5432");
    const auto erreichbar = [&](bool ja) {
        if (ja)
            ASSERT_TRUE(QFile::link(QString::fromUtf8(db.host()) + socket, weg.path() + socket));
        else
            ASSERT_TRUE(QFile::remove(weg.path() + socket));
    };
    erreichbar(true);
    auto parameter = db.parameter();
    parameter[0].second = QFile::encodeName(weg.path());
    auto ablage = std::make_shared<PostgresAblage>(parameter, "Raum 3");
    ASSERT_TRUE(ablage->verbinden());
    QTemporaryDir programm;
    Station a(ablage, programm.path());
    ASSERT_TRUE(QDir().mkpath(a.z.datenordner()));
    a.listeLaden();
    a.anlegen("Anna");
    a.laufSpeichern(300, 4);

    // Cut mid-run while the server stays up: saving connects again by itself.
    PgVerbindung wartung(db.parameter());
    ASSERT_TRUE(wartung.sicherstellen());
    const auto trennen = [&] {
        ASSERT_TRUE(wartung.ausfuehren("select pg_terminate_backend($1)",
                                       {pgZahl(ablage->verbindung().serverprozess())}));
    };
    trennen();
    a.laufSpeichern(301, 4);
    // The new session plans the prepared commands once, as the first one did.
    PgAntwort planung;
    ASSERT_TRUE(ablage->verbindung().ausfuehren("show plan_cache_mode", {}, &planung));
    EXPECT_EQ(planung.bytes(0, 0), "force_generic_plan");

    // Cut while the server cannot be reached: kept in the spool, told so.
    trennen();
    erreichbar(false);
    ASSERT_TRUE(ablage->ergebnisseLaden(a.z));  // what was loaded before stays
    EXPECT_EQ(a.z.ergebnisse.AnzahlMessungen, 2);
    const Dateiergebnis gemerkt = a.laufBeenden(302, 5);
    EXPECT_EQ(gemerkt.fehler, Dateifehler::Zwischengespeichert);
    // Where it is kept, that it is not lost, and why the database did not take it.
    const QString grund = dateifehlerGrund(gemerkt);
    EXPECT_TRUE(grund.startsWith(
        QStringLiteral("Das Ergebnis konnte nicht in der Datenbank gespeichert werden, ist aber "
                       "nicht verloren: Es ist auf diesem Computer im Ordner\r\n") +
        spoolordner(a.z.datenordner()) + QStringLiteral("\r\nsicher zwischengespeichert")))
        << grund.toStdString();
    EXPECT_TRUE(grund.contains(QStringLiteral("\r\nDatenbank: ") +
                               pgFehlersatz(PgFehlerart::NichtErreichbar) +
                               QStringLiteral("\r\nTechnische Angabe: connection to server")))
        << grund.toStdString();
    const Laufspool spool(spoolordner(a.z.datenordner()));
    ASSERT_EQ(spool.wartende().size(), 1);
    const QStringList inDerWarteschlange = spool.wartende();

    // Back: the next start delivers it and says for whom.
    erreichbar(true);
    // A copy of the file stands for a delivery cut short after the commit: it adds nothing.
    ASSERT_TRUE(QFile::copy(inDerWarteschlange[0], inDerWarteschlange[0] + ".kopie.lauf"));
    const QString bericht = ablage->beimStartAufraeumen(a.z);
    EXPECT_TRUE(
        bericht.startsWith(QStringLiteral("Ein Trainingsergebnis, das wegen einer "
                                          "unterbrochenen Verbindung")))
        << bericht.toStdString();
    EXPECT_TRUE(
        bericht.endsWith(QStringLiteral("\r\nAnna: Training vom 20.12.2026 um 09:41:03 "
                                        "Uhr, Median 302 ms")))
        << bericht.toStdString();
    EXPECT_EQ(ablage->hinweiseAbholen(), QString());  // told once
    EXPECT_TRUE(spool.wartende().isEmpty());
    auto b = station("Raum 4");
    ASSERT_TRUE(b);
    b->z.personen.Personenkennung = "Anna";
    EXPECT_EQ(b->mediane(), (std::vector<int16_t>{300, 301, 302}));
}

// The main menu's rules on the database: a person created at one station is offered at the
// other; training it there is refused with the first station's name while the first trains it,
// and possible once the first station's menu is back.
TEST_F(DatenbankAblage, HauptmenueLehntTrainingAbWoAndersTrainiertWird) {
    auto a = station("Raum 1");
    auto b = station("Raum 2");
    ASSERT_TRUE(a && b);
    FakeMeldungen meldungenA;
    FakeMeldungen meldungenB;
    HauptmenueAblauf menueA(a->z, meldungenA);
    HauptmenueAblauf menueB(b->z, meldungenB);

    EXPECT_EQ(menueA.laden(), QString());
    menueA.kennungGetippt("Anna");
    ASSERT_TRUE(menueA.aktion(HauptmenueAblauf::Aktion::Training).weiter);
    EXPECT_EQ(meldungenA.texte,
              QStringList{"Es wurde eine neue Person mit der Kennung Anna angelegt."});

    EXPECT_EQ(menueB.laden(), QString());
    EXPECT_EQ(menueB.sortierteKennungen(), QStringList{"Anna"});
    menueB.kennungGewaehlt("Anna");
    const HauptmenueAblauf::Ausgang abgelehnt = menueB.aktion(HauptmenueAblauf::Aktion::Training);
    EXPECT_FALSE(abgelehnt.weiter);
    ASSERT_EQ(meldungenB.texte.size(), 1);
    EXPECT_EQ(meldungenB.texte[0],
              "Anna trainiert gerade am Trainingscomputer „Raum 1“.\r\nSolange das Training dort "
              "läuft, kann Anna hier nicht trainieren.");
    // Statistics and chart are open to every station at any time.
    a->laufSpeichern(300, 4);
    EXPECT_TRUE(menueB.aktion(HauptmenueAblauf::Aktion::Statistik).weiter);

    EXPECT_EQ(menueA.laden(), QString());  // station 1 is back in its menu
    EXPECT_TRUE(menueB.aktion(HauptmenueAblauf::Aktion::Training).weiter);
}
