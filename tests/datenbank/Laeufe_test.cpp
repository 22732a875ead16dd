#include <gtest/gtest.h>

#include <QDate>
#include <QDeadlineTimer>
#include <QSet>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <functional>
#include <thread>

#include "adapter/datenbank/Schema.h"
#include "core/ProgrammZustand.h"
#include "tests/datenbank/Testdatenbank.h"

namespace {

// The runs of a database of the first version: the times as smallint[] in its text form.
struct AlterLauf {
    std::vector<int16_t> zeiten;
    int16_t median;
    double mittelwert;
};

QByteArray alsFeldtext(const std::vector<int16_t>& zeiten) {
    QByteArray text = "{";
    for (size_t i = 0; i < zeiten.size(); ++i)
        text += (i > 0 ? "," : "") + QByteArray::number(zeiten[i]);
    return text + '}';
}

}  // namespace

// A database of the first version (times as smallint[]) upgraded at a station's start: every run
// reads back as before, byte for byte as the results file, and the next run is numbered after
// them.
TEST(Laeufe, DieDerErstenVersionKommenNachDemWechselUnveraendertAn) {
    Testdatenbank db;
    TESTDATENBANK_NOETIG(db);
    PgVerbindung v(db.parameter());
    ASSERT_TRUE(v.sicherstellen());
    ASSERT_TRUE(schemaEinrichten(v, 1));

    std::vector<int16_t> voll;
    for (int i = 0; i < Ergebnisse::MaxReaktionen; ++i)
        voll.push_back(static_cast<int16_t>(i * 37 - 18000));
    const std::vector<AlterLauf> laeufe = {
        {{-32768, -1, 0, 1, 255, 256, 32767}, 300, 312.0 / 7.0},
        {voll, -5, 1e-300},
        {{}, 0, 0.0},  // a run without times, as a damaged file may have held one
    };
    Ergebnisse erwartet;
    for (size_t l = 0; l < laeufe.size(); ++l) {
        const int k = static_cast<int>(l) + 1;
        const auto k_ = static_cast<size_t>(k);
        erwartet.AnzahlMessungen = static_cast<int16_t>(k);
        erwartet.Datum[k_] = datumAlsTage(QDate(2024, 1, 15)) + k;
        erwartet.Uhrzeit[k_] = uhrzeitAlsTagesbruchteil(QTime(14, 30, k));
        erwartet.Median[k_] = laeufe[l].median;
        erwartet.NaechsteSollzeit[k_] = static_cast<int16_t>(-k);
        erwartet.Reservewert[k_] = 7;
        erwartet.Mittelwert[k_] = laeufe[l].mittelwert;
        erwartet.Standardabweichung[k_] = 0.1 * k;
        erwartet.Auslassungen[k_] = static_cast<int16_t>(k * 1000);
        erwartet.Fehlerrueckmeldungen[k_] = -2;
        erwartet.AnzahlGueltigerReaktionen[k_] = static_cast<int16_t>(laeufe[l].zeiten.size());
        for (size_t i = 0; i < laeufe[l].zeiten.size(); ++i)
            erwartet.Reaktionszeiten(k, static_cast<int>(i) + 1) = laeufe[l].zeiten[i];
        ASSERT_TRUE(v.ausfuehren(
            "insert into laeufe (kennung, nummer, datum, uhrzeit, median, naechste_sollzeit, "
            "reservewert, mittelwert, standardabweichung, auslassungen, fehlerrueckmeldungen, "
            "zeiten) values ('Anna', $1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)",
            std::vector<QByteArray>{
                pgZahl(k), pgKommazahl(erwartet.Datum[k_]), pgKommazahl(erwartet.Uhrzeit[k_]),
                pgZahl(erwartet.Median[k_]), pgZahl(erwartet.NaechsteSollzeit[k_]),
                pgZahl(erwartet.Reservewert[k_]), pgKommazahl(erwartet.Mittelwert[k_]),
                pgKommazahl(erwartet.Standardabweichung[k_]), pgZahl(erwartet.Auslassungen[k_]),
                pgZahl(erwartet.Fehlerrueckmeldungen[k_]), alsFeldtext(laeufe[l].zeiten)}));
    }
    ASSERT_TRUE(v.ausfuehren("insert into personen (kennung) values ('Anna')"));

    auto station = db.station("Raum 1");
    ASSERT_TRUE(station);
    int version = 0;
    ASSERT_TRUE(schemaversionLesen(station->verbindung(), version));
    EXPECT_EQ(version, aktuelleSchemaversion);

    ProgrammZustand z(QStringLiteral("/kein/programmordner"));
    z.personen.Personenkennung = QStringLiteral("Anna");
    ASSERT_TRUE(station->ergebnisseLaden(z));
    EXPECT_EQ(ergebnisseKodieren(z.ergebnisse), ergebnisseKodieren(erwartet));

    // Saved after the upgrade: appended as run 4, the old ones unchanged.
    const int k = ++z.ergebnisse.AnzahlMessungen;
    z.ergebnisse.Median[static_cast<size_t>(k)] = 444;
    z.ergebnisse.AnzahlGueltigerReaktionen[static_cast<size_t>(k)] = 4;
    for (int i = 1; i <= 4; ++i)
        z.ergebnisse.Reaktionszeiten(k, i) = static_cast<int16_t>(-i);
    ASSERT_TRUE(station->ergebnisseSpeichern(z));
    const QByteArray gespeichert = ergebnisseKodieren(z.ergebnisse);
    z.ergebnisse.leeren();
    ASSERT_TRUE(station->ergebnisseLaden(z));
    EXPECT_EQ(ergebnisseKodieren(z.ergebnisse), gespeichert);
    PgAntwort a;
    ASSERT_TRUE(station->verbindung().ausfuehren(
        "select nummer from laeufe where kennung = 'Anna' and median = 444", {}, &a));
    ASSERT_EQ(a.zeilen(), 1);
    EXPECT_EQ(a.ganzzahl(0, 0), 4);
}

