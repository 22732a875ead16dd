/*
 * Exercises the storage functions that read and write each person's settings and results and the
 * shared person count and list, all inside the data folder of a fresh TestUmgebung whose
 * ProgrammZustand every call receives. File names come from the current person's identifier, so
 * each test sets it first. An empty identifier makes the per-person calls succeed without touching
 * anything, and a refused one makes them fail without touching anything. Checks cover exact bytes,
 * appending that leaves older runs intact, longer old files that keep their tail, deletion, a
 * first start without a folder and a write-protected folder. abbild gives the before-and-after
 * snapshots.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include "core/Datenablage.h"
#include "tests/support/Fallname.h"
#include "tests/support/Rechte.h"
#include "tests/support/TestUmgebung.h"

namespace {

// Every file and folder below `ordner` with its content, to show that nothing was touched.
QMap<QString, QByteArray> abbild(const QString& ordner) {
    // Keys are full paths, so a file added, removed or renamed anywhere below shows up as a
    // difference. Entries that cannot be opened for reading, such as folders, are stored with the
    // marker instead of content.
    QMap<QString, QByteArray> dateien;
    // Hidden entries are included and . and .. are left out, so the snapshot holds exactly the
    // real entries below the folder.
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        QFile f(pfad);
        dateien[pfad] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<Ordner>");
    }
    return dateien;
}

class Datenablage : public testing::Test {
protected:
    TestUmgebung umgebung;
    // Bound to the environment's state. It must be declared after umgebung because members are
    // initialised in declaration order.
    ProgrammZustand& z = *umgebung.zustand;

    // Every per-person file name is built from this identifier; for example, "Anna" gives
    // Daten/Anna_Opt.dat and Daten/Anna_Stats.dat.
    void alsPerson(const QString& kennung) { z.personen.Personenkennung = kennung; }

    // A run with the given median and number of times, appended as the save screen does.
    void laufAnhaengenUndSpeichern(int16_t median, int zeiten) {
        // Loading first puts the new run after the runs already on disk for the current person. A
        // failed ASSERT here only leaves this helper, not the test.
        ASSERT_TRUE(ErgebnisseLaden(z));
        auto& e = z.ergebnisse;
        // k is 1-based. With no runs on disk, k becomes 1 and Reservewert[1] copies slot 0.
        const int k = ++e.AnzahlMessungen;
        // Carrying the previous run's value forward is what makes the fourth run in
        // AnhaengenLaesstAlteLaeufeByteFuerByte repeat the 7 set on run 3.
        e.Reservewert[k] = e.Reservewert[k - 1];
        e.Datum[k] = datumAlsTage(QDate(2024, 1, 15));
        e.Median[k] = median;
        e.AnzahlGueltigerReaktionen[k] = static_cast<int16_t>(zeiten);
        // Times are median+1 to median+zeiten; for example, median 300 with 4 times gives
        // 301..304, which LaengereAlteDateiBehaeltIhrenRest reads back as time 4 = 304.
        for (int i = 1; i <= zeiten; ++i)
            e.Reaktionszeiten(k, i) = static_cast<int16_t>(median + i);
        ASSERT_TRUE(ErgebnisseSpeichern(z));
    }
};

}  // namespace

TEST_F(Datenablage, EinstellungenSpeichernUndLaden) {
    alsPerson("Anna");
    OptionenZuruecksetzen(z.optionen, z.standard);
    z.optionen.GrafikMax = 12;
    ASSERT_TRUE(OptionenSpeichern(z));
    // The file holds exactly the encoded settings and nothing more.
    EXPECT_EQ(umgebung.lesen("Daten/Anna_Opt.dat"), optionenKodieren(z.optionen));
    const Optionen gespeichert = z.optionen;

    z.optionen = Optionen{};
    z.optionen.RandHoehe = 99;
    ASSERT_TRUE(OptionenLaden(z));
    // The expectation takes RandHoehe from memory rather than from the saved settings, so loading
    // must leave that field as it was before the call.
    Optionen erwartet = gespeichert;
    erwartet.RandHoehe = 99;
    EXPECT_EQ(z.optionen, erwartet);
}

// Loading for a person without files gives zeroed settings and results, neither Anna's nor the
// defaults, and creates both files empty.
TEST_F(Datenablage, NeuePersonErbtNichtsUndBekommtLeereDateien) {
    alsPerson("Anna");
    OptionenZuruecksetzen(z.optionen, z.standard);
    ASSERT_TRUE(OptionenSpeichern(z));
    laufAnhaengenUndSpeichern(300, 5);

    alsPerson("Bert");
    ASSERT_TRUE(OptionenLaden(z));
    ASSERT_TRUE(ErgebnisseLaden(z));
    EXPECT_EQ(z.optionen.AnzahlX, 0) << "a person without settings";
    EXPECT_EQ(z.optionen.PauseMax, 0);
    EXPECT_EQ(z.ergebnisse.AnzahlMessungen, 0);
    EXPECT_EQ(z.ergebnisse.Reaktionszeiten(1, 1), 0);
    EXPECT_TRUE(umgebung.existiert("Daten/Bert_Opt.dat"));
    EXPECT_TRUE(umgebung.existiert("Daten/Bert_Stats.dat"));
    EXPECT_EQ(umgebung.lesen("Daten/Bert_Opt.dat").size(), 0);
    EXPECT_EQ(umgebung.lesen("Daten/Bert_Stats.dat").size(), 0);
}

TEST_F(Datenablage, AnhaengenLaesstAlteLaeufeByteFuerByte) {
    alsPerson("Anna");
    laufAnhaengenUndSpeichern(300, 30);
    // One run with 30 times takes 110 bytes: 2 for the count, 48 for the record and 2 per time.
    EXPECT_EQ(umgebung.lesen("Daten/Anna_Stats.dat").size(), 110);
    laufAnhaengenUndSpeichern(310, 4);
    laufAnhaengenUndSpeichern(320, 5);
    z.ergebnisse.Reservewert[3] = 7;  // the fourth run repeats it
    ASSERT_TRUE(ErgebnisseSpeichern(z));
    const QByteArray vorher = umgebung.lesen("Daten/Anna_Stats.dat");

    laufAnhaengenUndSpeichern(330, 6);

    const QByteArray nachher = umgebung.lesen("Daten/Anna_Stats.dat");
    // The little-endian count is rewritten from 3 to 4 in place, and everything after it must stay
    // byte for byte.
    EXPECT_EQ(nachher.left(2), QByteArray::fromHex("0400"));
    EXPECT_EQ(nachher.mid(2, vorher.size() - 2), vorher.mid(2));
    // The fourth run adds a 48-byte record and 6 times of 2 bytes each.
    EXPECT_EQ(nachher.size(), vorher.size() + 48 + 12);
    EXPECT_EQ(z.ergebnisse.Reservewert[4], 7);
    // Run 1 copied slot 0, which stayed 0.
    EXPECT_EQ(z.ergebnisse.Reservewert[1], 0);
}

TEST_F(Datenablage, LaengereAlteDateiBehaeltIhrenRest) {
    alsPerson("Anna");
    // The old settings file is 80 bytes, 6 more than the 74-byte encoding.
    umgebung.schreiben("Daten/Anna_Opt.dat", QByteArray(74, '\x11') + "ABCDEF");
    OptionenZuruecksetzen(z.optionen, z.standard);
    ASSERT_TRUE(OptionenSpeichern(z));
    const QByteArray opt = umgebung.lesen("Daten/Anna_Opt.dat");
    // Saving overwrites the first 74 bytes and leaves the file's length and tail as they were.
    EXPECT_EQ(opt.size(), 80);
    EXPECT_EQ(opt.left(74), optionenKodieren(z.optionen));
    EXPECT_EQ(opt.mid(74), "ABCDEF");

    // No runs, then 100 bytes from an older, longer file.
    umgebung.schreiben("Daten/Anna_Stats.dat", QByteArray::fromHex("0000") + QByteArray(100, 'R'));
    laufAnhaengenUndSpeichern(300, 4);  // 58 bytes
    const QByteArray stats = umgebung.lesen("Daten/Anna_Stats.dat");
    // The file keeps its 102 bytes and only the first 58 are rewritten, so the last 44 'R' bytes
    // remain. Loading stops after the count of 1 without reading them as a run.
    EXPECT_EQ(stats.size(), 102);
    EXPECT_EQ(stats.mid(58), QByteArray(44, 'R'));
    ASSERT_TRUE(ErgebnisseLaden(z));
    EXPECT_EQ(z.ergebnisse.AnzahlMessungen, 1);
    EXPECT_EQ(z.ergebnisse.Reaktionszeiten(1, 4), 304);
}

TEST_F(Datenablage, PersonenlisteSchreibenUndLesen) {
    z.personen.AnzahlPersonen = 2;
    z.personen.Personenliste[1] = "Anna";
    z.personen.Personenliste[2] = QString::fromUtf8("Müller, Hans");
    alsPerson("Anna");
    ASSERT_TRUE(PersonenzahlSpeichern(z));
    ASSERT_TRUE(PersonenlisteSpeichern(z));
    // Count 2 is stored as a little-endian int16. list.dat holds one quoted, CRLF-ended line per
    // entry: the current person first, then each listed person, with ü written as the single byte
    // 0xFC.
    EXPECT_EQ(umgebung.lesen("Daten/init.dat"), QByteArray::fromHex("0200"));
    EXPECT_EQ(umgebung.lesen("Daten/list.dat"),
              QByteArray("\"Anna\"\r\n\"Anna\"\r\n\"M\xFCller, Hans\"\r\n"));

    // A fresh state over the same folder reads back the count, the current person and the names,
    // including the non-ASCII one.
    ProgrammZustand neu(umgebung.ordner());
    ASSERT_TRUE(PersonenzahlLaden(neu));
    ASSERT_TRUE(PersonenlisteLaden(neu));
    EXPECT_EQ(neu.personen.AnzahlPersonen, 2);
    EXPECT_EQ(neu.personen.Personenkennung, "Anna");
    EXPECT_EQ(neu.personen.Personenliste[2], QString::fromUtf8("Müller, Hans"));
}

TEST_F(Datenablage, ErsterStartOhneDaten) {
    QDir(umgebung.ordner()).rmdir("Daten");
    // Without a Daten folder, loading the count creates the folder and an empty init.dat and reads
    // zero persons.
    ASSERT_TRUE(PersonenzahlLaden(z));
    EXPECT_EQ(z.personen.AnzahlPersonen, 0);
    EXPECT_TRUE(umgebung.existiert("Daten/init.dat"));
    EXPECT_EQ(umgebung.lesen("Daten/init.dat").size(), 0);

    // With zero persons the list is not written at all, which
    // LoeschenDerEinzigenPersonLaesstDieListeStehen relies on.
    ASSERT_TRUE(PersonenlisteSpeichern(z));
    EXPECT_FALSE(umgebung.existiert("Daten/list.dat")) << "nothing to write without persons";

    // init.dat reports persons but list.dat is missing: no persons, nobody current.
    umgebung.schreiben("Daten/init.dat", QByteArray::fromHex("0300"));
    ASSERT_TRUE(PersonenzahlLaden(z));
    alsPerson("alt");
    // Loading succeeds here, drops the count of 3 to 0 and clears the identifier set just before.
    EXPECT_TRUE(PersonenlisteLaden(z));
    EXPECT_EQ(z.personen.AnzahlPersonen, 0);
    EXPECT_EQ(z.personen.Personenkennung, "");
}

TEST_F(Datenablage, LoeschenDerZweitenVonDreiPersonen) {
    // Each of the three persons gets a settings file, a results file and a list slot; the list is
    // then saved with Bert current.
    for (const char* k : {"Anna", "Bert", "Carl"}) {
        alsPerson(k);
        z.personen.Personenliste[static_cast<size_t>(++z.personen.AnzahlPersonen)] = k;
        OptionenZuruecksetzen(z.optionen, z.standard);
        ASSERT_TRUE(OptionenSpeichern(z));
        laufAnhaengenUndSpeichern(300, 4);
    }
    alsPerson("Bert");
    ASSERT_TRUE(PersonenlisteSpeichern(z));

    // What the delete screen does with "Ja".
    z.personen.Personenliste[2] = "Carl";
    z.personen.Personenliste[3] = "";
    z.personen.AnzahlPersonen = 2;
    ASSERT_TRUE(PersonendateienLoeschen(z));
    // Clearing the current person makes the saved list start with an empty quoted line.
    alsPerson("");
    ASSERT_TRUE(PersonenzahlSpeichern(z));
    ASSERT_TRUE(PersonenlisteSpeichern(z));

    EXPECT_FALSE(umgebung.existiert("Daten/Bert_Opt.dat"));
    EXPECT_FALSE(umgebung.existiert("Daten/Bert_Stats.dat"));
    EXPECT_FALSE(umgebung.lesen("Daten/list.dat").contains("Bert"));
    EXPECT_EQ(umgebung.lesen("Daten/list.dat"), QByteArray("\"\"\r\n\"Anna\"\r\n\"Carl\"\r\n"));
    EXPECT_EQ(umgebung.lesen("Daten/init.dat"), QByteArray::fromHex("0200"));
    EXPECT_TRUE(umgebung.existiert("Daten/Anna_Stats.dat"));
    EXPECT_TRUE(umgebung.existiert("Daten/Carl_Opt.dat"));

    // A person without any files is deleted without complaint.
    alsPerson("Dora");
    EXPECT_TRUE(PersonendateienLoeschen(z));
}

TEST_F(Datenablage, LoeschenDerEinzigenPersonLaesstDieListeStehen) {
    // Deleting the last person sets the count to 0. Since nothing is written with zero persons,
    // list.dat keeps its old content, which still names Anna.
    z.personen.AnzahlPersonen = 1;
    z.personen.Personenliste[1] = "Anna";
    alsPerson("Anna");
    ASSERT_TRUE(PersonenlisteSpeichern(z));
    const QByteArray liste = umgebung.lesen("Daten/list.dat");

    z.personen.AnzahlPersonen = 0;
    ASSERT_TRUE(PersonendateienLoeschen(z));
    alsPerson("");
    ASSERT_TRUE(PersonenzahlSpeichern(z));
    ASSERT_TRUE(PersonenlisteSpeichern(z));
    EXPECT_EQ(umgebung.lesen("Daten/init.dat"), QByteArray::fromHex("0000"));
    EXPECT_EQ(umgebung.lesen("Daten/list.dat"), liste);
}

TEST_F(Datenablage, OhnePersonWirdKeineDateiBeruehrt) {
    // With an empty identifier, every per-person call returns true, and neither the folder nor the
    // in-memory settings and results change.
    alsPerson("");
    const auto vorher = abbild(umgebung.ordner());
    // Non-zero values that a load would overwrite if it ran.
    z.optionen.AnzahlX = 5;
    z.ergebnisse.AnzahlMessungen = 2;
    EXPECT_TRUE(OptionenLaden(z));
    EXPECT_TRUE(OptionenSpeichern(z));
    EXPECT_TRUE(ErgebnisseLaden(z));
    EXPECT_TRUE(ErgebnisseSpeichern(z));
    EXPECT_TRUE(PersonendateienLoeschen(z));
    EXPECT_EQ(abbild(umgebung.ordner()), vorher);
    EXPECT_EQ(z.optionen.AnzahlX, 5);
    EXPECT_EQ(z.ergebnisse.AnzahlMessungen, 2);
}

namespace {

// One identifier that the per-person calls must refuse, with a name for its test case.
struct AbgelehnteKennung {
    const char* name;  // of the test case
    QString kennung;
};

class AbgelehnteKennungenInDerAblage : public Datenablage,
                                       public ::testing::WithParamInterface<AbgelehnteKennung> {};

// For each refused identifier, every per-person call returns false and the folder is unchanged,
// including files placed where a built path could land. For example, "../x" joined as in
// Daten/Anna_Opt.dat would point at x_Opt.dat beside the data folder.
TEST_P(AbgelehnteKennungenInDerAblage, BeruehrenKeineDatei) {
    const QString kennung = GetParam().kennung;
    // Files a wrong path could hit: the data folder's own files and one above it.
    umgebung.schreiben("Daten/init.dat", QByteArray::fromHex("0100"));
    umgebung.schreiben("x_Opt.dat", "oben");
    umgebung.schreiben("Daten/b_Opt.dat", "b");
    z.personen.AnzahlPersonen = 1;
    z.personen.Personenliste[1] = "Anna";

    alsPerson(kennung);
    const auto vorher = abbild(umgebung.ordner());
    EXPECT_FALSE(OptionenLaden(z));
    EXPECT_FALSE(OptionenSpeichern(z));
    EXPECT_FALSE(ErgebnisseLaden(z));
    EXPECT_FALSE(ErgebnisseSpeichern(z));
    EXPECT_FALSE(PersonendateienLoeschen(z));
    EXPECT_EQ(abbild(umgebung.ordner()), vorher);

    // The list is still saved, with nobody current.
    EXPECT_TRUE(PersonenlisteSpeichern(z));
    // The list writes an empty first line in place of the refused identifier.
    EXPECT_EQ(umgebung.lesen("Daten/list.dat"), QByteArray("\"\"\r\n\"Anna\"\r\n"));
    EXPECT_EQ(z.personen.Personenkennung, kennung) << "memory keeps what was typed";
}

// "Zoë ok?" is refused for its question mark, since ë is part of Windows-1252, while the
// characters of the next case are not.
INSTANTIATE_TEST_SUITE_P(
    , AbgelehnteKennungenInDerAblage,
    ::testing::Values(AbgelehnteKennung{"Schraegstrich", "a/b"},
                      AbgelehnteKennung{"ZweiPunkte", ".."}, AbgelehnteKennung{"Punkt", "."},
                      AbgelehnteKennung{"Doppelpunkt", "x:y"},
                      AbgelehnteKennung{"Fragezeichen", QString::fromUtf8("Zoë ok?")},
                      AbgelehnteKennung{"NichtInWindows1252", QString::fromUtf8("日本")},
                      AbgelehnteKennung{"Zeilenumbruch", "Zeile\nx"},
                      AbgelehnteKennung{"NachOben", "../x"}),
    NachName());

}  // namespace

// Makes the data folder read-only and checks three things: every save reports KeineBerechtigung
// naming a file inside it, loading for a person without files still succeeds, and nothing on disk
// changed.
TEST_F(Datenablage, SchreibgeschuetzterDatenordnerMeldetFehlerUndLaesstDieAltenDateien) {
    alsPerson("Anna");
    laufAnhaengenUndSpeichern(300, 4);
    z.personen.AnzahlPersonen = 1;
    z.personen.Personenliste[1] = "Anna";
    ASSERT_TRUE(PersonenlisteSpeichern(z));
    // Snapshot taken while Anna has one run and the list is saved.
    const auto vorher = abbild(umgebung.ordner());

    const QString daten = umgebung.ordner() + "/Daten";
    // Original permissions, kept to restore them on both paths below.
    const auto rechte = QFile::permissions(daten);
    QFile::setPermissions(daten, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    {
        OhneSchreibrechteUmgehung ohneRoot;
        QFile probe(daten + "/probe");
        // If a probe file can still be created, permissions are not enforced for this process and
        // no save could fail. The test then removes the probe, restores the folder and skips.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(daten, rechte);
            GTEST_SKIP() << "this test process can write into read-only folders";
        }
        // In-memory changes that would alter the files if any save got through.
        z.ergebnisse.Median[1] = 999;
        z.personen.Personenliste[1] = "Anne";
        for (const Dateiergebnis& e : {ErgebnisseSpeichern(z), OptionenSpeichern(z),
                                       PersonenlisteSpeichern(z), PersonenzahlSpeichern(z)}) {
            EXPECT_EQ(e.fehler, Dateifehler::KeineBerechtigung);
            EXPECT_TRUE(e.datei.startsWith(daten + "/")) << e.datei.toStdString();
        }
        // A person without files reads as one without data: nothing unreadable is there, and
        // nothing can be created.
        alsPerson("Neu");
        EXPECT_TRUE(ErgebnisseLaden(z));
        EXPECT_TRUE(OptionenLaden(z));
        EXPECT_EQ(z.ergebnisse.AnzahlMessungen, 0);
        EXPECT_EQ(z.optionen.AnzahlX, 0);
    }
    // Restored on the non-skipping path as well, before the final check that the median 999 and
    // the name Anne reached no file.
    QFile::setPermissions(daten, rechte);
    EXPECT_EQ(abbild(umgebung.ordner()), vorher);
}
