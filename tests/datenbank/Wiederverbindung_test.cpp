// The server goes away under an open station and comes back: the main menu shows the persons
// again without being left, and a deletion never removes a person another station trains.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <utility>

#include "adapter/datenbank/PgFehler.h"
#include "logik/navigation/HauptmenueAblauf.h"
#include "logik/navigation/PersonLoeschen.h"
#include "logik/navigation/Texte.h"
#include "tests/datenbank/Testdatenbank.h"
#include "tests/datenbank/Teststation.h"
#include "tests/support/Fakes.h"

namespace {

using Aktion = HauptmenueAblauf::Aktion;

// Ends a station's session on the server, as a restart or a network failure does, and waits
// (bounded) until its server process is gone.
void sitzungBeenden(const Testdatenbank& db, PostgresAblage& ablage) {
    PgVerbindung wartung(db.parameter());
    ASSERT_TRUE(wartung.sicherstellen());
    const QByteArray prozess = pgZahl(ablage.verbindung().serverprozess());
    ASSERT_TRUE(wartung.ausfuehren("select pg_terminate_backend($1)", {prozess}));
    PgAntwort a;
    for (QDeadlineTimer frist(10000); !frist.hasExpired(); QThread::msleep(20))
        if (wartung.ausfuehren("select count(*) from pg_stat_activity where pid = $1", {prozess},
                               &a) &&
            a.ganzzahl(0, 0) == 0)
            return;
    FAIL() << "the station's server process did not end";
}

// The station reaches the server through a socket link of its own, which the test takes away
// (the server cannot be reached) and puts back.
class Socketverweis {
public:
    explicit Socketverweis(const QByteArray& serverordner)
        : ziel_(QString::fromUtf8(serverordner) + socket) {}
    QByteArray ordner() const { return QFile::encodeName(ordner_.path()); }
    bool erreichbar(bool ja) {
        return ja ? QFile::link(ziel_, ordner_.path() + socket)
                  : QFile::remove(ordner_.path() + socket);
    }

private:
    static inline const QString socket = QStringLiteral("/.s.PGSQL.5432");
    QTemporaryDir ordner_;
    QString ziel_;
};

}  // namespace

// The main menu was built while the server was away: no persons, the German cause. Once the
// server is back, opening the person box's list or pressing an action shows the persons; a typed
// identifier stays typed, and nothing was written to this computer meanwhile.
TEST(Wiederverbindung, HauptmenueZeigtDiePersonenSobaldDerServerZurueckIst) {
    Testdatenbank db;
    TESTDATENBANK_NOETIG(db);
    Socketverweis verweis(db.host());
    ASSERT_TRUE(verweis.erreichbar(true));
    auto parameter = db.parameter();
    parameter[0].second = verweis.ordner();
    auto ablage = std::make_shared<PostgresAblage>(parameter, "Raum 1");
    ASSERT_TRUE(ablage->verbinden());
    QTemporaryDir programm;
    Station a(ablage, programm.path());
    ASSERT_TRUE(QDir().mkpath(a.z.datenordner()));
    a.listeLaden();
    a.anlegen("Bert");
    a.anlegen("Anna");
    a.laufSpeichern(300, 4);
    FakeMeldungen meldungen;
    HauptmenueAblauf menue(a.z, meldungen);

    const auto wegUndMenue = [&] {
        ASSERT_TRUE(verweis.erreichbar(false));
        sitzungBeenden(db, *ablage);
        const QString meldung = menue.laden();
        EXPECT_TRUE(meldung.startsWith(
            QStringLiteral(
                "Die Personenliste konnte nicht gelesen werden.\r\nDie Daten konnten nicht aus der "
                "Datenbank gelesen werden.\r\n") +
            pgFehlersatz(PgFehlerart::NichtErreichbar) + QStringLiteral("\r\nTechnische Angabe: ")))
            << meldung.toStdString();
        EXPECT_TRUE(menue.sortierteKennungen().isEmpty());
        EXPECT_FALSE(menue.listeWiederLesen());  // still away
    };

    // Only the session ended (the server restarted): the menu connects anew and shows the persons.
    sitzungBeenden(db, *ablage);
    EXPECT_EQ(menue.laden(), QString());
    EXPECT_EQ(menue.sortierteKennungen(), (QStringList{"Anna", "Bert"}));

    wegUndMenue();
    menue.kennungGetippt("Anna");
    ASSERT_TRUE(verweis.erreichbar(true));
    const HauptmenueAblauf::Ausgang zurueck = menue.aktion(Aktion::Training);
    EXPECT_FALSE(zurueck.weiter);
    EXPECT_TRUE(zurueck.listeNeuFuellen);
    EXPECT_EQ(meldungen.texte, QStringList{personenlisteWiederLesbarText()});
    EXPECT_EQ(menue.sortierteKennungen(), (QStringList{"Anna", "Bert"}));
    EXPECT_EQ(a.z.personen.Personenkennung, "Anna");
    EXPECT_EQ(a.z.NeueKennungEingegeben, 1);
    // The next press checks the typed identifier against the list that is back.
    EXPECT_FALSE(menue.aktion(Aktion::Training).weiter);
    EXPECT_TRUE(meldungen.texte.last().startsWith(
        QStringLiteral("Diese Kennung ist bereits in der Liste vorhanden.")));

    // Opening the list with an empty box: the person of the last save, with its runs.
    wegUndMenue();
    ASSERT_TRUE(verweis.erreichbar(true));
    EXPECT_TRUE(menue.listeWiederLesen());
    EXPECT_EQ(menue.sortierteKennungen(), (QStringList{"Anna", "Bert"}));
    EXPECT_EQ(a.z.personen.Personenkennung, "Anna");
    EXPECT_EQ(a.z.ergebnisse.AnzahlMessungen, 1);
    EXPECT_TRUE(menue.aktion(Aktion::Statistik).weiter);

    EXPECT_TRUE(QDir(a.z.datenordner()).isEmpty()) << "no fall-back to local files";
}

