// Decoding the wave files of the Audio folder into the player's format, and every kind of file
// that must stay silent.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "core/Klangdatei.h"
#include "tests/support/Fallname.h"

namespace {

// Two bytes of a 16-bit little-endian value, as WAV fields store them.
QByteArray le16(int v) {
    QByteArray b(2, 0);
    qToLittleEndian<qint16>(static_cast<qint16>(v), b.data());
    return b;
}

QByteArray le32(quint32 v) {
    QByteArray b(4, 0);
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// Builds a RIFF chunk from a four-character id, a 32-bit size and the content, plus a pad byte
// after odd-sized content that the size does not count. A non-zero angegeben writes a size
// different from the content's.
QByteArray chunk(const char* kennung, const QByteArray& inhalt, quint32 angegeben = 0) {
    QByteArray c = QByteArray(kennung) +
                   le32(angegeben ? angegeben : static_cast<quint32>(inhalt.size())) + inhalt;
    if (inhalt.size() % 2)
        c += '\0';
    return c;
}

// Block alignment is channels * bits / 8 and byte rate is rate * block; for example, 16-bit stereo
// at 22050 Hz gives 4 and 88200.
QByteArray fmt(int art, int kanaele, quint32 rate, int bits) {
    const int block = kanaele * bits / 8;
    return chunk("fmt ", le16(art) + le16(kanaele) + le32(rate) + le32(rate * block) + le16(block) +
                             le16(bits));
}

// The RIFF size counts the WAVE tag plus all chunks.
QByteArray riff(const QByteArray& chunks) {
    return "RIFF" + le32(static_cast<quint32>(4 + chunks.size())) + "WAVE" + chunks;
}

QByteArray proben16(std::initializer_list<int> werte) {
    QByteArray b;
    for (int w : werte)
        b += le16(w);
    return b;
}

struct Fall {
    const char* name;
    QByteArray datei;
    std::vector<int16_t> erwartet;
};

class FormateUndKaputteDateien : public ::testing::TestWithParam<Fall> {};

TEST_P(FormateUndKaputteDateien, Klangdaten) {
    EXPECT_EQ(klangdatenLesen(GetParam().datei), GetParam().erwartet);
}

// Includes both int16 extremes.
const QByteArray mono = proben16({0, 1000, -2000, 32767, -32768});

// Only 8- or 16-bit PCM at 22050 Hz is accepted, also inside an extensible header. 8-bit bytes are
// shifted by 128 and scaled by 256, so 0xFF gives 127 * 256, and stereo pairs are averaged, (1000
// + 3000) / 2 = 2000. A data size beyond the file reads what is there, and every other case gives
// no samples.
INSTANTIATE_TEST_SUITE_P(
    , FormateUndKaputteDateien,
    ::testing::ValuesIn(std::vector<Fall>{
        {"16 bit mono",
         riff(fmt(1, 1, 22050, 16) + chunk("data", mono)),
         {0, 1000, -2000, 32767, -32768}},
        {"8 bit: unsigned, 128 is silence",
         riff(fmt(1, 1, 22050, 8) + chunk("data", QByteArray("\x80\xff\x00", 3))),
         {0, 127 * 256, -128 * 256}},
        {"stereo mixed into one channel",
         riff(fmt(1, 2, 22050, 16) + chunk("data", proben16({1000, 3000, -100, 100}))),
         {2000, 0}},
        {"extensible with PCM inside",
         riff(chunk("fmt ", le16(0xFFFE) + le16(1) + le32(22050) + le32(44100) + le16(2) +
                                le16(16) + le16(22) + le16(16) + le32(4) + le16(1) +
                                QByteArray(14, 'x')) +
              chunk("data", proben16({7, 8}))),
         {7, 8}},
        {"an odd chunk before the data is padded",
         riff(fmt(1, 1, 22050, 16) + chunk("LIST", "abc") + chunk("data", proben16({5}))),
         {5}},
        {"data chunk claiming more than the file holds",
         riff(fmt(1, 1, 22050, 16) + chunk("data", proben16({1, 2, 3}), 1000)),
         {1, 2, 3}},
        {"another sample rate", riff(fmt(1, 1, 44100, 16) + chunk("data", mono)), {}},
        {"floating point samples", riff(fmt(3, 1, 22050, 32) + chunk("data", mono)), {}},
        {"24 bit", riff(fmt(1, 1, 22050, 24) + chunk("data", QByteArray(6, 1))), {}},
        {"no format chunk before the data", riff(chunk("data", mono)), {}},
        {"no data chunk", riff(fmt(1, 1, 22050, 16)), {}},
        {"empty data chunk", riff(fmt(1, 1, 22050, 16) + chunk("data", {})), {}},
        {"empty file", {}, {}},
        {"not a wave file", "GIF89a and more bytes than a header", {}},
        {"RIFF of another kind", "RIFF" + le32(4) + "AVI ", {}},
        {"header cut short", riff(fmt(1, 1, 22050, 16)).left(20), {}},
    }),
    NachName());

// Reads from disk through a non-ASCII path; a missing file and a folder both give no samples.
TEST(Klangdatei, AusDemDateisystem) {
    QTemporaryDir ordner;
    const QString vorhanden = ordner.filePath(QStringLiteral("Spät.wav"));
    QFile datei(vorhanden);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write(riff(fmt(1, 1, 22050, 16) + chunk("data", proben16({3, -3}))));
    datei.close();
    EXPECT_EQ(klangdateiLesen(vorhanden), (std::vector<int16_t>{3, -3}));
    EXPECT_TRUE(klangdateiLesen(ordner.filePath(QStringLiteral("fehlt.wav"))).empty());
    EXPECT_TRUE(klangdateiLesen(ordner.path()).empty());  // a folder
}

struct InstallierterKlang {
    const char* name;
};

class DieInstalliertenKlaenge : public ::testing::TestWithParam<InstallierterKlang> {};

// Each installed sound must decode and hold more samples than klangformat::Rate / 10, a tenth of a
// second.
TEST_P(DieInstalliertenKlaenge, SindLesbarUndLaengerAlsEineZehntelsekunde) {
    const QString pfad =
        QStringLiteral(GLITZER_ASSETS_DIR "/Audio/") + QString::fromUtf8(GetParam().name);
    EXPECT_GT(klangdateiLesen(pfad).size(), static_cast<size_t>(klangformat::Rate / 10));
}

INSTANTIATE_TEST_SUITE_P(, DieInstalliertenKlaenge,
                         ::testing::Values(InstallierterKlang{"fanfare.wav"},
                                           InstallierterKlang{"Treffer.wav"},
                                           InstallierterKlang{"Spät.wav"},
                                           InstallierterKlang{"Applaus.wav"},
                                           InstallierterKlang{"Ciao.wav"}),
                         NachName());

}  // namespace
