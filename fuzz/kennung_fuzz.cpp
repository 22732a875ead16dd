// The identifier check. The input is the identifier in UTF-16 (little-endian pairs of bytes), so
// that lone surrogates and every other unit can occur. An identifier the check accepts has at
// most 60 characters, none of / \ : * ? " < > | and no control character, is not "." or "..",
// survives Windows-1252 and a round trip through list.dat, and gives a file name of its own in
// the data folder. Conversely the check accepts every such identifier made of characters
// Windows-1252 holds.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "Pruefen.h"
#include "core/Kennung.h"
#include "core/Personen.h"
#include "core/Windows1252.h"

namespace {

constexpr qsizetype hoechstlaenge = 60;

// Unicode's control characters (category Cc): exactly these 65.
bool steuerzeichen(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool verboten(char16_t c) {
    return steuerzeichen(c) || QStringLiteral("/\\:*?\"<>|").contains(QChar(c));
}

// The characters Windows-1252 holds: those its 256 bytes read as.
const QString& codepage() {
    static const QString zeichen = [] {
        QByteArray alle;
        for (int b = 0; b < 256; ++b)
            alle.append(static_cast<char>(b));
        return ausWindows1252(alle);
    }();
    return zeichen;
}

bool brauchbarErwartet(const QString& kennung) {
    if (kennung.isEmpty() || kennung.size() > hoechstlaenge || kennung == QStringLiteral(".") ||
        kennung == QStringLiteral(".."))
        return false;
    for (QChar c : kennung)
        if (verboten(c.unicode()) || !codepage().contains(c))
            return false;
    return true;
}

void rundreiseDurchDieListe(const QString& kennung) {
    Personen p;
    p.AnzahlPersonen = 1;
    p.Personenliste[1] = kennung;
    p.Personenkennung = kennung;
    Personen gelesen;
    gelesen.AnzahlPersonen = 1;
    personenlisteDekodieren(personenlisteKodieren(p), gelesen);
    PRUEFEN(gelesen.AnzahlPersonen == 1);
    PRUEFEN(gelesen.Personenkennung == kennung);
    PRUEFEN(gelesen.Personenliste[1] == kennung);
}

// The longer of the person's file names, as the data folder sees it while it is being saved
// (a temporary suffix of 7 characters).
void dateiname(const QString& kennung) {
    const QString name = kennung + QStringLiteral("_Stats.dat");
    const QByteArray bytes = QFile::encodeName(name + QStringLiteral(".a1B2c3"));
    PRUEFEN(bytes.size() <= 255);
    PRUEFEN(!bytes.contains('/') && !bytes.contains('\0'));
    PRUEFEN(QFile::decodeName(QFile::encodeName(name)) == name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    QString kennung(static_cast<qsizetype>(groesse / 2), Qt::Uninitialized);
    for (size_t i = 0; i < groesse / 2; ++i)
        kennung[static_cast<qsizetype>(i)] =
            QChar(static_cast<char16_t>(daten[2 * i] | daten[2 * i + 1] << 8));

    // Accepted exactly when short enough, not "." or "..", and made of characters Windows-1252
    // holds other than control characters and / \ : * ? " < > |.
    const bool brauchbar = kennungBrauchbar(kennung);
    PRUEFEN(brauchbar == brauchbarErwartet(kennung));
    if (!brauchbar)
        return 0;

    PRUEFEN(inWindows1252Darstellbar(kennung));
    const QByteArray bytes = nachWindows1252(kennung);
    PRUEFEN(bytes.size() == kennung.size());
    PRUEFEN(ausWindows1252(bytes) == kennung);

    rundreiseDurchDieListe(kennung);
    dateiname(kennung);
    return 0;
}
