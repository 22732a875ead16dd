// Writes the seed files of the fuzz targets with the program's own writers:
//   saaten_schreiben <folder>   (tests/fuzz-seeds; one subfolder per target)
// Run by hand when a seed is to be added; scripts/fuzz.sh only copies the committed files.

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/Ergebnisse.h"
#include "core/Optionen.h"
#include "core/Personen.h"

namespace {

// Creates the folder ordner/ziel before opening the file in it, since the open would fail without
// the folder; the checks short-circuit, so a failed mkpath skips the open. A short write counts as
// a failure. Any failure prints the path to stderr and returns false.
bool schreiben(const QString& ordner, const QString& ziel, const QString& name,
               const QByteArray& bytes) {
    const QString pfad = ordner + "/" + ziel;
    QFile datei(pfad + "/" + name);
    if (!QDir().mkpath(pfad) || !datei.open(QIODevice::WriteOnly) ||
        datei.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "kann %s nicht schreiben\n", qPrintable(datei.fileName()));
        return false;
    }
    return true;
}

void laufAnhaengen(Ergebnisse& e, QDate datum, QTime uhrzeit, int16_t sollzeit,
                   const std::vector<int16_t>& zeiten, int16_t auslassungen) {
    // The count is raised first and its new value used as the index, so runs sit at 1, 2, 3… in
    // the order they are added.
    const int k = ++e.AnzahlMessungen;
    e.Datum[k] = datumAlsTage(datum);
    e.Uhrzeit[k] = uhrzeitAlsTagesbruchteil(uhrzeit);
    double summe = 0;
    for (int16_t z : zeiten)
        summe += z;
    // An empty series gives 0 for the mean, median, standard deviation and error feedback instead
    // of dividing by zero.
    const double mittel = zeiten.empty() ? 0 : summe / static_cast<double>(zeiten.size());
    // The median is the element at the middle position as stored, without sorting: 26 times give
    // index 13.
    e.Median[k] = zeiten.empty() ? 0 : zeiten[zeiten.size() / 2];
    e.NaechsteSollzeit[k] = sollzeit;
    e.Mittelwert[k] = mittel;
    e.Standardabweichung[k] = zeiten.empty() ? 0 : 23.75;
    e.AnzahlGueltigerReaktionen[k] = static_cast<int16_t>(zeiten.size());
    e.Auslassungen[k] = auslassungen;
    e.Fehlerrueckmeldungen[k] = zeiten.empty() ? 0 : 2;
    // Reaction times are stored from index 1, so time i of the series goes to slot i + 1.
    for (size_t i = 0; i < zeiten.size(); ++i)
        e.Reaktionszeiten(k, static_cast<int>(i + 1)) = zeiten[i];
}

// Values run von + (i·37) mod 180, so they stay within von..von+179. For example, von 260 gives
// 260, 297, 334, 371, 408, then 265 at i = 5, since 185 mod 180 is 5.
std::vector<int16_t> zeitreihe(int anzahl, int16_t von) {
    std::vector<int16_t> zeiten;
    for (int i = 0; i < anzahl; ++i)
        zeiten.push_back(static_cast<int16_t>(von + (i * 37) % 180));
    return zeiten;
}

// Encodes UTF-16 little-endian with no byte order mark, two bytes per QChar with the low byte
// first: 'A' (0x0041) becomes 41 00.
QByteArray utf16(const QString& text) {
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

}  // namespace

