// A station's person list grows old while its main menu or its delete question is open: other
// stations add and delete persons meanwhile. What the user types or chose is checked against the
// list as the database holds it when the action begins.
#include <gtest/gtest.h>

#include "core/ProgrammZustand.h"
#include "logik/navigation/HauptmenueAblauf.h"
#include "logik/navigation/PersonLoeschen.h"
#include "logik/navigation/Texte.h"
#include "tests/datenbank/Testdatenbank.h"
#include "tests/datenbank/Teststation.h"
#include "tests/support/Fakes.h"

namespace {

using Aktion = HauptmenueAblauf::Aktion;

class VeralteteListe : public testing::Test {
protected:
    void SetUp() override {
        TESTDATENBANK_NOETIG(db);
        a = std::make_unique<Station>(db.station("Raum 1"));
        b = std::make_unique<Station>(db.station("Raum 2"));
        ASSERT_TRUE(a->ablage && b->ablage);
        menueA = std::make_unique<HauptmenueAblauf>(a->z, meldungenA);
        menueB = std::make_unique<HauptmenueAblauf>(b->z, meldungenB);
        ASSERT_EQ(menueA->laden(), QString());
        for (const char* kennung : {"Anna", "Bert"}) {
            menueA->kennungGetippt(kennung);
            ASSERT_TRUE(menueA->aktion(Aktion::Training).weiter);
            a->laufSpeichern(300, 5);
        }
        ASSERT_EQ(menueA->laden(), QString());
        meldungenA.texte.clear();
    }

    // Deletes the person at station 1, as its delete screen does.
    void beiAGeloescht(const QString& kennung) {
        ASSERT_EQ(menueA->laden(), QString());
        menueA->kennungGewaehlt(kennung);
        ASSERT_TRUE(menueA->loeschenMoeglich());
        ASSERT_EQ(personLoeschen(a->z), QString());
    }

    long long zahl(const char* sql) {
        PgAntwort antwort;
        EXPECT_TRUE(a->ablage->verbindung().ausfuehren(sql, {}, &antwort));
        return antwort.ganzzahl(0, 0);
    }

    Testdatenbank db;
    std::unique_ptr<Station> a;
    std::unique_ptr<Station> b;
    FakeMeldungen meldungenA;
    FakeMeldungen meldungenB;
    std::unique_ptr<HauptmenueAblauf> menueA;
    std::unique_ptr<HauptmenueAblauf> menueB;
};

}  // namespace

