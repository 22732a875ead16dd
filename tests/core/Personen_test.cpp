/*
 * Tests the person-related codecs and checks. These cover single-character Windows-1252 conversion
 * both ways, the rules kennungPruefen and kennungBrauchbar apply to a person's identifier, and the
 * file paths built from it. They also cover the two-byte person count of init.dat and the quoted
 * CRLF line format of list.dat with its tolerant reader. Personen keeps its list 1-based, slot i
 * for i from 1 to AnzahlPersonen, and position looks only there. The list reader is given the
 * count from init.dat in advance and sets AnzahlPersonen to the entries it actually finds.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/Kennung.h"
#include "core/Personen.h"
#include "core/Windows1252.h"
#include "tests/support/Fallname.h"

namespace {

// Fills slots 1 and 2, as the list is 1-based; aktuell becomes the current person, written as the
// first line of list.dat.
Personen annaUndBert(const QString& aktuell) {
    Personen p;
    p.AnzahlPersonen = 2;
    p.Personenliste[1] = "Anna";
    p.Personenliste[2] = "Bert";
    p.Personenkennung = aktuell;
    return p;
}

}  // namespace

namespace {

struct ZeichenUndByte {
    char16_t zeichen;
    unsigned char byte;
};

class Windows1252Zeichen : public ::testing::TestWithParam<ZeichenUndByte> {};

// Each character must be reported representable and convert both ways as exactly one byte.
TEST_P(Windows1252Zeichen, HinUndZurueck) {
    const ZeichenUndByte& f = GetParam();
    const QString text(QChar(f.zeichen));
    EXPECT_TRUE(inWindows1252Darstellbar(text));
    EXPECT_EQ(nachWindows1252(text), QByteArray(1, static_cast<char>(f.byte)));
    EXPECT_EQ(ausWindows1252(QByteArray(1, static_cast<char>(f.byte))), text);
}

// Cases come from ASCII, from Latin-1, from the 0x80 to 0x9F range where the code page places
// punctuation and letters, and the no-break space. Each test is named by its byte in hex, such as
// Byte_FC.
INSTANTIATE_TEST_SUITE_P(
    , Windows1252Zeichen,
    ::testing::Values(ZeichenUndByte{u'A', 0x41}, ZeichenUndByte{u'ü', 0xFC},
                      ZeichenUndByte{u'ß', 0xDF}, ZeichenUndByte{u'ÿ', 0xFF},
                      ZeichenUndByte{u'€', 0x80}, ZeichenUndByte{u'„', 0x84},
                      ZeichenUndByte{u'Ÿ', 0x9F}, ZeichenUndByte{u'Ž', 0x8E},
                      ZeichenUndByte{0xA0, 0xA0}, ZeichenUndByte{u'–', 0x96}),
    [](const ::testing::TestParamInfo<ZeichenUndByte>& fall) {
        return "Byte_" +
               QByteArray(1, static_cast<char>(fall.param.byte)).toHex().toUpper().toStdString();
    });

// Decoding then encoding gives back every byte value, including those the code page leaves
// unassigned, so no byte of an existing file is lost on a rewrite.
TEST(Windows1252, JedesByteUeberstehtDieRundreise) {
    QByteArray alle;
    for (int b = 0; b < 256; ++b)
        alle.append(static_cast<char>(b));
    EXPECT_EQ(nachWindows1252(ausWindows1252(alle)), alle);
}

TEST(Windows1252, NichtDarstellbaresWirdZumFragezeichen) {
    EXPECT_FALSE(inWindows1252Darstellbar(QString::fromUtf8("日本")));
    EXPECT_FALSE(inWindows1252Darstellbar(QString(QChar(0x0100))));  // Ā, just above Latin-1
    // There is one question mark per code point: the emoji is two UTF-16 units but yields a single
    // '?'.
    EXPECT_EQ(nachWindows1252(QString::fromUtf8("a日😀b")), QByteArray("a??b"));
}

namespace {

struct BrauchbareKennung {
    const char* name;  // of the test case
    const char* kennung;
};

class BrauchbareKennungen : public ::testing::TestWithParam<BrauchbareKennung> {};

// An empty identifier gets no message from kennungPruefen; kennungBrauchbar rejects it separately,
// as the next test shows.
TEST_P(BrauchbareKennungen, OhneMeldung) {
    EXPECT_EQ(kennungPruefen(QString::fromUtf8(GetParam().kennung)), QString());
}

INSTANTIATE_TEST_SUITE_P(, BrauchbareKennungen,
                         ::testing::Values(BrauchbareKennung{"Anna", "Anna"},
                                           BrauchbareKennung{"Komma_und_Umlaut", "Müller, Hans"},
                                           BrauchbareKennung{"klein", "anna"},
                                           BrauchbareKennung{"Klammern", "P-01 (2024)"},
                                           BrauchbareKennung{"Punkt_innen", "a.b"},
                                           BrauchbareKennung{"drei_Punkte", "..."},
                                           BrauchbareKennung{"Euro", "€uro"},
                                           BrauchbareKennung{"Leerzeichen", " "},
                                           BrauchbareKennung{"Trema", "Zoë"},
                                           BrauchbareKennung{"leer", ""}),
                         NachName());

}  // namespace

// 60 is the longest length allowed; 61 gets its own message below.
TEST(Kennung, BrauchbarBis60ZeichenAberNichtLeer) {
    EXPECT_TRUE(kennungBrauchbar(QString(60, 'x')));
    EXPECT_FALSE(kennungBrauchbar(QString()));
}

struct AbgelehnteKennung {
    const char* name;  // of the test case
    QString kennung;
    const char* inDerMeldung;
};

class AbgelehnteKennungen : public ::testing::TestWithParam<AbgelehnteKennung> {};

// A rejected identifier must give a message with the reason and a request to the user, and
// kennungBrauchbar must refuse it too.
TEST_P(AbgelehnteKennungen, MitPassenderMeldungUndOhnePersonendatei) {
    const AbgelehnteKennung& f = GetParam();
    const QString meldung = kennungPruefen(f.kennung);
    EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.inDerMeldung))) << meldung.toStdString();
    EXPECT_TRUE(meldung.contains("Bitte")) << "tells the user what to do";
    EXPECT_FALSE(kennungBrauchbar(f.kennung));
    // No path of a person's file is made from it: none could leave the data folder.
    for (Personendatei art : {Personendatei::Optionen, Personendatei::Ergebnisse})
        EXPECT_EQ(personendateiPfad("/daten", f.kennung, art), QString());
}

// '.' and '..' are refused, while 'a.b' and '...' pass above. For characters outside Windows-1252
// the message quotes the first such character, and quotes a whole emoji rather than half of it.
INSTANTIATE_TEST_SUITE_P(
    , AbgelehnteKennungen,
    ::testing::Values(AbgelehnteKennung{"Schraegstrich", "a/b", "/ \\ : * ? \" < > |"},
                      AbgelehnteKennung{"Rueckstrich", "a\\b", "Steuerzeichen"},
                      AbgelehnteKennung{"Doppelpunkt", "x:y", "Steuerzeichen"},
                      AbgelehnteKennung{"Fragezeichen", QString::fromUtf8("Zoë ok?"),
                                        "Steuerzeichen"},
                      AbgelehnteKennung{"Anfuehrungszeichen", "\"Anna\"", "Steuerzeichen"},
                      AbgelehnteKennung{"Stern", "a*b", "Steuerzeichen"},
                      AbgelehnteKennung{"SpitzeKlammern", "a<b>", "Steuerzeichen"},
                      AbgelehnteKennung{"Senkrechter", "a|b", "Steuerzeichen"},
                      AbgelehnteKennung{"Tabulator", "Tab\there", "Steuerzeichen"},
                      AbgelehnteKennung{"Zeilenumbruch", "Zeile\r\nZwei", "Steuerzeichen"},
                      AbgelehnteKennung{"C1Steuerzeichen", QString(QChar(0x81)), "Steuerzeichen"},
                      AbgelehnteKennung{"Punkt", ".", "„.“ oder „..“"},
                      AbgelehnteKennung{"ZweiPunkte", "..", "„.“ oder „..“"},
                      AbgelehnteKennung{"NichtInWindows1252", QString::fromUtf8("日本"), "„日“"},
                      AbgelehnteKennung{"AusserhalbDerBMP", QString::fromUtf8("Anna😀"), "„😀“"},
                      AbgelehnteKennung{"ZuLang", QString(61, 'x'), "höchstens 60 Zeichen"}),
    [](const ::testing::TestParamInfo<AbgelehnteKennung>& fall) {
        return std::string(fall.param.name);
    });

// The path is the folder, '/', the identifier and a suffix for the file kind; an empty identifier
// gives an empty path.
TEST(Kennung, PersonendateienLiegenImDatenordner) {
    EXPECT_EQ(personendateiPfad("/daten", "Anna", Personendatei::Optionen),
              QStringLiteral("/daten/Anna_Opt.dat"));
    EXPECT_EQ(personendateiPfad("/daten", QString::fromUtf8("Zoë ..."), Personendatei::Ergebnisse),
              QString::fromUtf8("/daten/Zoë ..._Stats.dat"));
    EXPECT_EQ(personendateiPfad("/daten", QString(), Personendatei::Optionen), QString());
}

// Written as little-endian 16 bits: 1000 is 0x03E8, stored as E8 03.
TEST(Personenzahl, ZweiBytesBegrenzt) {
    EXPECT_EQ(personenzahlKodieren(2), QByteArray::fromHex("0200"));
    EXPECT_EQ(personenzahlKodieren(1000), QByteArray::fromHex("E803"));
}

namespace {

struct GelesenePersonenzahl {
    QByteArray daten;
    int16_t anzahl;
};

class PersonenzahlLesen : public ::testing::TestWithParam<GelesenePersonenzahl> {};

// Fewer than two bytes read as 0, and bytes after the first two are ignored. Negative values
// become 0, and values above 1000 become 1000, e.g. 30000.
TEST_P(PersonenzahlLesen, Begrenzt) {
    EXPECT_EQ(personenzahlDekodieren(GetParam().daten), GetParam().anzahl);
}

INSTANTIATE_TEST_SUITE_P(, PersonenzahlLesen,
                         ::testing::Values(GelesenePersonenzahl{QByteArray(), 0},
                                           GelesenePersonenzahl{QByteArray::fromHex("02"), 0},
                                           GelesenePersonenzahl{QByteArray::fromHex("0200"), 2},
                                           GelesenePersonenzahl{QByteArray::fromHex("0200FFFF"), 2},
                                           GelesenePersonenzahl{QByteArray::fromHex("FFFF"), 0},
                                           // 30000
                                           GelesenePersonenzahl{QByteArray::fromHex("3075"), 1000}),
                         [](const ::testing::TestParamInfo<GelesenePersonenzahl>& fall) {
                             return "Bytes_" + fallname(fall.param.daten.toHex().toStdString());
                         });

}  // namespace

}  // namespace

// The current person comes first, then one quoted line per listed person. An empty current person
// still gets its own line of two quote marks.
TEST(Personenliste, ZeilenInAnfuehrungszeichenMitCrLf) {
    EXPECT_EQ(personenlisteKodieren(annaUndBert("Anna")),
              QByteArray("\"Anna\"\r\n\"Anna\"\r\n\"Bert\"\r\n"));
    EXPECT_EQ(personenlisteKodieren(annaUndBert("")).left(4), QByteArray("\"\"\r\n"));

    Personen p = annaUndBert(QString::fromUtf8("Müller, Hans"));
    p.Personenliste[2] = QString::fromUtf8("Müller, Hans");
    const QByteArray b = personenlisteKodieren(p);
    // ü is written as the single byte FC, not as UTF-8, and the comma inside the quotes stays part
    // of the name when read back.
    EXPECT_TRUE(b.startsWith("\"M\xFCller, Hans\"\r\n"));

    Personen gelesen;
    gelesen.AnzahlPersonen = 2;
    personenlisteDekodieren(b, gelesen);
    EXPECT_EQ(gelesen.Personenkennung, QString::fromUtf8("Müller, Hans"));
    EXPECT_EQ(gelesen.Personenliste[1], "Anna");
    EXPECT_EQ(gelesen.Personenliste[2], QString::fromUtf8("Müller, Hans"));
}

namespace {

struct GeleseneListe {
    const char* name;
    QByteArray daten;
    // The most entries the reader takes. In every case below, AnzahlPersonen afterwards equals the
    // number of entries actually found, at most this count.
    int16_t anzahlVorher;  // from init.dat
    QString aktuell;
    QStringList liste;
};

class PersonenlisteLesen : public ::testing::TestWithParam<GeleseneListe> {};

TEST_P(PersonenlisteLesen, NimmtWasDaIst) {
    const GeleseneListe& f = GetParam();
    Personen p;
    p.Personenkennung = "vorher";
    p.AnzahlPersonen = f.anzahlVorher;
    personenlisteDekodieren(f.daten, p);
    EXPECT_EQ(p.Personenkennung, f.aktuell);
    ASSERT_EQ(p.AnzahlPersonen, f.liste.size());
    for (int i = 1; i <= p.AnzahlPersonen; ++i)
        EXPECT_EQ(p.Personenliste[static_cast<size_t>(i)], f.liste[i - 1]);
}

// Text after the closing quote is skipped, and LF alone also ends a line. With the closing quote
// missing, or no quotes at all, the name runs to the end of the line. Blank lines are passed over
// without being counted.
INSTANTIATE_TEST_SUITE_P(
    , PersonenlisteLesen,
    ::testing::Values(
        GeleseneListe{
            "wie geschrieben", "\"Anna\"\r\n\"Anna\"\r\n\"Bert\"\r\n", 2, "Anna", {"Anna", "Bert"}},
        GeleseneListe{
            "init.dat nennt weniger", "\"Bert\"\r\n\"Anna\"\r\n\"Bert\"\r\n", 1, "Bert", {"Anna"}},
        GeleseneListe{"weniger Eintraege als gemeldet", "\"\"\r\n\"Anna\"\r\n", 3, "", {"Anna"}},
        GeleseneListe{"leer", "", 2, "", {}},
        GeleseneListe{"nur die aktuelle Person", "\"Anna\"\r\n", 2, "Anna", {}},
        GeleseneListe{
            "Rest der Zeile uebersprungen", "\"Anna\",x\r\n\"Bert\" 7\r\n", 1, "Anna", {"Bert"}},
        GeleseneListe{
            "nur LF, kein Zeilenende am Schluss", "\"A\"\n\"B\"\n\"C\"", 2, "A", {"B", "C"}},
        GeleseneListe{"schliessendes Zeichen fehlt", "\"A\r\n\"B\r\n", 1, "A", {"B"}},
        GeleseneListe{"ohne Anfuehrungszeichen", "Anna\r\nBert\r\n", 1, "Anna", {"Bert"}},
        GeleseneListe{"Leerzeilen", "\"A\"\r\n\r\n\"B\"\r\n", 1, "A", {"B"}}),
    NachName());

}  // namespace

// Matches exactly and case-sensitively within slots 1 to AnzahlPersonen; 0 means not found, also
// for the empty string.
TEST(Personenliste, PositionVergleichtGenau) {
    Personen p = annaUndBert("");
    p.Personenliste[3] = "Carl";  // beyond AnzahlPersonen: not in the list
    EXPECT_EQ(p.position("Anna"), 1);
    EXPECT_EQ(p.position("Bert"), 2);
    EXPECT_EQ(p.position("anna"), 0);
    EXPECT_EQ(p.position("Carl"), 0);
    EXPECT_EQ(p.position(""), 0);
}