// Returns 2 for a wrong argument count, 1 if any file failed and 0 otherwise. The &= keeps writing
// the remaining seeds after a failure.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: %s <Ordner>\n", argv[0]);
        return 2;
    }
    const QString ordner = QString::fromLocal8Bit(argv[1]);
    bool gut = true;

    Ergebnisse e;
    // Written before any run is added, so this seed holds a count of 0.
    gut &= schreiben(ordner, "ergebnisse", "keine_Laeufe_Stats.dat", ergebnisseKodieren(e));
    laufAnhaengen(e, {2024, 3, 4}, {9, 15, 30}, 340, zeitreihe(26, 260), 2);
    laufAnhaengen(e, {2024, 3, 6}, {10, 2, 11}, 330, zeitreihe(28, 250), 0);
    laufAnhaengen(e, {2024, 3, 11}, {14, 45, 0}, 325, zeitreihe(27, 240), 1);
    gut &= schreiben(ordner, "ergebnisse", "drei_Laeufe_Stats.dat", ergebnisseKodieren(e));
    // Clearing between seeds keeps each file to its own runs only.
    e.leeren();
    // A run without valid times, where every derived value is 0 and only the 28 omissions remain.
    laufAnhaengen(e, {2024, 5, 2}, {8, 0, 5}, 350, {}, 28);
    gut &= schreiben(ordner, "ergebnisse", "nur_Auslassungen_Stats.dat", ergebnisseKodieren(e));
    // A run with as many valid times as a run can keep, and one after it.
    e.leeren();
    laufAnhaengen(e, {2024, 6, 3}, {11, 20, 0}, 310, zeitreihe(Ergebnisse::MaxReaktionen, 230), 4);
    laufAnhaengen(e, {2024, 6, 4}, {11, 25, 40}, 305, zeitreihe(30, 230), 1);
    gut &= schreiben(ordner, "ergebnisse", "volle_Zeitreihe_Stats.dat", ergebnisseKodieren(e));
    // Large files: as many runs as the store keeps, and forty runs of a thousand times (80 KB);
    // and a count beyond the capacity with a record more than the store takes.
    e.leeren();
    for (int k = 0; k < Ergebnisse::Kapazitaet; ++k)
        laufAnhaengen(e, QDate(2020, 1, 1).addDays(k), {10, 0, 0}, 320, zeitreihe(10, 240), 1);
    gut &= schreiben(ordner, "ergebnisse", "tausend_Laeufe_Stats.dat", ergebnisseKodieren(e));
    e.leeren();
    for (int k = 0; k < 40; ++k)
        laufAnhaengen(e, QDate(2023, 1, 2).addDays(k), {9, 0, 0}, 300,
                      zeitreihe(Ergebnisse::MaxReaktionen, 220), 0);
    gut &= schreiben(ordner, "ergebnisse", "lange_Laeufe_Stats.dat", ergebnisseKodieren(e));
    e.leeren();
    QByteArray uebervoll = ergebnisseKodieren(e);
    // Overwrites the first two bytes, taken here as the count, with Kapazitaet + 1 little-endian.
    // The loop below runs from 0 to Kapazitaet inclusive, so the file holds as many 48-byte
    // records as that count says.
    uebervoll[0] = static_cast<char>((Ergebnisse::Kapazitaet + 1) & 0xFF);
    uebervoll[1] = static_cast<char>((Ergebnisse::Kapazitaet + 1) >> 8);
    for (int k = 0; k <= Ergebnisse::Kapazitaet; ++k) {
        QByteArray satz(48, '\0');
        satz[0] = 7;
        satz[10] = 7;
        uebervoll += satz;
    }
    gut &= schreiben(ordner, "ergebnisse", "ueber_der_Kapazitaet_Stats.dat", uebervoll);

    // A screen of 1920 x 1080 pixels at 15 twips each.
    Optionen o;
    OptionenZuruecksetzen(o, Standardwerte::fuerBildschirm(28800, 16200));
    gut &= schreiben(ordner, "optionen", "Standard_Opt.dat", optionenKodieren(o));
    o.AnzahlX = 5;
    o.AnzahlY = 3;
    // Called after the grid is set to 5 by 3, with the same screen size as the defaults above.
    ZellengroesseBerechnen(o, 28800, 16200);
    o.SollzeitModus = ModusFix;
    o.Sollzeit = 420;
    o.AnzahlSeiten = 3;
    o.Tastenkontrolle = 1;
    o.ZeigeEinzelzeiten = 1;
    o.GrafikBenutzerdefiniert = 1;
    o.GrafikMin = 200;
    o.GrafikMax = 600;
    gut &= schreiben(ordner, "optionen", "Fix_5x3_Opt.dat", optionenKodieren(o));

    // One init.dat seed with 4 persons and one with 0.
    gut &= schreiben(ordner, "personenzahl", "init.dat", personenzahlKodieren(4));
    gut &= schreiben(ordner, "personenzahl", "init_leer.dat", personenzahlKodieren(0));

    // init.dat followed by list.dat.
    Personen p;
    const QStringList namen = {QString::fromUtf8("Müller, Jürgen"), "Anna",
                               QString::fromUtf8("Zoë Öztürk"), QString::fromUtf8("Weiß €")};
    // The pre-increment fills slots 1 to 4 and leaves AnzahlPersonen at 4; slot 0 stays unused.
    for (const QString& name : namen)
        p.Personenliste[static_cast<size_t>(++p.AnzahlPersonen)] = name;
    p.Personenkennung = namen[2];
    // The two bytes of init.dat come first because the personenliste target takes the first 2
    // bytes of its input as init.dat and the rest as list.dat.
    gut &= schreiben(ordner, "personenliste", "vier_Personen.dat",
                     personenzahlKodieren(p.AnzahlPersonen) + personenlisteKodieren(p));
    Personen leer;
    // A default Personen writes the list with no persons, behind a count of 0.
    gut &= schreiben(ordner, "personenliste", "ohne_Personen.dat",
                     personenzahlKodieren(0) + personenlisteKodieren(leer));

    const QStringList kennungen = {"Anna", QString::fromUtf8("Müller, Jürgen"),
                                   QString::fromUtf8("€uro – Zoë"), "P-01 (2024)"};
    // Files are numbered from 1: kennung1.utf16 to kennung4.utf16.
    for (int i = 0; i < kennungen.size(); ++i)
        gut &= schreiben(ordner, "kennung", QString("kennung%1.utf16").arg(i + 1),
                         utf16(kennungen[i]));
    return gut ? 0 : 1;
}
