/*
 * Checks the 74-byte options file and the defaults around it. optionenKodieren and
 * optionenDekodieren must put each field at a fixed little-endian offset, survive a round trip and
 * read short or damaged input as zeros. Standardwerte::fuerBildschirm, ZellengroesseBerechnen and
 * OptionenZuruecksetzen must derive cell and border sizes from the screen and the counts.
 * startschrittAusfuehren must set the layout values and defaults without touching the rest of
 * ProgrammZustand. The helper jedesFeldAnders gives each field a distinct value, so a shifted or
 * swapped field shows in the comparisons.
 */
#include <gtest/gtest.h>

#include <QtEndian>
#include <bit>

#include "core/Optionen.h"
#include "core/ProgrammZustand.h"
#include "tests/support/Fallname.h"

namespace {

// Every field a different value, so that a field at the wrong offset shows.
Optionen jedesFeldAnders() {
    Optionen o;
    o.AnzahlX = 1;
    o.AnzahlY = 2;
    o.Startwert = 3.5f;
    o.Reserviert1 = 4.25f;
    o.PauseMax = 3000.0f;
    o.PauseMin = 1500.0f;
    o.Toleranz = 7;
    o.AnzahlSeiten = 8;
    o.ErfolgBeginn = 9;
    o.ErfolgEnde = 10;
    o.Reserviert2 = 11;
    o.Laufrichtung = 12;
    o.Tastenkontrolle = 13;
    o.ProzentFeedback = 14;
    // 0x01020304 has four different bytes, so the check at offset 36 also catches a wrong byte
    // order or a field written as 16 bits.
    o.PauseZwischenZeilen = 0x01020304;
    o.ZellenBreite = 16;
    o.ZellenHoehe = 17;
    o.RandBreite = 18;
    o.SollzeitModus = 19;
    o.Sollzeit = 20;
    o.ZeigeMittelwertSD = 21;
    o.ZeigeDatumUhrzeit = 22;
    o.ZeigeMittelwerte = 23;
    o.ZeigeStandardabweichungen = 24;
    o.ZeigeGueltigeReaktionen = 25;
    o.ZeigeAuslassungen = 26;
    o.ZeigeFehlerrueckmeldungen = 27;
    o.ZeigeEinzelzeiten = 28;
    o.GrafikMin = 29;
    o.GrafikMax = 30;
    // Negative, so the check at offset 70 also shows that the field is read back as signed.
    o.GrafikBenutzerdefiniert = -31;
    o.RandHoehe = 32;
    return o;
}

// Reads two bytes at offset as a signed little-endian value; the caller must keep offset + 2
// within the array.
int16_t int16Bei(const QByteArray& b, int offset) {
    return qFromLittleEndian<int16_t>(b.constData() + offset);
}

}  // namespace

TEST(Optionendatei, JedesFeldStehtAnSeinemPlatz) {
    const QByteArray b = optionenKodieren(jedesFeldAnders());
    // The fields are laid out with no padding: four 32-bit floats from 4 to 19, one 32-bit integer
    // at 36, and 16-bit integers everywhere else up to 72.
    ASSERT_EQ(b.size(), 74);

    const QByteArray pausen = QByteArray::fromHex("00803B45 0080BB44");
    EXPECT_EQ(b.mid(12, 8), pausen) << "PauseMax 3000 at 12, PauseMin 1500 at 16";
    // The float bits are read as a little-endian integer and reinterpreted, so the comparison is
    // exact; 3.5 and 4.25 are exactly representable.
    EXPECT_EQ(std::bit_cast<float>(qFromLittleEndian<uint32_t>(b.constData() + 4)), 3.5f);
    EXPECT_EQ(std::bit_cast<float>(qFromLittleEndian<uint32_t>(b.constData() + 8)), 4.25f);
    EXPECT_EQ(b.mid(36, 4), QByteArray::fromHex("04030201")) << "PauseZwischenZeilen, int32";

    // The 16-bit fields: offset and the value jedesFeldAnders gave them.
    const struct {
        int offset;
        int16_t wert;
    } felder[] = {{0, 1},   {2, 2},   {20, 7},  {22, 8},  {24, 9},   {26, 10}, {28, 11},
                  {30, 12}, {32, 13}, {34, 14}, {40, 16}, {42, 17},  {44, 18}, {46, 19},
                  {48, 20}, {50, 21}, {52, 22}, {54, 23}, {56, 24},  {58, 25}, {60, 26},
                  {62, 27}, {64, 28}, {66, 29}, {68, 30}, {70, -31}, {72, 32}};
    for (const auto& f : felder)
        EXPECT_EQ(int16Bei(b, f.offset), f.wert) << "offset " << f.offset;
}