// Runs a station has not loaded before (here three at once) are saved in one transaction, in
// their order, and another station reads them back byte for byte.
TEST(Laeufe, MehrereNeueInEinemSpeichern) {
    Testdatenbank db;
    TESTDATENBANK_NOETIG(db);
    auto a = db.station("Raum 1");
    auto b = db.station("Raum 2");
    ASSERT_TRUE(a && b);
    ProgrammZustand z(QStringLiteral("/kein/programmordner"));
    z.personen.Personenkennung = QStringLiteral("Bert");
    Ergebnisse& e = z.ergebnisse;
    e.AnzahlMessungen = 3;
    for (int k = 1; k <= 3; ++k) {
        const auto k_ = static_cast<size_t>(k);
        const int n = k == 2 ? Ergebnisse::MaxReaktionen : 4 + k;
        e.Datum[k_] = 45306 + k;
        e.Median[k_] = static_cast<int16_t>(100 * k);
        e.AnzahlGueltigerReaktionen[k_] = static_cast<int16_t>(n);
        for (int i = 1; i <= n; ++i)
            e.Reaktionszeiten(k, i) = static_cast<int16_t>(k * 1000 - i);
    }
    ASSERT_TRUE(a->ergebnisseSpeichern(z));

    ProgrammZustand andere(QStringLiteral("/kein/programmordner"));
    andere.personen.Personenkennung = QStringLiteral("Bert");
    ASSERT_TRUE(b->ergebnisseLaden(andere));
    EXPECT_EQ(ergebnisseKodieren(andere.ergebnisse), ergebnisseKodieren(e));
    PgAntwort antwort;
    ASSERT_TRUE(b->verbindung().ausfuehren(
        "select string_agg(nummer || ':' || median, ' ' order by nummer) from laeufe", {},
        &antwort));
    EXPECT_EQ(antwort.text(0, 0), QStringLiteral("1:100 2:200 3:300"));
}