namespace {

// A station where something happens between the deletion's taking of the person's lock and
// the removal of the person.
class ZwischenfallStation : public PostgresAblage {
public:
    using PostgresAblage::PostgresAblage;
    std::function<void()> zwischenfall;

    std::unique_ptr<Personenloeschung> loeschungVorbereiten(const ProgrammZustand& z) override {
        class Loeschung : public Personenloeschung {
        public:
            Loeschung(std::unique_ptr<Personenloeschung> innen, std::function<void()> danach)
                : innen_(std::move(innen)), danach_(std::move(danach)) {}
            Dateiergebnis beiseitelegen() override {
                const Dateiergebnis e = innen_->beiseitelegen();
                if (danach_)
                    danach_();
                return e;
            }
            Dateiergebnis zuruecklegen() override { return innen_->zuruecklegen(); }
            Dateiergebnis entfernen() override { return innen_->entfernen(); }

        private:
            std::unique_ptr<Personenloeschung> innen_;
            std::function<void()> danach_;
        };
        return std::make_unique<Loeschung>(PostgresAblage::loeschungVorbereiten(z),
                                           std::exchange(zwischenfall, {}));
    }
};

}  // namespace

// The deleting station's connection is lost while it deletes. Connected again at once, it holds
// the person's lock again: another station cannot begin to train the person, and the deletion
// goes through. Had another station begun to train the person meanwhile, the deletion is refused
// with that station's name, and nothing is removed.
TEST(Wiederverbindung, LoeschenNimmtDieSperreWiederOderLehntAb) {
    Testdatenbank db;
    TESTDATENBANK_NOETIG(db);
    auto loeschend = std::make_shared<ZwischenfallStation>(db.parameter(), "Raum 1");
    ASSERT_TRUE(loeschend->verbinden());
    Station a(loeschend);
    Station b(db.station("Raum 2"));
    ASSERT_TRUE(b.ablage);
    a.listeLaden();
    a.anlegen("Bert");
    a.anlegen("Anna");
    a.laufSpeichern(300, 4);
    b.z.personen.Personenkennung = "Anna";

    // Lost, and another station begins to train Anna before this one is connected again.
    loeschend->zwischenfall = [&] {
        sitzungBeenden(db, *loeschend);
        Dateiergebnis frei = b.ablage->trainingBeginnen(b.z);
        for (QDeadlineTimer frist(10000); !frei && !frist.hasExpired();
             frei = b.ablage->trainingBeginnen(b.z))
            QThread::msleep(20);
        ASSERT_TRUE(frei) << dateifehlerZusatz(frei).toStdString();
    };
    EXPECT_EQ(personLoeschen(a.z),
              "Der Datensatz zu Anna kann jetzt nicht gelöscht werden: Anna trainiert gerade am "
              "Trainingscomputer „Raum 2“. Es wurde nichts verändert.");
    EXPECT_EQ(a.z.personen.Personenkennung, "Anna");
    b.listeLaden();
    EXPECT_EQ(b.z.personen.AnzahlPersonen, 2);
    b.z.personen.Personenkennung = "Anna";
    EXPECT_EQ(b.mediane(), std::vector<int16_t>{300});
    b.ablage->trainingBeenden();

    // Lost and connected again at once: the lock is this station's again.
    Dateiergebnis waehrenddessen;
    loeschend->zwischenfall = [&] {
        sitzungBeenden(db, *loeschend);
        ProgrammZustand probe(QStringLiteral("/kein/programmordner"));
        ASSERT_TRUE(loeschend->personenzahlLaden(probe));
        waehrenddessen = b.ablage->trainingBeginnen(b.z);
    };
    EXPECT_EQ(personLoeschen(a.z), QString());
    EXPECT_EQ(waehrenddessen.fehler, Dateifehler::Belegt);
    EXPECT_EQ(waehrenddessen.zusatz, "Raum 1");
    b.listeLaden();
    EXPECT_EQ(b.z.personen.AnzahlPersonen, 1);
    b.z.personen.Personenkennung = "Anna";
    EXPECT_TRUE(b.mediane().empty());
    // Nothing is left locked by the deleting station.
    PgVerbindung wartung(db.parameter());
    PgAntwort sperren;
    ASSERT_TRUE(wartung.sicherstellen());
    ASSERT_TRUE(
        wartung.ausfuehren("select count(*) from pg_locks where locktype = 'advisory' and pid = $1",
                           {pgZahl(loeschend->verbindung().serverprozess())}, &sperren));
    EXPECT_EQ(sperren.ganzzahl(0, 0), 0);
}