TEST(Optionendatei, RundreiseBehaeltAllesAusserRandHoehe) {
    const Optionen geschrieben = jedesFeldAnders();
    Optionen gelesen;
    // RandHoehe is written at 72, but the decoder leaves the value already in memory, as the two
    // checks below show; every other field must come back unchanged.
    gelesen.RandHoehe = 555;  // the value in memory before the load
    optionenDekodieren(optionenKodieren(geschrieben), gelesen);

    EXPECT_EQ(gelesen.RandHoehe, 555);
    Optionen erwartet = geschrieben;
    erwartet.RandHoehe = 555;
    EXPECT_EQ(gelesen, erwartet);
}

TEST(Optionendatei, KurzeOderBeschaedigteDateiLiestFehlendesAlsNull) {
    // Starting from distinct values shows that each field the short input does not cover is reset,
    // not kept.
    Optionen o = jedesFeldAnders();
    // AnzahlX, AnzahlY and half of Startwert: the half field reads as 0 too.
    optionenDekodieren(QByteArray::fromHex("0700 0400 0000"), o);
    Optionen erwartet;
    erwartet.AnzahlX = 7;
    erwartet.AnzahlY = 4;
    // RandHoehe keeps the 32 from jedesFeldAnders even here, while every other missing field
    // becomes 0.
    erwartet.RandHoehe = 32;
    EXPECT_EQ(o, erwartet);

    optionenDekodieren(QByteArray(), o);
    EXPECT_EQ(o.AnzahlX, 0) << "an empty file means a person without settings";

    // NaN as Startwert and infinity as PauseMax are no times.
    QByteArray b = optionenKodieren(jedesFeldAnders());
    // Only the two float fields are overwritten; PauseMin stays 1500, so a non-finite value clears
    // only its own field.
    b.replace(4, 4, QByteArray::fromHex("0000C07F"));
    b.replace(12, 4, QByteArray::fromHex("0000807F"));
    optionenDekodieren(b, o);
    EXPECT_EQ(o.Startwert, 0.0f);
    EXPECT_EQ(o.PauseMax, 0.0f);
    EXPECT_EQ(o.PauseMin, 1500.0f);
}

namespace {

// One screen case: W and H in the units Standardwerte::fuerBildschirm takes, with the expected
// square cell size and border.
struct Bildschirmgroesse {
    const char* name;
    double W, H;
    int16_t zelle, rand;
};

class ZelleUndRaenderNachBildschirm : public ::testing::TestWithParam<Bildschirmgroesse> {};

TEST_P(ZelleUndRaenderNachBildschirm, Standardwerte) {
    const Bildschirmgroesse& f = GetParam();
    const Standardwerte s = Standardwerte::fuerBildschirm(f.W, f.H);
    EXPECT_EQ(s.StandardZellenBreite, f.zelle);
    EXPECT_EQ(s.StandardZellenHoehe, f.zelle);
    EXPECT_EQ(s.StandardRandBreite, f.rand);
    EXPECT_EQ(s.StandardRandHoehe, f.rand);
}

// The expected cell is the smaller of W/8 and H*0.9/5, truncated: 9000*0.9/5 = 1620 beats 19200/8
// = 2400. In each row the border is that cell divided by 9 with the fraction dropped, e.g. 1920/9
// = 213.3 gives 213.
INSTANTIATE_TEST_SUITE_P(, ZelleUndRaenderNachBildschirm,
                         ::testing::Values(
                             // width 1920 against height 2073
                             Bildschirmgroesse{"1024x768", 15360, 11520, 1920, 213},
                             // width 2400 against height 2764
                             Bildschirmgroesse{"1280x1024", 19200, 15360, 2400, 266},
                             Bildschirmgroesse{"breit_die_Hoehe_entscheidet", 19200, 9000, 1620,
                                               180}),
                         NachName());

}  // namespace

