// Choosing the stimulus picture.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>

#include "core/Ordnerlage.h"
#include "tests/settings/OptionenTestbasis.h"

namespace {

// The message expected after every accepted choice.
QString bildGewaehlt(const QString& pfad) {
    return QStringLiteral("Gewähltes Bild: ") + pfad;
}

class BildTest : public OptionenTest {
public:
    // A picture of 300 x 200 pixels outside the program's Bilder folder.
    QString breitesBild() {
        // The picture is made anew on each call. mkpath creates the folder first, since
        // QImage::save does not create missing directories.
        const QString pfad = u.ordner() + QStringLiteral("/Eigene Bilder/breit.bmp");
        QDir().mkpath(u.ordner() + QStringLiteral("/Eigene Bilder"));
        QImage bild(300, 200, QImage::Format_RGB32);
        bild.fill(Qt::green);
        EXPECT_TRUE(bild.save(pfad, "BMP"));
        return pfad;
    }
    // The cache key changes whenever the label gets another pixmap, so comparing keys tells
    // whether the preview was replaced.
    qint64 vorschau() const { return element<QLabel>("imgBildauswahl")->pixmap().cacheKey(); }
};

TEST_F(BildTest, DieAuswahlBeginntImOrdnerBilderMitDemBildfilter) {
    u.dateiauswahl.naechsterPfad = u.zustand->bilddatei(QStringLiteral("Orang.bmp"));
    oeffnen();
    // The key of the heart's preview from opening, kept to prove that the click replaced it.
    const qint64 herz = vorschau();
    klicken("cmdBildAuswählen");

    EXPECT_EQ(u.dateiauswahl.aufrufe, 1);
    EXPECT_TRUE(u.dateiauswahl.letzterFilter.startsWith(
        QStringLiteral("Bitmaps (*.bmp, *.gif, *.jpg, *.wmf)")));
    // Each pattern must appear somewhere in the filter, not only in its leading label.
    for (const char* muster : {"*.bmp", "*.gif", "*.jpg", "*.wmf"})
        EXPECT_TRUE(u.dateiauswahl.letzterFilter.contains(QString::fromLatin1(muster)));
    EXPECT_EQ(u.dateiauswahl.letzterStartordner, u.ordner() + QStringLiteral("/Bilder"));

    // Orang.bmp (230 x 256) has the fixed proportions 0.9.
    EXPECT_EQ(u.zustand->Bildpfad, u.dateiauswahl.naechsterPfad);
    EXPECT_FLOAT_EQ(u.zustand->Bildverhaeltnis, 0.9f);
    EXPECT_EQ(meldungen(), QStringList{bildGewaehlt(u.dateiauswahl.naechsterPfad)});
    EXPECT_NE(vorschau(), herz);
    // picTemp takes the chosen picture's natural size but stays hidden.
    EXPECT_EQ(element("picTemp")->size(), QSize(230, 256));
    EXPECT_FALSE(element("picTemp")->isVisible());
}

// A picture to choose, made in the test's program folder; empty where it could not be made.
using Bildquelle = QString (*)(BildTest&);

struct GemessenesBild {
    const char* name;
    Bildquelle pfad;
    float verhaeltnis;
};

class JedesAndereBildHatSeineGemessenenProportionen
    : public BildTest,
      public ::testing::WithParamInterface<GemessenesBild> {};

TEST_P(JedesAndereBildHatSeineGemessenenProportionen, Bildauswahl) {
    const GemessenesBild& fall = GetParam();
    // An empty path means the picture could not be made. The assertion stops the case here, so it
    // never turns into a test of cancelling.
    const QString pfad = fall.pfad(*this);
    ASSERT_FALSE(pfad.isEmpty());
    oeffnen();
    u.dateiauswahl.naechsterPfad = pfad;
    klicken("cmdBildAuswählen");
    EXPECT_EQ(u.zustand->Bildpfad, pfad);
    EXPECT_FLOAT_EQ(u.zustand->Bildverhaeltnis, fall.verhaeltnis);
    EXPECT_EQ(meldungen().last(), bildGewaehlt(pfad));
}

INSTANTIATE_TEST_SUITE_P(
    , JedesAndereBildHatSeineGemessenenProportionen,
    ::testing::Values(
        GemessenesBild{"Kopie_von_Orang",
                       [](BildTest& test) {
                           // A copy outside the Bilder folder is measured, giving 230/256 ≈ 0.898,
                           // instead of being held at the stock 0.9.
                           const QString kopie =
                               test.u.ordner() + QStringLiteral("/Orang-Kopie.bmp");
                           return QFile::copy(
                                      test.u.zustand->bilddatei(QStringLiteral("Orang.bmp")), kopie)
                                      ? kopie
                                      : QString();
                       },
                       230.0f / 256.0f},
        GemessenesBild{"breit", [](BildTest& test) { return test.breitesBild(); }, 1.5f},
        // a metafile of 1000 x 600 units at 576 per inch, drawn at 96 dots per inch
        GemessenesBild{"Metadatei",
                       [](BildTest&) {
                           // A fixed file from the source tree. 1000 · 96 / 576 ≈ 166 and 600 · 96
                           // / 576 = 100, hence the expected 166/100.
                           return QStringLiteral(QT_TESTCASE_SOURCEDIR
                                                 "/../platform/data/tiny.wmf");
                       },
                       166.0f / 100.0f}),
    NachName());

struct VerworfeneAuswahl {
    const char* name;
    Bildquelle auswahl;
    int meldungen;
};

class AbbrechenUndUnlesbareDateienAendernNichts
    : public BildTest,
      public ::testing::WithParamInterface<VerworfeneAuswahl> {};

TEST_P(AbbrechenUndUnlesbareDateienAendernNichts, Bildauswahl) {
    const VerworfeneAuswahl& fall = GetParam();
    // The file starts with the BMP signature but holds no picture, so only decoding can reject it.
    u.schreiben(QStringLiteral("kaputt.bmp"), QByteArray("BM kein Bild"));
    // A first valid choice sets breit.bmp at 1.5; the rejected second choice must leave both it
    // and its preview alone.
    u.dateiauswahl.naechsterPfad = breitesBild();
    oeffnen();
    klicken("cmdBildAuswählen");
    ASSERT_FLOAT_EQ(u.zustand->Bildverhaeltnis, 1.5f);
    const QString pfad = u.zustand->Bildpfad;
    const qint64 bild = vorschau();
    meldungen().clear();

    // The second choice is either cancelled (an empty path), a broken file or a path that was
    // never made.
    const QString auswahl = fall.auswahl(*this);
    u.dateiauswahl.naechsterPfad = auswahl;
    klicken("cmdBildAuswählen");
    EXPECT_EQ(meldungen().size(), fall.meldungen);
    if (fall.meldungen > 0) {
        // A rejection names the chosen file and says that it cannot be loaded as a picture.
        EXPECT_TRUE(meldungen().first().contains(auswahl));
        EXPECT_TRUE(meldungen().first().contains(QStringLiteral("nicht als Bild")));
    }
    EXPECT_EQ(u.zustand->Bildpfad, pfad);
    EXPECT_FLOAT_EQ(u.zustand->Bildverhaeltnis, 1.5f);
    EXPECT_EQ(vorschau(), bild);
}

INSTANTIATE_TEST_SUITE_P(
    , AbbrechenUndUnlesbareDateienAendernNichts,
    ::testing::Values(
        VerworfeneAuswahl{"abgebrochen", [](BildTest&) { return QString(); }, 0},
        VerworfeneAuswahl{
            "kaputt",
            [](BildTest& test) { return test.u.ordner() + QStringLiteral("/kaputt.bmp"); }, 1},
        VerworfeneAuswahl{
            "fehlt", [](BildTest& test) { return test.u.ordner() + QStringLiteral("/fehlt.gif"); },
            1}),
    NachName());

TEST_F(BildTest, EinGewaehltesBildGiltAuchBeimNaechstenOeffnen) {
    const QString breit = breitesBild();
    u.dateiauswahl.naechsterPfad = breit;
    oeffnen();
    klicken("cmdBildAuswählen");
    // Reopening reads the stored path back, so the choice and its measured 1.5 survive.
    oeffnen();
    EXPECT_EQ(u.zustand->Bildpfad, breit);
    EXPECT_FLOAT_EQ(u.zustand->Bildverhaeltnis, 1.5f);

    // Removed since: the screen says so and takes the heart again.
    ASSERT_TRUE(QFile::remove(breit));
    meldungen().clear();
    oeffnen();
    ASSERT_EQ(meldungen().size(), 1);
    EXPECT_TRUE(meldungen().first().contains(breit));
    // The fallback is the standard path at 1.0, and the preview still shows a picture.
    EXPECT_EQ(u.zustand->Bildpfad, u.zustand->StandardBildpfad);
    EXPECT_FLOAT_EQ(u.zustand->Bildverhaeltnis, 1.0f);
    EXPECT_FALSE(element<QLabel>("imgBildauswahl")->pixmap().isNull());
}

// Installed: the stock pictures lie read-only apart from the data, the user's own pictures in a
// folder beside the data folder. The dialog starts at the stock pictures and offers both, under
// names that tell them apart (its side bar shows folder names); only the stock folder's pictures
// have fixed proportions.
struct InstalliertesBild {
    const char* name;
    bool eigenes;  // from the user's own pictures, else from the stock ones
    float verhaeltnis;
};

class InstalliertBietetDerDialogBeideOrdnerUndNurDieMitgeliefertenSindFest
    : public BildTest,
      public ::testing::WithParamInterface<InstalliertesBild> {};

TEST_P(InstalliertBietetDerDialogBeideOrdnerUndNurDieMitgeliefertenSindFest, Bildauswahl) {
    const InstalliertesBild& fall = GetParam();
    Ordnerlage& lage = u.zustand->ordner;
    // Takes the folder layout of a program installed below the test folder. Only its two picture
    // folders are copied into the state.
    const Ordnerlage installiert = ordnerlageBestimmen(
        u.ordner() + QStringLiteral("/P/bin"), u.ordner() + QStringLiteral("/xdg"), u.ordner());
    lage.bilder = installiert.bilder;
    lage.eigeneBilder = installiert.eigeneBilder;
    EXPECT_NE(QFileInfo(lage.bilder).fileName(), QFileInfo(lage.eigeneBilder).fileName());
    ASSERT_TRUE(QDir().mkpath(lage.bilder));
    ASSERT_TRUE(QDir().mkpath(lage.eigeneBilder));
    // The stock pictures are moved, not copied, so only the installed stock folder can supply
    // them.
    for (const char* name : {"Herzchen.bmp", "Orang.bmp"})
        ASSERT_TRUE(QFile::rename(u.ordner() + QStringLiteral("/Bilder/") + QLatin1String(name),
                                  lage.bilder + QLatin1Char('/') + QLatin1String(name)));
    const QString eigenerOrang = lage.eigeneBilder + QStringLiteral("/Orang.bmp");
    ASSERT_TRUE(QFile::copy(lage.bilder + QStringLiteral("/Orang.bmp"), eigenerOrang));
    // Rerunning the start step derives the standard picture path from the new layout, as the next
    // check shows.
    startschrittAusfuehren(*u.zustand, 15360, 11520, farbe3DHell());
    EXPECT_EQ(u.zustand->StandardBildpfad, lage.bilder + QStringLiteral("/Herzchen.bmp"));

    const QString pfad = fall.eigenes ? eigenerOrang : lage.bilder + QStringLiteral("/Orang.bmp");
    oeffnen();
    EXPECT_FALSE(element<QLabel>("imgBildauswahl")->pixmap().isNull());
    u.dateiauswahl.naechsterPfad = pfad;
    klicken("cmdBildAuswählen");
    // The dialog opens at the stock folder and lists the stock folder, then the user's folder, in
    // its side bar.
    EXPECT_EQ(u.dateiauswahl.letzterStartordner, lage.bilder);
    EXPECT_EQ(u.dateiauswahl.letzteSeitenleiste, (QStringList{lage.bilder, lage.eigeneBilder}));
    EXPECT_EQ(u.zustand->Bildpfad, pfad);
    EXPECT_FLOAT_EQ(u.zustand->Bildverhaeltnis, fall.verhaeltnis);
}

// Orang from the stock folder keeps the fixed 0.9, while the same file in the user's folder is
// measured at 230/256.
INSTANTIATE_TEST_SUITE_P(, InstalliertBietetDerDialogBeideOrdnerUndNurDieMitgeliefertenSindFest,
                         ::testing::Values(InstalliertesBild{"mitgelieferter_Orang", false, 0.9f},
                                           InstalliertesBild{"eigener_Orang", true,
                                                             230.0f / 256.0f}),
                         NachName());

}  // namespace
