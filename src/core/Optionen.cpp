/*
 * Handles the settings record: screen-dependent defaults, the square cell size, the reset to
 * defaults, and the 74-byte settings file. optionenKodieren and optionenDekodieren go through
 * ByteSchreiber and ByteLeser in the same field order. That order alone fixes each field's byte
 * offset, so the two functions must change together.
 */
#include "core/Optionen.h"

#include <algorithm>
#include <cmath>

#include "core/Bytefolge.h"
#include "core/Rundung.h"

namespace {

// Int(W / (x + 1)) and Int(H * 0.9 / (y + 1)), then both the smaller: the cell is square.
int16_t quadratischeZelle(double W, double H, int anzahlX, int anzahlY) {
    // Example: a screen of W = 19200 and H = 14400 with 7 x 4 cells gives a width of 19200 / 8 =
    // 2400 and a height of 12960 / 5 = 2592. The cell becomes 2400.
    const double breite = intAbrunden(W / (anzahlX + 1));
    const double hoehe = intAbrunden(H * 0.9 / (anzahlY + 1));
    // The result saturates at the int16 limits instead of wrapping on a very large screen.
    return alsInt16(std::min(breite, hoehe));
}

// A damaged file may hold NaN or infinity where a time belongs; such a value is no time at all
// and would poison every computation with it, so it reads as 0.
float endlichOderNull(float wert) {
    return std::isfinite(wert) ? wert : 0.0f;
}

}  // namespace

Standardwerte Standardwerte::fuerBildschirm(double W, double H) {
    // The defaults use the default counts, not the person's current counts.
    const int16_t zelle = quadratischeZelle(W, H, Vorgabe::AnzahlX, Vorgabe::AnzahlY);
    // The margin is a ninth of the cell, rounded down: a cell of 2400 gives 266.
    const int16_t rand = alsInt16(intAbrunden(zelle / 9.0));
    return Standardwerte{zelle, zelle, rand, rand};
}

void ZellengroesseBerechnen(Optionen& o, double W, double H) {
    // Unlike fuerBildschirm, this uses the person's own counts and leaves the margins as they are.
    const int16_t zelle = quadratischeZelle(W, H, o.AnzahlX, o.AnzahlY);
    o.ZellenBreite = zelle;
    o.ZellenHoehe = zelle;
}

void OptionenZuruecksetzen(Optionen& o, const Standardwerte& s) {
    o.AnzahlX = Vorgabe::AnzahlX;
    o.AnzahlY = Vorgabe::AnzahlY;
    o.ZellenHoehe = s.StandardZellenHoehe;
    o.ZellenBreite = s.StandardZellenBreite;
    o.Startwert = Vorgabe::Sollzeit;
    o.PauseMax = Vorgabe::PauseMax;
    o.PauseMin = Vorgabe::PauseMin;
    o.Toleranz = Vorgabe::Toleranz;
    o.RandBreite = s.StandardRandBreite;
    o.RandHoehe = s.StandardRandHoehe;
    o.AnzahlSeiten = Vorgabe::AnzahlSeiten;
    o.ErfolgEnde = Vorgabe::ErfolgEnde;
    o.ErfolgBeginn = Vorgabe::ErfolgBeginn;
    o.PauseZwischenZeilen = Vorgabe::PauseZwischenZeilen;
    o.ZeigeDatumUhrzeit = 1;
    o.Laufrichtung = 1;
    o.Sollzeit = Vorgabe::Sollzeit;
    o.ZeigeGueltigeReaktionen = 0;
    o.ZeigeMittelwertSD = 1;
    o.ZeigeMittelwerte = 0;
    o.ZeigeStandardabweichungen = 0;
    o.ZeigeEinzelzeiten = 0;
    o.SollzeitModus = ModusAdaptiv;
    o.Tastenkontrolle = 0;
    o.ProzentFeedback = 1;
}

// Byte offsets: the counts at 0 and 2, four floats at 4..19, eight int16 at 20..35, then more
// int16 from 40 on. RandHoehe ends at 72..73, for 74 bytes in all.
QByteArray optionenKodieren(const Optionen& o) {
    ByteSchreiber s;
    s.int16(o.AnzahlX);
    s.int16(o.AnzahlY);
    s.float32(o.Startwert);
    s.float32(o.Reserviert1);
    s.float32(o.PauseMax);
    s.float32(o.PauseMin);
    s.int16(o.Toleranz);
    s.int16(o.AnzahlSeiten);
    s.int16(o.ErfolgBeginn);
    s.int16(o.ErfolgEnde);
    s.int16(o.Reserviert2);
    s.int16(o.Laufrichtung);
    s.int16(o.Tastenkontrolle);
    s.int16(o.ProzentFeedback);
    // This is the only 32-bit integer, at bytes 36..39; changing its width would shift every later
    // offset.
    s.int32(o.PauseZwischenZeilen);
    s.int16(o.ZellenBreite);
    s.int16(o.ZellenHoehe);
    s.int16(o.RandBreite);
    s.int16(o.SollzeitModus);
    s.int16(o.Sollzeit);
    s.int16(o.ZeigeMittelwertSD);
    s.int16(o.ZeigeDatumUhrzeit);
    s.int16(o.ZeigeMittelwerte);
    s.int16(o.ZeigeStandardabweichungen);
    s.int16(o.ZeigeGueltigeReaktionen);
    s.int16(o.ZeigeAuslassungen);
    s.int16(o.ZeigeFehlerrueckmeldungen);
    s.int16(o.ZeigeEinzelzeiten);
    s.int16(o.GrafikMin);
    s.int16(o.GrafikMax);
    s.int16(o.GrafikBenutzerdefiniert);
    s.int16(o.RandHoehe);
    return s.bytes();
}

// The reads must follow the write order of optionenKodieren exactly, or every later field lands in
// the wrong member.
void optionenDekodieren(const QByteArray& daten, Optionen& o) {
    ByteLeser l(daten);
    o.AnzahlX = l.int16();
    o.AnzahlY = l.int16();
    o.Startwert = endlichOderNull(l.float32());
    // Reserviert1 is taken as read, without the finite check the three time fields get.
    o.Reserviert1 = l.float32();
    o.PauseMax = endlichOderNull(l.float32());
    o.PauseMin = endlichOderNull(l.float32());
    o.Toleranz = l.int16();
    o.AnzahlSeiten = l.int16();
    o.ErfolgBeginn = l.int16();
    o.ErfolgEnde = l.int16();
    o.Reserviert2 = l.int16();
    o.Laufrichtung = l.int16();
    o.Tastenkontrolle = l.int16();
    o.ProzentFeedback = l.int16();
    o.PauseZwischenZeilen = l.int32();
    o.ZellenBreite = l.int16();
    o.ZellenHoehe = l.int16();
    o.RandBreite = l.int16();
    o.SollzeitModus = l.int16();
    o.Sollzeit = l.int16();
    o.ZeigeMittelwertSD = l.int16();
    o.ZeigeDatumUhrzeit = l.int16();
    o.ZeigeMittelwerte = l.int16();
    o.ZeigeStandardabweichungen = l.int16();
    o.ZeigeGueltigeReaktionen = l.int16();
    o.ZeigeAuslassungen = l.int16();
    o.ZeigeFehlerrueckmeldungen = l.int16();
    o.ZeigeEinzelzeiten = l.int16();
    o.GrafikMin = l.int16();
    o.GrafikMax = l.int16();
    o.GrafikBenutzerdefiniert = l.int16();
    // RandHoehe (bytes 72..73) is written but never read back: it keeps its value in memory and
    // is derived again from the cell size whenever a run starts.
}