TEST(Standardwerte, ZellengroesseFolgtDenAnzahlenUndLaesstRaender) {
    Optionen o;
    o.RandBreite = 5;
    o.RandHoehe = 6;
    o.AnzahlX = 10;  // 15360 / 11 = 1396.4
    o.AnzahlY = 4;   // 11520 * 0.9 / 5 = 2073.6
    // The width is divided by AnzahlX+1 and the height times 0.9 by AnzahlY+1. The smaller result,
    // truncated, becomes both cell sides, so the cells stay square.
    ZellengroesseBerechnen(o, 15360, 11520);
    EXPECT_EQ(o.ZellenBreite, 1396);
    EXPECT_EQ(o.ZellenHoehe, 1396);
    o.AnzahlX = 3;   // 3840
    o.AnzahlY = 20;  // 493.7
    ZellengroesseBerechnen(o, 15360, 11520);
    EXPECT_EQ(o.ZellenBreite, 493);
    EXPECT_EQ(o.ZellenHoehe, 493);
    // The borders are not recomputed from the counts.
    EXPECT_EQ(o.RandBreite, 5);
    EXPECT_EQ(o.RandHoehe, 6);
}

TEST(Standardwerte, ZuruecksetzenSetztDieGelistetenFelderUndBehaeltDieAnderen) {
    Optionen o = jedesFeldAnders();
    // Aggregate order is cell width, cell height, border width, border height, which the expected
    // values below follow.
    const Standardwerte s{1920, 1900, 213, 211};
    OptionenZuruecksetzen(o, s);

    Optionen erwartet = jedesFeldAnders();  // keeps the switches, chart range and reserved
    erwartet.AnzahlX = 7;
    erwartet.AnzahlY = 4;
    erwartet.Startwert = 350;
    erwartet.PauseMax = 3000;
    erwartet.PauseMin = 1500;
    erwartet.Toleranz = 110;
    erwartet.AnzahlSeiten = 1;
    erwartet.ErfolgBeginn = 50;
    erwartet.ErfolgEnde = 95;
    erwartet.Laufrichtung = 1;
    erwartet.Tastenkontrolle = 0;
    erwartet.ProzentFeedback = 1;
    erwartet.PauseZwischenZeilen = 2000;
    erwartet.ZellenBreite = 1920;
    erwartet.ZellenHoehe = 1900;
    erwartet.RandBreite = 213;
    erwartet.RandHoehe = 211;
    erwartet.SollzeitModus = ModusAdaptiv;
    erwartet.Sollzeit = 350;
    erwartet.ZeigeMittelwertSD = 1;
    erwartet.ZeigeDatumUhrzeit = 1;
    erwartet.ZeigeMittelwerte = 0;
    erwartet.ZeigeStandardabweichungen = 0;
    erwartet.ZeigeGueltigeReaktionen = 0;
    erwartet.ZeigeEinzelzeiten = 0;
    EXPECT_EQ(o, erwartet);
}

TEST(Startschritt, LayoutwerteUndStandardsOhneDenRestZuBeruehren) {
    ProgrammZustand z("/programm");
    z.optionen = jedesFeldAnders();
    z.ergebnisse.AnzahlMessungen = 3;
    z.personen.AnzahlPersonen = 2;
    z.personen.Personenkennung = "Anna";
    z.lauf.AktuelleSollzeit = 400;
    z.Bildpfad = "/anderswo/Orang.bmp";

    // This is the same screen as the 1024x768 case, so the standards must come out as cell 1920
    // and border 213.
    startschrittAusfuehren(z, 15360, 11520, QColor(224, 224, 224));

    // Button sizes are rounded, not truncated: 15360*0.08 = 1228.8 gives 1229, and 11520*0.045 =
    // 518.4 gives 518.
    EXPECT_EQ(z.KnopfBreite, 1229);  // 1228.8
    EXPECT_EQ(z.KnopfHoehe, 518);    // 518.4
    EXPECT_EQ(z.Hintergrundfarbe, QColor(224, 224, 224));
    EXPECT_EQ(z.standard.StandardZellenBreite, 1920);
    EXPECT_EQ(z.standard.StandardRandHoehe, 213);
    // The default picture path is built from the folder given to ProgrammZustand, whatever the
    // current Bildpfad is.
    EXPECT_EQ(z.StandardBildpfad, "/programm/Bilder/Herzchen.bmp");

    // Everything below was set before the step and must be left as it was.
    EXPECT_EQ(z.optionen, jedesFeldAnders());
    EXPECT_EQ(z.ergebnisse.AnzahlMessungen, 3);
    EXPECT_EQ(z.personen.Personenkennung, "Anna");
    EXPECT_EQ(z.lauf.AktuelleSollzeit, 400);
    EXPECT_EQ(z.Bildpfad, "/anderswo/Orang.bmp");
}
