// The main menu's person rules without widgets: the messages of each action.
#include <gtest/gtest.h>

#include "logik/navigation/HauptmenueAblauf.h"
#include "tests/navigation/Datenhilfen.h"
#include "tests/support/Fallname.h"

namespace {

using Aktion = HauptmenueAblauf::Aktion;

// One case per main menu action: the message expected when the typed identifier already exists,
// and the one expected when the action creates a new person.
struct AktionsTexte {
    const char* name;
    Aktion aktion;
    QString doppelt;
    QString neu;
};

class JedeAktionHatIhreTexte : public ::testing::TestWithParam<AktionsTexte> {};

TEST_P(JedeAktionHatIhreTexte, FuerDoppelteUndNeueKennungen) {
    const AktionsTexte& f = GetParam();
    TestUmgebung u;
    personenSpeichern(u, {"Anna"}, "Anna");
    HauptmenueAblauf ablauf(*u.zustand, u.meldungen);
    ablauf.laden();

    // Anna is already in the stored list, so the first press is refused: the menu asks for the box
    // to be refilled and NeueKennungEingegeben stays 0.
    ablauf.kennungGetippt("Anna");
    const auto doppelt = ablauf.aktion(f.aktion);
    EXPECT_FALSE(doppelt.weiter);
    EXPECT_TRUE(doppelt.listeNeuFuellen);
    EXPECT_EQ(u.zustand->NeueKennungEingegeben, 0);

    // A duplicate found before does not block a new identifier afterwards.
    ablauf.kennungGetippt("Müller, Hans");
    const auto neu = ablauf.aktion(f.aktion);
    // After the new person is created, only Training carries on to its screen; Statistik and
    // Verlaufsgrafik return weiter false here.
    EXPECT_EQ(neu.weiter, f.aktion == Aktion::Training);
    ASSERT_GE(u.meldungen.texte.size(), 2);
    EXPECT_EQ(u.meldungen.texte[0], f.doppelt);
    EXPECT_EQ(u.meldungen.texte[1], f.neu);
    EXPECT_EQ(u.zustand->personen.AnzahlPersonen, 2);
    // The person count in init.dat is two bytes, low byte first: two persons give 02 00.
    EXPECT_EQ(u.lesen("Daten/init.dat"), QByteArray("\x02\x00", 2));
    // The umlaut is one byte in list.dat.
    EXPECT_TRUE(u.lesen("Daten/list.dat").endsWith("\"M\xFCller, Hans\"\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    , JedeAktionHatIhreTexte,
    ::testing::Values(
        AktionsTexte{"Training", Aktion::Training,
                     "Diese Kennung ist bereits in der Liste vorhanden. Für eine Neuanmeldung "
                     "vergeben Sie bitte eine neue Kennung!",
                     "Es wurde eine neue Person mit der Kennung Müller, Hans angelegt."},
        AktionsTexte{"Statistik", Aktion::Statistik,
                     "Diese Kennung ist bereits in der Liste vorhanden. Für eine neue Person "
                     "vergeben Sie bitte eine neue Kennung!",
                     "Neue Personenkennung Müller, Hans angelegt."},
        AktionsTexte{"Verlaufsgrafik", Aktion::Verlaufsgrafik,
                     "Diese Kennung ist bereits in der Liste vorhanden. Für eine neue Person "
                     "vergeben Sie bitte eine neue Kennung!",
                     "Es wurde eine neue Personenkennung Müller, Hans angelegt."}),
    NachName());

// Losing the box's focus loads runs only for a typed identifier that passes the identifier check;
// Bert is not in the list but has a results file with three runs.
TEST(HauptmenueAblauf, FokusverlustLaedtNurEineGetippteBrauchbareKennung) {
    TestUmgebung u;
    personenSpeichern(u, {"Anna"}, "Anna");
    laeufeSpeichern(u, "Bert", 3);
    HauptmenueAblauf ablauf(*u.zustand, u.meldungen);
    ablauf.laden();
    EXPECT_EQ(u.zustand->ergebnisse.AnzahlMessungen, 0);

    EXPECT_FALSE(ablauf.fokusVerloren());  // nothing typed

    ablauf.kennungGetippt("Bert");
    EXPECT_TRUE(ablauf.fokusVerloren());
    EXPECT_EQ(u.zustand->ergebnisse.AnzahlMessungen, 3);
    EXPECT_EQ(u.zustand->NeueKennungEingegeben, 1);  // still to be confirmed
    EXPECT_EQ(u.zustand->personen.AnzahlPersonen, 1);
    // The typed Bert is written as the current person on list.dat's first line, while the list
    // itself still holds only Anna.
    EXPECT_EQ(u.lesen("Daten/list.dat"), listenBytes("Bert", {"Anna"}));

    // "../Bert" is rejected as an identifier: its runs are not read (the count stays at Bert's 3),
    // the current person is written as empty, and no message is shown.
    ablauf.kennungGetippt("../Bert");
    EXPECT_TRUE(ablauf.fokusVerloren());
    EXPECT_EQ(u.zustand->ergebnisse.AnzahlMessungen, 3);  // nothing read for it
    EXPECT_EQ(u.lesen("Daten/list.dat"), listenBytes("", {"Anna"}));
    EXPECT_TRUE(u.meldungen.texte.isEmpty());
}

}  // namespace
