/*
 * Decodes RIFF/WAVE bytes into mono 16-bit samples. klangdateiLesen reads a file of bounded size
 * and passes its bytes to klangdatenLesen. That function walks the chunks in file order and keeps
 * the format of the latest fmt chunk. It converts the first data chunk sample by sample through
 * probe, mixing two channels by averaging. A data chunk that comes before a usable fmt chunk, or
 * whose format is not accepted, ends decoding with an empty result; later chunks are not searched.
 */
#include "core/Klangdatei.h"

#include <QFile>

namespace {
// The top byte is cast before the shift so that a byte of 128 or more does not overflow a signed
// int.
uint32_t le32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

uint16_t le16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

struct Format {
    uint16_t art = 0;
    uint16_t kanaele = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

// Layout of the fmt chunk: format tag at offset 0, channels at 2, sample rate at 4, bits per
// sample at 14. With fewer than 16 bytes present, false leaves formatGelesen unset, so a following
// data chunk is refused.
bool formatLesen(const char* p, qsizetype laenge, Format& f) {
    if (laenge < 16)
        return false;
    f.art = le16(p);
    f.kanaele = le16(p + 2);
    f.rate = le32(p + 4);
    f.bits = le16(p + 14);
    // WAVE_FORMAT_EXTENSIBLE names its real format in the first two bytes of the sub-format.
    if (f.art == 0xFFFE && laenge >= 26)
        f.art = le16(p + 24);
    return true;
}

int16_t probe(const char* p, int bits) {
    if (bits == 8)  // unsigned, silence at 128
        return static_cast<int16_t>((static_cast<unsigned char>(*p) - 128) * 256);
    return static_cast<int16_t>(le16(p));
}
}  // namespace

std::vector<int16_t> klangdatenLesen(const QByteArray& bytes) {
    const char* d = bytes.constData();
    const qsizetype n = bytes.size();
    if (n < 12 || bytes.first(4) != "RIFF" || bytes.sliced(8, 4) != "WAVE")
        return {};
    Format f;
    bool formatGelesen = false;
    qsizetype pos = 12;
    while (pos + 8 <= n) {
        const QByteArray kennung = bytes.sliced(pos, 4);
        const qsizetype laenge = le32(d + pos + 4);
        const qsizetype inhalt = pos + 8;
        // A chunk that claims more than the file holds is cut to what is there: a length of 1000
        // with 600 bytes left gives 600.
        const qsizetype vorhanden = std::min(laenge, n - inhalt);
        if (kennung == "fmt ") {
            formatGelesen = formatLesen(d + inhalt, vorhanden, f);
        } else if (kennung == "data") {
            // Tag 1 is plain PCM. Only the first data chunk is judged, and any mismatch gives an
            // empty result rather than a search for another chunk.
            if (!formatGelesen || f.art != 1 || (f.bits != 8 && f.bits != 16) ||
                (f.kanaele != 1 && f.kanaele != 2) || f.rate != klangformat::Rate)
                return {};
            const int bytesProProbe = f.bits / 8;
            const qsizetype rahmen = bytesProProbe * f.kanaele;
            std::vector<int16_t> proben;
            proben.reserve(static_cast<size_t>(vorhanden / rahmen));
            // A trailing partial frame is dropped: for stereo 16-bit (4-byte frames) and 10 bytes,
            // two frames are read and 2 bytes are ignored.
            for (qsizetype i = 0; i + rahmen <= vorhanden; i += rahmen) {
                const char* p = d + inhalt + i;
                int summe = probe(p, f.bits);
                if (f.kanaele == 2)
                    summe = (summe + probe(p + bytesProProbe, f.bits)) / 2;
                proben.push_back(static_cast<int16_t>(summe));
            }
            return proben;
        }
        // Chunks are padded to an even length.
        pos = inhalt + laenge + (laenge & 1);
    }
    return {};
}

std::vector<int16_t> klangdateiLesen(const QString& pfad) {
    QFile datei(pfad);
    // The installed sounds are a few hundred kilobytes; anything far larger is no sound of ours.
    constexpr qint64 hoechstens = 64 * 1024 * 1024;
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (!datei.open(QIODevice::ReadOnly) || datei.size() > hoechstens)
        return {};
    return klangdatenLesen(datei.readAll());
}
