#include "core/Windows1252.h"

#include <array>

namespace {

// Characters of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1. The five bytes
// the code page leaves undefined map to the control character of the same number, as Windows
// itself reads them, so that no byte of a file is lost on a round trip.
constexpr std::array<char16_t, 32> zeichen80bis9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

bool undefiniert(char16_t c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// The byte for a character, or -1 when the code page cannot hold it.
int byteFuer(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    if (undefiniert(c))
        return c;
    for (size_t i = 0; i < zeichen80bis9F.size(); ++i)
        if (zeichen80bis9F[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

}  // namespace

bool inWindows1252Darstellbar(const QString& text) {
    for (QChar c : text)
        if (byteFuer(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray nachWindows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character outside the Basic Multilingual Plane is one character, so one '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        const int b = byteFuer(c.unicode());
        bytes.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return bytes;
}

QString ausWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u <= 0x9F)
            text.append(QChar(zeichen80bis9F[u - 0x80]));
        else
            text.append(QChar(static_cast<char16_t>(u)));
    }
    return text;
}
