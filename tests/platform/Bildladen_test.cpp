#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "tests/support/Fallname.h"
#include "werkzeug/Bildladen.h"

namespace {

QString datenordner() {
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/data");
}

void anhaengen16(QByteArray& b, int wert) {
    b.append(static_cast<char>(wert & 0xFF));
    b.append(static_cast<char>((wert >> 8) & 0xFF));
}

// A GIF that Qt can read but not write: 128 palette entries give 8-bit LZW codes, and a clear
// code every 100 pixels keeps them at 8 bits, so each byte of the data is one pixel.
QByteArray gifErzeugen(int breite, int hoehe) {
    QByteArray g("GIF89a");
    anhaengen16(g, breite);
    anhaengen16(g, hoehe);
    g.append('\xF6');  // global colour table of 128 entries
    g.append('\0');
    g.append('\0');
    QByteArray palette(128 * 3, '\0');
    palette[3] = '\xFF';  // entry 1: red
    g.append(palette);
    g.append('\x2C');
    anhaengen16(g, 0);
    anhaengen16(g, 0);
    anhaengen16(g, breite);
    anhaengen16(g, hoehe);
    g.append('\0');
    g.append('\x07');  // LZW minimum code size

    QByteArray codes;
    for (int i = 0; i < breite * hoehe; ++i) {
        if (i % 100 == 0)
            codes.append('\x80');  // clear
        codes.append((i / breite) < hoehe / 2 ? '\x01' : '\x00');
    }
    codes.append('\x81');  // end of information
    for (qsizetype pos = 0; pos < codes.size(); pos += 255) {
        const QByteArray block = codes.mid(pos, 255);
        g.append(static_cast<char>(block.size()));
        g.append(block);
    }
    g.append('\0');
    g.append('\x3B');
    return g;
}

void schreiben(const QString& pfad, const QByteArray& bytes) {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

namespace {

class RasterbilderHabenIhreNatuerlicheGroesse : public ::testing::TestWithParam<const char*> {};

TEST_P(RasterbilderHabenIhreNatuerlicheGroesse, Bildladen) {
    QTemporaryDir ordner;
    QImage vorlage(300, 200, QImage::Format_RGB32);
    vorlage.fill(Qt::red);
    ASSERT_TRUE(vorlage.save(ordner.filePath("breit.bmp"), "BMP"));
    ASSERT_TRUE(vorlage.save(ordner.filePath("breit.jpg"), "JPEG"));
    schreiben(ordner.filePath("breit.gif"), gifErzeugen(300, 200));

    const QImage bild = bildLaden(ordner.filePath(QString::fromLatin1(GetParam())));
    ASSERT_FALSE(bild.isNull());
    EXPECT_EQ(bild.size(), QSize(300, 200));
    EXPECT_FLOAT_EQ(static_cast<float>(bild.width()) / static_cast<float>(bild.height()), 1.5f);
}

INSTANTIATE_TEST_SUITE_P(, RasterbilderHabenIhreNatuerlicheGroesse,
                         ::testing::Values("breit.bmp", "breit.gif", "breit.jpg"),
                         [](const ::testing::TestParamInfo<const char*>& fall) {
                             return fallname(fall.param);
                         });

}  // namespace

TEST(Bildladen, DerInhaltZaehltNichtDieEndung) {
    // A JPEG saved under .bmp still loads: users rename files.
    QTemporaryDir ordner;
    QImage vorlage(40, 20, QImage::Format_RGB32);
    vorlage.fill(Qt::blue);
    ASSERT_TRUE(vorlage.save(ordner.filePath("eigentlich.bmp"), "JPEG"));
    EXPECT_EQ(bildLaden(ordner.filePath("eigentlich.bmp")).size(), QSize(40, 20));
}

TEST(Bildladen, MetadateiWirdDeckendGezeichnet) {
    // tiny.wmf: a placeable metafile of 1000 x 600 units at 576 units per inch, a yellow
    // rectangle with a thick blue border from (50, 50) to (950, 550) and an ellipse inside.
    const QImage bild = bildLaden(datenordner() + "/tiny.wmf");
    ASSERT_FALSE(bild.isNull());
    EXPECT_NEAR(bild.width(), 1000.0 / 576.0 * 96.0, 2.0);
    EXPECT_NEAR(bild.height(), 600.0 / 576.0 * 96.0, 2.0);

    // Inside the rectangle, left of the ellipse: the brush colour, fully opaque.
    const QColor innen = bild.pixelColor(bild.width() * 15 / 100, bild.height() / 2);
    EXPECT_EQ(innen.alpha(), 255);
    EXPECT_GT(innen.red(), 200);
    EXPECT_GT(innen.green(), 200);
    EXPECT_LT(innen.blue(), 60);
    // The pen draws the border blue.
    const QColor rand = bild.pixelColor(2, bild.height() / 2);
    EXPECT_GT(rand.blue(), 200);
    EXPECT_LT(rand.red(), 60);
}

TEST(Bildladen, EineRiesigeMetadateiBleibtBildschirmgross) {
    // tiny.wmf with a header claiming 1000 x 600 units at 1 unit per inch: 96000 x 57600 pixels.
    QFile wmf(datenordner() + "/tiny.wmf");
    ASSERT_TRUE(wmf.open(QIODevice::ReadOnly));
    QByteArray bytes = wmf.readAll();
    bytes[14] = 1;
    bytes[15] = 0;
    uint16_t pruefsumme = 0;  // XOR of the header's first ten words
    for (int i = 0; i < 20; i += 2)
        pruefsumme ^= static_cast<uint16_t>(static_cast<uint8_t>(bytes[i]) |
                                            static_cast<uint8_t>(bytes[i + 1]) << 8);
    bytes[20] = static_cast<char>(pruefsumme & 0xFF);
    bytes[21] = static_cast<char>(pruefsumme >> 8);
    QTemporaryDir ordner;
    schreiben(ordner.filePath("riesig.wmf"), bytes);

    const QImage bild = bildLaden(ordner.filePath("riesig.wmf"));
    ASSERT_FALSE(bild.isNull());
    EXPECT_LE(bild.width(), 4096);
    EXPECT_LE(bild.height(), 4096);
    EXPECT_NEAR(static_cast<double>(bild.width()) / bild.height(), 1000.0 / 600.0, 0.01);
}

namespace {

struct Unlesbar {
    const char* name;
    QByteArray (*bytes)(const QByteArray& metadatei);
};

class UnlesbareDateienGebenKeinBild : public ::testing::TestWithParam<Unlesbar> {};

TEST_P(UnlesbareDateienGebenKeinBild, Bildladen) {
    QTemporaryDir ordner;
    QFile wmf(datenordner() + "/tiny.wmf");
    ASSERT_TRUE(wmf.open(QIODevice::ReadOnly));
    const QByteArray metadatei = wmf.readAll();

    const QString pfad = ordner.filePath(QString::fromLatin1(GetParam().name));
    schreiben(pfad, GetParam().bytes(metadatei));
    EXPECT_TRUE(bildLaden(pfad).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    , UnlesbareDateienGebenKeinBild,
    ::testing::Values(
        Unlesbar{"leer.bmp", [](const QByteArray&) { return QByteArray(); }},
        Unlesbar{"text.bmp",
                 [](const QByteArray&) { return QByteArray("Das ist kein Bild, nur Text."); }},
        Unlesbar{"abgeschnitten.bmp",
                 [](const QByteArray&) { return QByteArray("BM\x36\x00\x01\x00\x00\x00", 8); }},
        Unlesbar{"nur_kopf.wmf", [](const QByteArray& metadatei) { return metadatei.left(22); }},
        Unlesbar{"unsinn.wmf",
                 [](const QByteArray&) {
                     return QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(200, '\x7F');
                 }},
        Unlesbar{"nur_null.gif", [](const QByteArray&) { return QByteArray(64, '\0'); }}),
    [](const ::testing::TestParamInfo<Unlesbar>& fall) { return fallname(fall.param.name); });

}  // namespace

TEST(Bildladen, FehlendeDateiOrdnerUndLeererPfadGebenKeinBild) {
    QTemporaryDir ordner;
    EXPECT_TRUE(bildLaden(ordner.filePath("fehlt.bmp")).isNull());
    EXPECT_TRUE(bildLaden(ordner.path()).isNull());  // a folder
    EXPECT_TRUE(bildLaden(QString()).isNull());
}
