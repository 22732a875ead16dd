#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// The person list: identifiers at positions 1..AnzahlPersonen in order of creation.
struct Personen {
    static constexpr int Kapazitaet = 1000;

    int16_t AnzahlPersonen = 0;
    std::array<QString, Kapazitaet + 1> Personenliste;
    QString Personenkennung;  // the current person; empty for none

    // Position of an identifier in the list (exact, case-sensitive), 0 when absent.
    int position(const QString& kennung) const;
};

// init.dat: AnzahlPersonen as 2 bytes little-endian.
QByteArray personenzahlKodieren(int16_t anzahl);
int16_t personenzahlDekodieren(
    const QByteArray& daten);  // missing bytes read as 0, clamped 0..1000

// list.dat: quoted lines with CR LF in Windows-1252, the current person first.
QByteArray personenlisteKodieren(const Personen& p);

// Reads the current person and up to AnzahlPersonen identifiers. When the file holds fewer
// items, AnzahlPersonen becomes the number of items present.
void personenlisteDekodieren(const QByteArray& daten, Personen& p);
