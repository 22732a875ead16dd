#pragma once

#include <array>
#include <cstdint>

// The run in progress, shared by the training screen, its run procedure and the save screen.
struct Laufzustand {
    static constexpr int MaxZeiten = 1000;

    double AktuelleSollzeit = 0;
    double ErfolgZuwachs = 0;
    std::array<int16_t, MaxZeiten + 1> Einzelzeiten{};
    int16_t AnzahlGueltig = 0;
    double AktuellerMedian = 0;
    double SollzeitVorschlag = 0;  // survives from run to run within a program run
    int16_t AnzahlFehlerrueckmeldungen = 0;
    int16_t GeschaffteZeilen = 0;
    int16_t Seitenzaehler = 0;
    int16_t AktuelleZelle = 0;
    int16_t LaufBeendet = 0;
};