// A number another station takes while this one saves (its insert waits for that station's
// commit, then the key refuses the number): the run gets the next number, it is not lost.
TEST(Laeufe, VergebeneNummerWirdNeuVergebenNichtVerloren) {
    Testdatenbank db;
    TESTDATENBANK_NOETIG(db);
    auto station = db.station("Raum 1");
    ASSERT_TRUE(station);
    PgVerbindung andere(db.parameter());
    PgVerbindung beobachter(db.parameter());
    ASSERT_TRUE(andere.sicherstellen() && beobachter.sicherstellen());
    ASSERT_TRUE(andere.ausfuehren("begin"));
    ASSERT_TRUE(andere.ausfuehren(
        "insert into laeufe (kennung, nummer, datum, uhrzeit, median, naechste_sollzeit, "
        "reservewert, mittelwert, standardabweichung, auslassungen, fehlerrueckmeldungen, "
        "zeiten) values ('Carla', 1, 0, 0, 111, 0, 0, 0, 0, 0, 0, '\\x')"));

    ProgrammZustand z(QStringLiteral("/kein/programmordner"));
    z.personen.Personenkennung = QStringLiteral("Carla");
    z.ergebnisse.AnzahlMessungen = 1;
    z.ergebnisse.Median[1] = 222;
    z.ergebnisse.AnzahlGueltigerReaktionen[1] = 4;
    for (int i = 1; i <= 4; ++i)
        z.ergebnisse.Reaktionszeiten(1, i) = static_cast<int16_t>(300 + i);
    const QByteArray prozess = pgZahl(station->verbindung().serverprozess());
    Dateiergebnis gespeichert;
    std::thread speichern([&] { gespeichert = station->ergebnisseSpeichern(z); });

    // The station's insert waits for the other transaction (at most 10 s).
    bool wartet = false;
    const QDeadlineTimer frist(10000);
    while (!wartet && !frist.hasExpired()) {
        PgAntwort a;
        wartet = beobachter.ausfuehren(
                     "select 1 from pg_stat_activity where pid = $1 and wait_event_type = 'Lock'",
                     {prozess}, &a) &&
                 a.zeilen() == 1;
        QThread::msleep(5);
    }
    EXPECT_TRUE(andere.ausfuehren("commit"));
    speichern.join();
    EXPECT_TRUE(wartet);
    EXPECT_TRUE(gespeichert) << dateifehlerGrund(gespeichert).toStdString();

    PgAntwort a;
    ASSERT_TRUE(beobachter.ausfuehren(
        "select string_agg(nummer || ':' || median, ' ' order by nummer) from laeufe", {}, &a));
    EXPECT_EQ(a.text(0, 0), QStringLiteral("1:111 2:222"));
}

// Marks made one after the other sort in the order they were made, as the server's index
// compares them (byte for byte), each one new and a UUID of version 7.
TEST(Laeufe, MarkenFolgenDerZeit) {
    std::vector<QByteArray> nacheinander;
    for (int i = 0; i < 5; ++i) {
        nacheinander.push_back(laufmarke());
        QThread::msleep(2);
    }
    EXPECT_TRUE(std::is_sorted(nacheinander.begin(), nacheinander.end()));
    QSet<QByteArray> marken;
    for (int i = 0; i < 1000; ++i) {
        const QByteArray marke = laufmarke();
        // Qt 6.4 names versions up to 5 only: the version's digit and the variant read here.
        EXPECT_FALSE(QUuid(QString::fromLatin1(marke)).isNull()) << marke.constData();
        EXPECT_EQ(marke.at(14), '7') << marke.constData();
        EXPECT_TRUE(QByteArray("89ab").contains(marke.at(19))) << marke.constData();
        marken.insert(marke);
    }
    EXPECT_EQ(marken.size(), 1000);
}