// Typed, a person another station created meanwhile is found, not created a second time; chosen,
// a person another station deleted meanwhile is refused, and nothing is stored for it again.
TEST_F(VeralteteListe, HauptmenueSiehtWasAndereStationenInzwischenTaten) {
    ASSERT_EQ(menueB->laden(), QString());
    menueB->kennungGewaehlt("Bert");
    ASSERT_TRUE(menueB->aktion(Aktion::Statistik).weiter);  // Bert is station 2's current person
    ASSERT_EQ(menueB->laden(), QString());
    ASSERT_EQ(menueB->sortierteKennungen(), (QStringList{"Anna", "Bert"}));

    menueA->kennungGetippt("Carl");
    ASSERT_TRUE(menueA->aktion(Aktion::Statistik).listeNeuFuellen);  // created, no runs yet
    ASSERT_EQ(menueA->laden(), QString());
    menueB->kennungGetippt("Carl");
    const HauptmenueAblauf::Ausgang carl = menueB->aktion(Aktion::Training);
    EXPECT_FALSE(carl.weiter);
    EXPECT_TRUE(carl.listeNeuFuellen);
    EXPECT_EQ(meldungenB.texte,
              QStringList{"Diese Kennung ist bereits in der Liste vorhanden. Für eine "
                          "Neuanmeldung vergeben Sie bitte eine neue Kennung!"});
    EXPECT_EQ(menueB->sortierteKennungen(), (QStringList{"Anna", "Bert", "Carl"}));
    EXPECT_EQ(zahl("select count(*) from personen where kennung = 'Carl'"), 1);

    beiAGeloescht("Bert");
    meldungenB.texte.clear();
    menueB->kennungGewaehlt("Bert");  // from the list shown before
    const HauptmenueAblauf::Ausgang bert = menueB->aktion(Aktion::Training);
    EXPECT_FALSE(bert.weiter);
    EXPECT_TRUE(bert.listeNeuFuellen);
    EXPECT_EQ(meldungenB.texte, QStringList{nichtMehrGelistetText("Bert")});
    EXPECT_TRUE(b->z.personen.Personenkennung.isEmpty());
    EXPECT_EQ(menueB->sortierteKennungen(), (QStringList{"Anna", "Carl"}));
    // Nothing of Bert came back, and no station offers Bert as its current person.
    EXPECT_EQ(zahl("select (select count(*) from personen where kennung = 'Bert') + (select "
                   "count(*) from laeufe where kennung = 'Bert') + (select count(*) from "
                   "einstellungen where kennung = 'Bert')"),
              0);
    EXPECT_EQ(zahl("select count(*) from stationen where aktuelle_kennung = 'Bert'"), 0);
    ASSERT_EQ(menueB->laden(), QString());
    EXPECT_TRUE(b->z.personen.Personenkennung.isEmpty());
    EXPECT_EQ(zahl("select count(*) from laeufe where kennung = 'Anna'"), 1);
}

// The delete question stays open while other stations work: a typed person created elsewhere
// meanwhile leaves the list for all; a chosen one deleted elsewhere meanwhile is told of, and no
// other person loses anything.
TEST_F(VeralteteListe, LoeschfrageSiehtWasAndereStationenInzwischenTaten) {
    ASSERT_EQ(menueB->laden(), QString());
    menueA->kennungGetippt("Carl");
    ASSERT_TRUE(menueA->aktion(Aktion::Training).weiter);
    a->laufSpeichern(300, 5);
    ASSERT_EQ(menueA->laden(), QString());

    menueB->kennungGetippt("Carl");
    ASSERT_TRUE(menueB->loeschenMoeglich());
    EXPECT_EQ(personLoeschen(b->z), QString());
    EXPECT_EQ(zahl("select count(*) from personen where kennung = 'Carl'"), 0);
    EXPECT_EQ(zahl("select count(*) from laeufe where kennung = 'Carl'"), 0);
    ASSERT_EQ(menueA->laden(), QString());
    EXPECT_EQ(menueA->sortierteKennungen(), (QStringList{"Anna", "Bert"}));

    ASSERT_EQ(menueB->laden(), QString());
    menueB->kennungGewaehlt("Anna");
    ASSERT_TRUE(menueB->loeschenMoeglich());  // the question opens ...
    beiAGeloescht("Anna");                    // ... and station 1 deletes Anna meanwhile
    EXPECT_EQ(personLoeschen(b->z), nichtMehrGelistetText("Anna"));
    EXPECT_EQ(menueB->sortierteKennungen(), QStringList{"Bert"});
    EXPECT_TRUE(b->z.personen.Personenkennung.isEmpty());
    EXPECT_EQ(zahl("select count(*) from personen where kennung = 'Bert'"), 1);
    EXPECT_EQ(zahl("select count(*) from laeufe where kennung = 'Bert'"), 1);
}

// Deleted at another station between the menu's look at the list and the training's lock: the
// training is refused all the same.
TEST_F(VeralteteListe, TrainingEinerGeloeschtenPersonWirdAbgelehnt) {
    b->z.personen.Personenkennung = "Carl";  // never listed, or deleted meanwhile
    EXPECT_FALSE(b->ablage->trainingBeginnen(b->z));
    b->z.personen.Personenkennung = "Anna";
    EXPECT_TRUE(b->ablage->trainingBeginnen(b->z));
}
