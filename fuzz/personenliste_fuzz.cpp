// list.dat, read with the number of persons from init.dat as the program does. The input is
// init.dat (its first 2 bytes) followed by list.dat (the rest). Whatever the bytes, the number
// of persons ends within 0..1000 and no higher than init.dat says or the file holds; writing the
// list and reading it back with that number gives the same current person and the same list; a
// list.dat as the program writes it is written back byte for byte.

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Pruefen.h"
#include "core/Personen.h"

namespace {

// Items of a list.dat: its non-empty lines (a line end is LF, or CR LF).
int eintraege(const QByteArray& liste) {
    int anzahl = 0;
    for (QByteArray zeile : liste.split('\n')) {
        if (zeile.endsWith('\r'))
            zeile.chop(1);
        anzahl += zeile.isEmpty() ? 0 : 1;
    }
    return anzahl;
}

// As the program writes it: the current person and then `anzahl` identifiers, each line a
// double quote, text without double quotes or LF, a double quote and CR LF; nothing after.
bool wieGeschrieben(const QByteArray& liste, int anzahl) {
    int zeilen = 0;
    qsizetype anfang = 0;
    while (anfang < liste.size()) {
        const qsizetype ende = liste.indexOf('\n', anfang);
        if (ende < 0)
            return false;
        const QByteArray zeile = liste.mid(anfang, ende + 1 - anfang);
        if (zeile.size() < 4 || !zeile.startsWith('"') || !zeile.endsWith("\"\r\n") ||
            zeile.count('"') != 2)
            return false;
        ++zeilen;
        anfang = ende + 1;
    }
    return zeilen == anzahl + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const QByteArray eingabe(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));
    const QByteArray init = eingabe.left(2);
    const QByteArray liste = eingabe.mid(init.size());

    Personen gelesen;
    gelesen.AnzahlPersonen = personenzahlDekodieren(init);
    gelesen.Personenkennung = QStringLiteral("vorher");
    const int inInit = gelesen.AnzahlPersonen;
    personenlisteDekodieren(liste, gelesen);

    const int vorhanden = std::max(eintraege(liste) - 1, 0);
    PRUEFEN(gelesen.AnzahlPersonen >= 0 && gelesen.AnzahlPersonen <= Personen::Kapazitaet);
    PRUEFEN(gelesen.AnzahlPersonen == std::min(inInit, vorhanden));
    if (eintraege(liste) == 0)
        PRUEFEN(gelesen.Personenkennung.isEmpty());

    const QByteArray geschrieben = personenlisteKodieren(gelesen);
    PRUEFEN(wieGeschrieben(geschrieben, gelesen.AnzahlPersonen));
    if (wieGeschrieben(liste, inInit) && personenzahlKodieren(static_cast<int16_t>(inInit)) == init)
        PRUEFEN(geschrieben == liste);

    Personen wiedergelesen;
    wiedergelesen.AnzahlPersonen =
        personenzahlDekodieren(personenzahlKodieren(gelesen.AnzahlPersonen));
    wiedergelesen.Personenkennung = QStringLiteral("vorher");
    personenlisteDekodieren(geschrieben, wiedergelesen);
    PRUEFEN(wiedergelesen.AnzahlPersonen == gelesen.AnzahlPersonen);
    PRUEFEN(wiedergelesen.Personenkennung == gelesen.Personenkennung);
    for (int i = 1; i <= gelesen.AnzahlPersonen; ++i)
        PRUEFEN(wiedergelesen.Personenliste[static_cast<size_t>(i)] ==
                gelesen.Personenliste[static_cast<size_t>(i)]);
    return 0;
}
