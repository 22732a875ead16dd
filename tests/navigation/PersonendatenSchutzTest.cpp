// Person files that cannot be read or written: the main menu and deleting a person never lose
// a person or write over what they could not read.
#include <gtest/gtest.h>

#include "core/Datenablage.h"
#include "logik/navigation/HauptmenueAblauf.h"
#include "logik/navigation/PersonLoeschen.h"
#include "logik/navigation/Texte.h"
#include "tests/navigation/Datenhilfen.h"
#include "tests/support/Fallname.h"
#include "tests/support/VolleFestplatte.h"

namespace {

using Aktion = HauptmenueAblauf::Aktion;

// One case for the list test: a label for the case and the path, relative to the program folder,
// of the person-list file that the test turns into a folder.
struct UnlesbareDatei {
    const char* name;
    const char* unlesbar;
};

class UnlesbarePersonenliste : public ::testing::TestWithParam<UnlesbareDatei> {};

// Anna and Bert are saved with Anna selected. Then one of the two list files is swapped for a
// folder, and the folder listing and both files' bytes are kept to compare against at the end.
TEST_P(UnlesbarePersonenliste, WirdGemeldetUndNichtUeberschrieben) {
    const char* unlesbar = GetParam().unlesbar;
    TestUmgebung u;
    personenSpeichern(u, {"Anna", "Bert"}, "Anna");
    // The file is removed first, so that mkpath can put a directory in its place; reading that
    // path as a file then fails.
    QFile::remove(u.ordner() + "/" + unlesbar);
    QDir(u.ordner()).mkpath(unlesbar);
    const QStringList vorher = datenordnerInhalt(u);
    const QByteArray zahl = u.lesen("Daten/init.dat");
    const QByteArray liste = u.lesen("Daten/list.dat");

    HauptmenueAblauf ablauf(*u.zustand, u.meldungen);
    // With the list unreadable, loading reports it, shows no identifiers and leaves no identifier
    // selected in memory.
    const QString meldung = ablauf.laden();
    EXPECT_TRUE(meldung.startsWith("Die Personenliste konnte nicht gelesen werden."));
    EXPECT_TRUE(ablauf.sortierteKennungen().isEmpty());
    EXPECT_TRUE(u.zustand->personen.Personenkennung.isEmpty());

    // Neither creating nor deleting a person, nor leaving, writes anything.
    ablauf.kennungGetippt("Carl");
    // A new identifier plus Training would create a person and write the list; weiter being false
    // means the menu stays open.
    EXPECT_FALSE(ablauf.aktion(Aktion::Training).weiter);
    ablauf.kennungGetippt("Anna");
    // Even an identifier that was in the list cannot be deleted, and calling personLoeschen
    // directly returns the same message that loading gave.
    EXPECT_FALSE(ablauf.loeschenMoeglich());
    EXPECT_EQ(personLoeschen(*u.zustand), meldung);
    ablauf.zurueck();
    ablauf.beenden();
    // Across all these steps the load message is shown exactly twice and no other box appears. The
    // folder listing and both files then match the snapshots byte for byte.
    EXPECT_EQ(u.meldungen.texte, QStringList({meldung, meldung}));
    EXPECT_EQ(datenordnerInhalt(u), vorher);
    EXPECT_EQ(u.lesen("Daten/init.dat"), zahl);
    EXPECT_EQ(u.lesen("Daten/list.dat"), liste);
}

// One case per list file, so each of the two files is tested as the unreadable one.
INSTANTIATE_TEST_SUITE_P(, UnlesbarePersonenliste,
                         ::testing::Values(UnlesbareDatei{"init_dat", "Daten/init.dat"},
                                           UnlesbareDatei{"list_dat", "Daten/list.dat"}),
                         NachName());

// Adds the function that saves that file, so the test can check that saving refuses to replace the
// folder.
struct UnlesbarePersonendatei {
    const char* name;
    const char* unlesbar;
    Dateiergebnis (*speichern)(ProgrammZustand&);
};

class UnlesbareDatenEinerPerson : public ::testing::TestWithParam<UnlesbarePersonendatei> {};

// Only Anna exists, and one of her two files is a folder. Loading names the file and the cause,
// and every action that needs her data is refused.
TEST_P(UnlesbareDatenEinerPerson, HaltenDieAktionAn) {
    const char* unlesbar = GetParam().unlesbar;
    const auto speichern = GetParam().speichern;
    TestUmgebung u;
    personenSpeichern(u, {"Anna"}, "Anna");
    QDir(u.ordner()).mkpath(unlesbar);

    HauptmenueAblauf ablauf(*u.zustand, u.meldungen);
    const QString meldung = ablauf.laden();
    // The file and the cause, and a promise the program keeps (the save below is refused).
    EXPECT_EQ(meldung, "Die Daten von Anna konnten nicht gelesen werden.\r\nDie Datei\r\n" +
                           u.ordner() + "/" + unlesbar +
                           "\r\nkonnte nicht gelesen werden.\r\nAn ihrer Stelle liegt keine "
                           "gewöhnliche Datei, sondern z. B. ein Ordner.\r\nDamit nichts "
                           "verloren geht, wird diese Datei nicht überschrieben.");
    // Each of the three actions stops, and the last box shown is the load message again.
    for (Aktion a : {Aktion::Training, Aktion::Statistik, Aktion::Verlaufsgrafik}) {
        const auto ausgang = ablauf.aktion(a);
        EXPECT_FALSE(ausgang.weiter);
        EXPECT_EQ(u.meldungen.texte.last(), meldung);
    }
    // The save reports failure, and the folder at the file's path is still there afterwards.
    EXPECT_FALSE(speichern(*u.zustand));
    EXPECT_TRUE(QFileInfo(u.ordner() + "/" + unlesbar).isDir());
}

INSTANTIATE_TEST_SUITE_P(
    , UnlesbareDatenEinerPerson,
    ::testing::Values(UnlesbarePersonendatei{"Ergebnisse", "Daten/Anna_Stats.dat",
                                             ErgebnisseSpeichern},
                      UnlesbarePersonendatei{"Optionen", "Daten/Anna_Opt.dat", OptionenSpeichern}),
    NachName());

// The setup lambda writes three persons with Bert selected, gives Bert's two files known bytes (74
// and 110 bytes) and loads count and list into memory. The check lambda deletes Bert under the
// conditions ausfuehren sets up. It collects every failure in the returned string, and the
// EXPECT_EQ at the end compares that string with an empty one.
TEST(PersonendatenSchutz, LoeschenMitVollerPlatteLaesstPersonUndDateien) {
    TestUmgebung u;
    ProgrammZustand& z = *u.zustand;
    const QString daten = z.datenordner();
    QString meldung;
    const std::string fehler = volle_festplatte::ausfuehren(
        daten, 0,
        [&] {
            personenSpeichern(u, {"Anna", "Bert", "Carl"}, "Bert");
            u.schreiben("Daten/Bert_Opt.dat", QByteArray(74, '\1'));
            u.schreiben("Daten/Bert_Stats.dat", QByteArray(110, '\2'));
            PersonenzahlLaden(z);
            PersonenlisteLaden(z);
        },
        [&]() -> std::string {
            meldung = personLoeschen(z);
            std::string f;
            // The deletion must be refused because the list could not be saved, and the message
            // must say that nothing was changed.
            if (!meldung.startsWith("Der Datensatz zu Bert konnte nicht gelöscht werden, weil die "
                                    "Personenliste nicht gespeichert werden konnte. Es wurde "
                                    "nichts verändert."))
                f += "message: " + meldung.toStdString() + "; ";
            // The list keeps all three names with Bert selected, and init.dat keeps the two bytes
            // written for three persons.
            if (u.lesen("Daten/list.dat") != listenBytes("Bert", {"Anna", "Bert", "Carl"}))
                f += "list.dat changed; ";
            if (u.lesen("Daten/init.dat") != QByteArray("\x03\x00", 2))
                f += "init.dat changed; ";
            // Bert's files must hold their original bytes again, even if the deletion had moved
            // them aside.
            if (u.lesen("Daten/Bert_Opt.dat") != QByteArray(74, '\1') ||
                u.lesen("Daten/Bert_Stats.dat") != QByteArray(110, '\2'))
                f += "Bert's files are not back; ";
            // The list in memory is indexed from 1, so slot 3 holding Carl shows the order and the
            // count are untouched.
            if (z.personen.Personenkennung != "Bert" || z.personen.AnzahlPersonen != 3 ||
                z.personen.Personenliste[3] != "Carl")
                f += "the list in memory changed; ";
            // Four entries: init.dat, list.dat and Bert's two files; any extra entry would be
            // something left behind by the failed deletion.
            if (datenordnerInhalt(u).size() != 4)
                f += "left behind: " + datenordnerInhalt(u).join(' ').toStdString();
            return f;
        });
    EXPECT_EQ(fehler, "");
}

// Anna and Bert are written first. The check then types Carl and asks for Training, which would
// add Carl and write the list.
TEST(PersonendatenSchutz, AnlegenMitVollerPlatteLaesstDieListe) {
    TestUmgebung u;
    ProgrammZustand& z = *u.zustand;
    const std::string fehler = volle_festplatte::ausfuehren(
        z.datenordner(), 0,
        [&] {
            personenSpeichern(u, {"Anna", "Bert"}, "Anna");
        },
        [&]() -> std::string {
            HauptmenueAblauf ablauf(z, u.meldungen);
            ablauf.laden();
            ablauf.kennungGetippt("Carl");
            std::string f;
            // Exactly one box must appear, naming the list file and a full disk. The files must be
            // unchanged, the count must stay at 2 and slot 3 must stay empty.
            if (ablauf.aktion(Aktion::Training).weiter)
                f += "went on; ";
            const QString voll =
                "Die Datei\r\n" + z.personenlistendatei() +
                "\r\nkonnte nicht gespeichert werden.\r\nDer Datenträger ist voll.";
            if (u.meldungen.texte != QStringList{voll})
                f += "messages: " + u.meldungen.texte.join('|').toStdString() + "; ";
            if (u.lesen("Daten/list.dat") != listenBytes("Anna", {"Anna", "Bert"}) ||
                u.lesen("Daten/init.dat") != QByteArray("\x02\x00", 2))
                f += "the files changed; ";
            if (z.personen.AnzahlPersonen != 2 || !z.personen.Personenliste[3].isEmpty())
                f += "the list in memory changed; ";
            return f;
        });
    EXPECT_EQ(fehler, "");
}

// Bert_Stats.dat is a folder that has a child, so it cannot be moved away. The deletion must then
// leave Bert_Opt.dat too, with its bytes, and keep the list with Bert still selected.
TEST(PersonendatenSchutz, EineNichtVerschiebbareDateiLaesstAuchDieAndere) {
    TestUmgebung u;
    personenSpeichern(u, {"Anna", "Bert"}, "Bert");
    PersonenzahlLaden(*u.zustand);
    PersonenlisteLaden(*u.zustand);
    u.schreiben("Daten/Bert_Opt.dat", QByteArray(74, '\1'));
    QDir(u.ordner()).mkpath("Daten/Bert_Stats.dat/belegt");

    EXPECT_TRUE(
        personLoeschen(*u.zustand).startsWith("Der Datensatz zu Bert konnte nicht gelöscht"));
    EXPECT_EQ(u.lesen("Daten/Bert_Opt.dat"), QByteArray(74, '\1'));
    EXPECT_EQ(datenordnerInhalt(u),
              QStringList({"Bert_Opt.dat", "Bert_Stats.dat", "init.dat", "list.dat"}));
    EXPECT_EQ(u.lesen("Daten/list.dat"), listenBytes("Bert", {"Anna", "Bert"}));
}

// After Carl is typed, four focus losses produce only the single full-disk box. An explicit
// Training afterwards adds a second box, although the cause is the same.
TEST(PersonendatenSchutz, FehlschlagBeimFokuswechselWirdEinmalGemeldet) {
    TestUmgebung u;
    ProgrammZustand& z = *u.zustand;
    const std::string fehler = volle_festplatte::ausfuehren(
        z.datenordner(), 0,
        [&] {
            personenSpeichern(u, {"Anna", "Bert"}, "Anna");
        },
        [&]() -> std::string {
            HauptmenueAblauf ablauf(z, u.meldungen);
            ablauf.laden();
            ablauf.kennungGetippt("Carl");
            // The box itself takes the focus away and gives it back: no new box for that.
            for (int i = 0; i < 4; ++i)
                ablauf.fokusVerloren();
            std::string f;
            if (u.meldungen.texte.size() != 1 ||
                !u.meldungen.texte[0].endsWith("Der Datenträger ist voll."))
                f += "after focus changes: " + u.meldungen.texte.join('|').toStdString() + "; ";
            // An action the user asks for is told once, also when the cause is the same.
            ablauf.aktion(Aktion::Training);
            if (u.meldungen.texte.size() != 2)
                f += "after the action: " + u.meldungen.texte.join('|').toStdString() + "; ";
            return f;
        });
    EXPECT_EQ(fehler, "");
}

// One case: a label and a listed identifier that cannot be part of a file name.
struct UngueltigerEintrag {
    const char* name;
    const char* kennung;
};

class UngueltigerListeneintrag : public ::testing::TestWithParam<UngueltigerEintrag> {};

// The bad identifier sits between Anna and Bert and is selected. The program-folder listing is
// kept to prove that no path outside Daten is ever created.
TEST_P(UngueltigerListeneintrag, WirdGenanntUndLaesstSichEntfernen) {
    const char* kennung = GetParam().kennung;
    TestUmgebung u;
    personenSpeichern(u, {"Anna", kennung, "Bert"}, kennung);
    u.schreiben("Daten/Anna_Opt.dat", QByteArray(74, '\1'));
    const QStringList programmordner =
        QDir(u.ordner()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    HauptmenueAblauf ablauf(*u.zustand, u.meldungen);
    const QString hinweis = ungueltigerListeneintragText(kennung);
    EXPECT_EQ(hinweis, QStringLiteral("Die Personenliste enthält die Kennung „") + kennung +
                           "“, die nicht Teil eines Dateinamens sein kann. Zu ihr werden "
                           "keine Daten gelesen oder gespeichert.\r\nMit „Datensatz "
                           "löschen“ können Sie sie aus der Liste entfernen.");
    EXPECT_EQ(ablauf.laden(), hinweis);
    EXPECT_TRUE(ablauf.sortierteKennungen().contains(kennung)) << "shown in the box";
    // Statistik is refused, and the hint from loading remains the only box.
    EXPECT_FALSE(ablauf.aktion(Aktion::Statistik).weiter);
    EXPECT_EQ(u.meldungen.texte, QStringList{hinweis});

    // Deleting the bad entry succeeds with an empty message. The list keeps Anna and Bert with no
    // selection, the count becomes 2 and Anna_Opt.dat is kept.
    ASSERT_TRUE(ablauf.loeschenMoeglich());
    EXPECT_EQ(personLoeschen(*u.zustand), QString());
    EXPECT_EQ(u.lesen("Daten/list.dat"), listenBytes("", {"Anna", "Bert"}));
    EXPECT_EQ(u.lesen("Daten/init.dat"), QByteArray("\x02\x00", 2));
    EXPECT_EQ(datenordnerInhalt(u), QStringList({"Anna_Opt.dat", "init.dat", "list.dat"}));
    EXPECT_EQ(QDir(u.ordner()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), programmordner)
        << "nothing made beside the data folder";

    // Typed, not listed: still not used for anything, nor deleted.
    ablauf.kennungGetippt(kennung);
    EXPECT_FALSE(ablauf.loeschenMoeglich());
}

// The cases are a climb to the parent folder, a slash, a bare "..", and a tab inside the name.
INSTANTIATE_TEST_SUITE_P(, UngueltigerListeneintrag,
                         ::testing::Values(UngueltigerEintrag{"NachOben", "../x"},
                                           UngueltigerEintrag{"Schraegstrich", "a/b"},
                                           UngueltigerEintrag{"ZweiPunkte", ".."},
                                           UngueltigerEintrag{"Tabulator", "Zeile\tmit Tab"}),
                         NachName());

}  // namespace
