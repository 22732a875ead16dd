// init.dat: the number of persons, 2 bytes little-endian. Whatever the bytes, the number read
// is the one in the first 2 bytes clamped to 0..1000 (0 when the file is shorter), it is written
// and read back unchanged, and a file as the program writes it (exactly 2 bytes, a number within
// the limits) is written back byte for byte.

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Pruefen.h"
#include "core/Personen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const QByteArray datei(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));

    const int16_t anzahl = personenzahlDekodieren(datei);
    PRUEFEN(anzahl >= 0 && anzahl <= Personen::Kapazitaet);

    const QByteArray geschrieben = personenzahlKodieren(anzahl);
    PRUEFEN(geschrieben.size() == 2);
    PRUEFEN(personenzahlDekodieren(geschrieben) == anzahl);

    const int inDatei = groesse < 2 ? 0 : static_cast<int16_t>(daten[0] | daten[1] << 8);
    PRUEFEN(anzahl == std::clamp(inDatei, 0, static_cast<int>(Personen::Kapazitaet)));
    if (groesse == 2 && inDatei == anzahl)
        PRUEFEN(geschrieben == datei);
    return 0;
}