namespace {

// Appends a run to z's runs as the save screen does, with times that tell it apart.
void laufAnhaengenFuer(ProgrammZustand& z, int16_t median) {
    const int k = ++z.ergebnisse.AnzahlMessungen;
    const auto k_ = static_cast<size_t>(k);
    z.ergebnisse.Median[k_] = median;
    z.ergebnisse.Datum[k_] = 45306.25 + k;
    z.ergebnisse.AnzahlGueltigerReaktionen[k_] = 3;
    for (int i = 1; i <= 3; ++i)
        z.ergebnisse.Reaktionszeiten(k, i) = static_cast<int16_t>(median + i);
}

}  // namespace

// A station loads the runs it saved itself and holds unchanged with a short question; whatever
// another station did to the person's runs meanwhile still reaches it: its load equals a fresh
// station's, byte for byte.
TEST(Laeufe, LadenNachDemEigenenSpeichernZeigtWasAndereTaten) {
    Testdatenbank db;
    TESTDATENBANK_NOETIG(db);
    auto hier = db.station("Raum 1");
    auto dort = db.station("Raum 2");
    ASSERT_TRUE(hier && dort);
    const QString dana = QStringLiteral("Dana");

    // What the other station does between two of this station's saves.
    const std::vector<std::pair<const char*, std::function<void(ProgrammZustand&)>>> faelle = {
        {"nichts", [](ProgrammZustand&) {}},
        {"einen Lauf angehängt",
         [&](ProgrammZustand& andere) {
             ASSERT_TRUE(dort->ergebnisseLaden(andere));
             laufAnhaengenFuer(andere, 900);
             ASSERT_TRUE(dort->ergebnisseSpeichern(andere));
         }},
        // Removed with the person and as many runs saved anew: the count is the same as before.
        {"alle Läufe ersetzt, gleich viele",
         [&](ProgrammZustand& andere) {
             PgAntwort a;
             ASSERT_TRUE(dort->verbindung().ausfuehren(
                 "select count(*) from laeufe where kennung = $1", {dana.toUtf8()}, &a));
             const int anzahl = static_cast<int>(a.ganzzahl(0, 0));
             ASSERT_TRUE(dort->verbindung().ausfuehren("delete from laeufe where kennung = $1",
                                                       {dana.toUtf8()}));
             ASSERT_TRUE(dort->ergebnisseLaden(andere));
             for (int k = 1; k <= anzahl; ++k)
                 laufAnhaengenFuer(andere, static_cast<int16_t>(700 + k));
             ASSERT_TRUE(dort->ergebnisseSpeichern(andere));
         }},
        // Removed with the person: no run is left to answer the question.
        {"alle Läufe entfernt",
         [&](ProgrammZustand&) {
             ASSERT_TRUE(dort->verbindung().ausfuehren("delete from laeufe where kennung = $1",
                                                       {dana.toUtf8()}));
         }},
    };
    ProgrammZustand z(QStringLiteral("/kein/programmordner"));
    z.personen.Personenkennung = dana;
    ASSERT_TRUE(hier->ergebnisseLaden(z));
    int16_t median = 100;
    for (const auto& [fall, andersTun] : faelle) {
        SCOPED_TRACE(fall);
        laufAnhaengenFuer(z, ++median);
        ASSERT_TRUE(hier->ergebnisseSpeichern(z));
        ProgrammZustand andere(QStringLiteral("/kein/programmordner"));
        andere.personen.Personenkennung = dana;
        andersTun(andere);

        ASSERT_TRUE(hier->ergebnisseLaden(z));
        auto frisch = db.station("Raum 3");
        ASSERT_TRUE(frisch);
        ProgrammZustand neu(QStringLiteral("/kein/programmordner"));
        neu.personen.Personenkennung = dana;
        ASSERT_TRUE(frisch->ergebnisseLaden(neu));
        EXPECT_EQ(ergebnisseKodieren(z.ergebnisse), ergebnisseKodieren(neu.ergebnisse));
    }
}
