#pragma once

#include <QByteArray>
#include <cstdint>

// The settings record of the current person, in the order of the settings file.
struct Optionen {
    int16_t AnzahlX = 0;
    int16_t AnzahlY = 0;
    float Startwert = 0;
    float Reserviert1 = 0;
    float PauseMax = 0;
    float PauseMin = 0;
    int16_t Toleranz = 0;
    int16_t AnzahlSeiten = 0;
    int16_t ErfolgBeginn = 0;
    int16_t ErfolgEnde = 0;
    int16_t Reserviert2 = 0;
    int16_t Laufrichtung = 0;
    int16_t Tastenkontrolle = 0;
    int16_t ProzentFeedback = 0;
    int32_t PauseZwischenZeilen = 0;
    int16_t ZellenBreite = 0;
    int16_t ZellenHoehe = 0;
    int16_t RandBreite = 0;
    int16_t SollzeitModus = 0;
    int16_t Sollzeit = 0;
    int16_t ZeigeMittelwertSD = 0;
    int16_t ZeigeDatumUhrzeit = 0;
    int16_t ZeigeMittelwerte = 0;
    int16_t ZeigeStandardabweichungen = 0;
    int16_t ZeigeGueltigeReaktionen = 0;
    int16_t ZeigeAuslassungen = 0;
    int16_t ZeigeFehlerrueckmeldungen = 0;
    int16_t ZeigeEinzelzeiten = 0;
    int16_t GrafikMin = 0;
    int16_t GrafikMax = 0;
    int16_t GrafikBenutzerdefiniert = 0;
    int16_t RandHoehe = 0;

    bool operator==(const Optionen&) const = default;
};

enum SollzeitModi : int16_t { ModusFix = 0, ModusAdaptiv = 1, ModusAdaptivPlus = 2 };

// The settings a person starts with, and that a number box of the settings screen gets back
// when a check of its value fails. Cell and margin sizes depend on the screen (Standardwerte).
namespace Vorgabe {
constexpr int16_t AnzahlX = 7;
constexpr int16_t AnzahlY = 4;
constexpr int16_t AnzahlSeiten = 1;
constexpr float PauseMax = 3000.0f;
constexpr float PauseMin = 1500.0f;
constexpr int32_t PauseZwischenZeilen = 2000;
constexpr int16_t Sollzeit = 350;  // also the start value Startwert
constexpr int16_t Toleranz = 110;
constexpr int16_t ErfolgBeginn = 50;
constexpr int16_t ErfolgEnde = 95;
}  // namespace Vorgabe

// Screen-dependent defaults, fixed by the start-up step.
struct Standardwerte {
    int16_t StandardZellenBreite = 0;
    int16_t StandardZellenHoehe = 0;
    int16_t StandardRandBreite = 0;
    int16_t StandardRandHoehe = 0;

    // W and H are the whole screen in twips.
    static Standardwerte fuerBildschirm(double W, double H);
};

// Square grid cell from the counts and the screen size (twips); margins untouched.
void ZellengroesseBerechnen(Optionen& o, double W, double H);

// The record part of the reset to defaults: every field with a default takes it, the display
// switches for omissions and error feedbacks, the chart range and the reserved fields keep their
// values. Mode becomes adaptiv, Tastenkontrolle 0, ProzentFeedback 1.
void OptionenZuruecksetzen(Optionen& o, const Standardwerte& s);

constexpr int OptionenDateiGroesse = 74;

// The 74 bytes of the settings file.
QByteArray optionenKodieren(const Optionen& o);

// Reads the first 31 fields (bytes 0..71); missing bytes read as 0. RandHoehe keeps its value.
void optionenDekodieren(const QByteArray& daten, Optionen& o);
