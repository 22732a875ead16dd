// Settings file: reading takes the first 31 fields (bytes 0..71; in a short file a field that is
// not there whole reads as 0) and leaves RandHoehe as it was in memory; writing gives 74 bytes.
// Whatever the bytes, the record read is written back to the same 72 bytes, except a time that was
// NaN or infinite (Startwert, PauseMax, PauseMin), which reads and writes as 0.

#include <QByteArray>
#include <QtEndian>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Pruefen.h"
#include "core/Optionen.h"

namespace {

constexpr int gelesenBytes = 72;  // 31 fields
constexpr int16_t randHoeheImSpeicher = 4321;
constexpr int16_t andereRandHoehe = -77;

// Floats compare by their bits: Reserviert1 is kept as it stands, NaN included.
bool gleich(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

void gleicherSatz(const Optionen& a, const Optionen& b) {
    PRUEFEN(a.AnzahlX == b.AnzahlX);
    PRUEFEN(a.AnzahlY == b.AnzahlY);
    PRUEFEN(gleich(a.Startwert, b.Startwert));
    PRUEFEN(gleich(a.Reserviert1, b.Reserviert1));
    PRUEFEN(gleich(a.PauseMax, b.PauseMax));
    PRUEFEN(gleich(a.PauseMin, b.PauseMin));
    PRUEFEN(a.Toleranz == b.Toleranz);
    PRUEFEN(a.AnzahlSeiten == b.AnzahlSeiten);
    PRUEFEN(a.ErfolgBeginn == b.ErfolgBeginn);
    PRUEFEN(a.ErfolgEnde == b.ErfolgEnde);
    PRUEFEN(a.Reserviert2 == b.Reserviert2);
    PRUEFEN(a.Laufrichtung == b.Laufrichtung);
    PRUEFEN(a.Tastenkontrolle == b.Tastenkontrolle);
    PRUEFEN(a.ProzentFeedback == b.ProzentFeedback);
    PRUEFEN(a.PauseZwischenZeilen == b.PauseZwischenZeilen);
    PRUEFEN(a.ZellenBreite == b.ZellenBreite);
    PRUEFEN(a.ZellenHoehe == b.ZellenHoehe);
    PRUEFEN(a.RandBreite == b.RandBreite);
    PRUEFEN(a.SollzeitModus == b.SollzeitModus);
    PRUEFEN(a.Sollzeit == b.Sollzeit);
    PRUEFEN(a.ZeigeMittelwertSD == b.ZeigeMittelwertSD);
    PRUEFEN(a.ZeigeDatumUhrzeit == b.ZeigeDatumUhrzeit);
    PRUEFEN(a.ZeigeMittelwerte == b.ZeigeMittelwerte);
    PRUEFEN(a.ZeigeStandardabweichungen == b.ZeigeStandardabweichungen);
    PRUEFEN(a.ZeigeGueltigeReaktionen == b.ZeigeGueltigeReaktionen);
    PRUEFEN(a.ZeigeAuslassungen == b.ZeigeAuslassungen);
    PRUEFEN(a.ZeigeFehlerrueckmeldungen == b.ZeigeFehlerrueckmeldungen);
    PRUEFEN(a.ZeigeEinzelzeiten == b.ZeigeEinzelzeiten);
    PRUEFEN(a.GrafikMin == b.GrafikMin);
    PRUEFEN(a.GrafikMax == b.GrafikMax);
    PRUEFEN(a.GrafikBenutzerdefiniert == b.GrafikBenutzerdefiniert);
    PRUEFEN(a.RandHoehe == b.RandHoehe);
}

// The bytes a reader and a writer must make of the file, worked out on the bytes alone: the
// fields in their order, a field that lies (partly) beyond the end as 0.
QByteArray erwarteteDatei(const QByteArray& datei) {
    constexpr int feldgroessen[] = {2, 2, 4, 4, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2, 4, 2,
                                    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    QByteArray b;
    for (const int groesse : feldgroessen)
        b.append(b.size() + groesse <= datei.size() ? datei.mid(b.size(), groesse)
                                                    : QByteArray(groesse, '\0'));
    PRUEFEN(b.size() == gelesenBytes);
    for (const int zeit : {4, 12, 16}) {  // Startwert, PauseMax, PauseMin
        const float wert = std::bit_cast<float>(qFromLittleEndian<uint32_t>(b.constData() + zeit));
        if (!std::isfinite(wert))
            b.replace(zeit, 4, QByteArray(4, '\0'));
    }
    b.append(QByteArray(2, '\0'));
    qToLittleEndian(randHoeheImSpeicher, b.data() + gelesenBytes);
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const QByteArray datei(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));

    Optionen gelesen;
    gelesen.RandHoehe = randHoeheImSpeicher;
    optionenDekodieren(datei, gelesen);
    PRUEFEN(gelesen.RandHoehe == randHoeheImSpeicher);
    PRUEFEN(std::isfinite(gelesen.Startwert) && std::isfinite(gelesen.PauseMax) &&
            std::isfinite(gelesen.PauseMin));

    const QByteArray geschrieben = optionenKodieren(gelesen);
    PRUEFEN(geschrieben.size() == OptionenDateiGroesse);
    PRUEFEN(geschrieben == erwarteteDatei(datei));

    Optionen wiedergelesen;
    wiedergelesen.RandHoehe = andereRandHoehe;
    optionenDekodieren(geschrieben, wiedergelesen);
    PRUEFEN(wiedergelesen.RandHoehe == andereRandHoehe);
    wiedergelesen.RandHoehe = gelesen.RandHoehe;
    gleicherSatz(gelesen, wiedergelesen);
    return 0;
}
