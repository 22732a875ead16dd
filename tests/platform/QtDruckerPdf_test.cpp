// Printing into PDF files: lines page after page, a picture on a landscape page, and a file that
// appears only whole and replaces an old one only when it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>

#include "adapter/QtDrucker.h"
#include "tests/platform/PdfWerkzeuge.h"
#include "tests/support/Fallname.h"
#include "tests/support/Rechte.h"
#include "tests/support/VolleFestplatte.h"

namespace {

QFont festbreit() {
    return QFont(QStringLiteral("Courier New"), 10);
}

// A printout as the statistics have it: a heading, a blank line, a column head and `anzahl` rows
// whose numbers are right-aligned, so that short ones are indented.
QStringList ausdruck(int anzahl) {
    QStringList zeilen{QStringLiteral("Statistik für Müller-Lüdenscheidt, Jürgen (ÄÖÜß)"),
                       QStringLiteral(" "), QStringLiteral("Lauf  Datum       Median")};
    for (int i = 1; i <= anzahl; ++i)
        zeilen << QStringLiteral("%1  12.03.2024  %2 ms").arg(i, 4).arg(250 + i * 7 % 400, 6);
    return zeilen;
}

QStringList ohneLeerzeilen(QStringList zeilen) {
    zeilen.removeIf([](const QString& z) { return z.trimmed().isEmpty(); });
    return zeilen;
}

// Left half red, right half blue.
QImage zweifarbig(int breite, int hoehe) {
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    QPainter(&bild).fillRect(0, 0, breite / 2, hoehe, Qt::red);
    return bild;
}

// The topmost row with dark (text) pixels, -1 when none.
int obersteDunkleZeile(const QImage& seite) {
    for (int y = 0; y < seite.height(); ++y)
        for (int x = 0; x < seite.width(); ++x)
            if (qGray(seite.pixel(x, y)) < 80)
                return y;
    return -1;
}

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unlesbar>");
}

void schreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(inhalt), inhalt.size());
}

QStringList inhaltDesOrdners(const QString& ordner) {
    return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

bool istGanzesPdf(const QByteArray& inhalt) {
    return inhalt.startsWith("%PDF-") && inhalt.trimmed().endsWith("%%EOF");
}

}  // namespace

TEST(QtDruckerPdf, ZeilenStehenInIhrerReihenfolgeUndGehenAufDieNaechsteSeite) {
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("statistik.pdf"));
    const QStringList zeilen = ausdruck(150);
    QtDrucker drucker;
    ASSERT_TRUE(drucker.zeilenDrucken(zeilen, festbreit(), datei));

    // Every line once, in order, and none lost where a page ends.
    const pdf::Info info = pdf::info(datei);
    EXPECT_GE(info.seiten, 2);
    EXPECT_FALSE(info.quer());
    EXPECT_EQ(pdf::vereinfacht(pdf::textzeilen(datei)), pdf::vereinfacht(ohneLeerzeilen(zeilen)));
    const QList<QStringList> seiten = pdf::seiten(datei);
    ASSERT_EQ(seiten.size(), info.seiten);
    // The monospaced columns stay: the right-aligned run numbers (1, 10, 100) end in one column.
    for (const QStringList& seite : seiten)
        EXPECT_EQ(pdf::zahlenEnden(seite).size(), 1) << seite.join(QLatin1Char('|')).toStdString();
    // The line of a single space keeps its room.
    ASSERT_GE(seiten[0].size(), 3);
    EXPECT_EQ(seiten[0][0], zeilen[0]);
    EXPECT_TRUE(seiten[0][1].isEmpty());
    EXPECT_EQ(seiten[0][2].simplified(), zeilen[2].simplified());
}

TEST(QtDruckerPdf, BildLiegtQuerUnterDemTitelGanzUndMittig) {
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("verlauf.pdf"));
    const QString titel = QStringLiteral("Verlaufsübersicht für Jürgen");
    const int zoll = 1200;  // device pixels of the high resolution
    QtDrucker drucker;
    ASSERT_TRUE(drucker.bildDrucken(zweifarbig(400, 300), titel, zoll, datei));

    const pdf::Info info = pdf::info(datei);
    EXPECT_EQ(info.seiten, 1);
    EXPECT_TRUE(info.quer()) << info.groesse.width() << " x " << info.groesse.height();
    EXPECT_TRUE(pdf::textzeilen(datei).contains(titel))
        << pdf::textzeilen(datei).join('|').toStdString();
    // Stored as it was given: scaling it before drawing would have changed its pixels.
    EXPECT_EQ(pdf::bilder(datei), QList<QSize>{QSize(400, 300)});

    // At 30 dpi the margin of one inch is 30 pixels.
    const QImage seite = pdf::gerastert(datei, 30);
    ASSERT_FALSE(seite.isNull());
    ASSERT_GT(seite.width(), seite.height());
    const QRect bild = pdf::farbigerBereich(seite);
    ASSERT_FALSE(bild.isEmpty());
    EXPECT_NEAR(static_cast<double>(bild.width()) / bild.height(), 4.0 / 3.0, 0.04);
    EXPECT_NEAR(bild.left(), seite.width() - 1 - bild.right(), 2) << "not centred";
    EXPECT_GE(bild.left(), 29);
    EXPECT_GE(bild.top(), 29);
    EXPECT_LE(bild.bottom(), seite.height() - 30);
    // As large as fits: the height is what limits a 4:3 picture on a landscape page.
    EXPECT_GE(bild.height(), seite.height() - 2 * 30 - 25);
    const int titelzeile = obersteDunkleZeile(seite);
    EXPECT_GE(titelzeile, 29);
    EXPECT_LT(titelzeile, bild.top());
}

TEST(QtDruckerPdf, ErfolgErsetztDieAlteDateiMitIhrenRechten) {
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("statistik.pdf"));
    schreiben(datei, "ALT");
    ASSERT_TRUE(QFile::setPermissions(
        datei, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    QtDrucker drucker;
    ASSERT_TRUE(drucker.zeilenDrucken(ausdruck(3), festbreit(), datei));
    EXPECT_TRUE(istGanzesPdf(lesen(datei)));
    EXPECT_EQ(QFile::permissions(datei), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadUser | QFileDevice::WriteUser |
                                             QFileDevice::ReadGroup);
    ASSERT_TRUE(drucker.bildDrucken(zweifarbig(40, 30), QString(), 0, datei));
    EXPECT_EQ(pdf::bilder(datei).size(), 1);
    EXPECT_EQ(inhaltDesOrdners(ordner.path()), QStringList{QStringLiteral("statistik.pdf")})
        << "a temporary file was left";
}

namespace {

// What cannot be printed leaves the folder as it was: the old file whole, no new file beside it.
struct Druckfehler {
    const char* name;
    QString ziel;  // below the folder
    std::function<void(const QString& ordner)> vorbereiten;
    std::function<bool(QtDrucker&, const QString& pfad)> drucken;
};

bool zeilenDrucken(QtDrucker& d, const QString& pfad) {
    return d.zeilenDrucken(ausdruck(20), festbreit(), pfad);
}
bool bildDrucken(QtDrucker& d, const QString& pfad) {
    return d.bildDrucken(zweifarbig(400, 300), QStringLiteral("Titel"), 0, pfad);
}

class FehlerLassenDenOrdnerWieErWar : public ::testing::TestWithParam<Druckfehler> {};

TEST_P(FehlerLassenDenOrdnerWieErWar, QtDruckerPdf) {
    const Druckfehler& fall = GetParam();
    QTemporaryDir ordner;
    schreiben(ordner.filePath(QStringLiteral("statistik.pdf")), "ALT");
    fall.vorbereiten(ordner.path());
    const QStringList vorher = inhaltDesOrdners(ordner.path());
    OhneSchreibrechteUmgehung ohneRoot;
    if (!ohneRoot.aktiv()) {
        ::chmod(QFile::encodeName(ordner.path()).constData(), 0700);
        FAIL() << "could not give up root's right to write anywhere";
    }
    QtDrucker drucker;
    EXPECT_FALSE(fall.drucken(drucker, ordner.filePath(fall.ziel)));
    EXPECT_EQ(inhaltDesOrdners(ordner.path()), vorher);
    EXPECT_EQ(lesen(ordner.filePath(QStringLiteral("statistik.pdf"))), "ALT");
    ::chmod(QFile::encodeName(ordner.path()).constData(), 0700);
}

INSTANTIATE_TEST_SUITE_P(
    , FehlerLassenDenOrdnerWieErWar,
    ::testing::ValuesIn(std::vector<Druckfehler>{
        {"the target is a folder", QStringLiteral("ordner"),
         [](const QString& o) { QDir(o).mkdir(QStringLiteral("ordner")); }, zeilenDrucken},
        {"the folder is missing", QStringLiteral("fehlt/statistik.pdf"), [](const QString&) {},
         zeilenDrucken},
        {"no picture", QStringLiteral("statistik.pdf"), [](const QString&) {},
         [](QtDrucker& d, const QString& pfad) {
             return d.bildDrucken(QImage(), QStringLiteral("Titel"), 0, pfad);
         }},
        {"a margin larger than the page", QStringLiteral("statistik.pdf"), [](const QString&) {},
         [](QtDrucker& d, const QString& pfad) {
             return d.bildDrucken(zweifarbig(40, 30), QString(), 20 * 1200, pfad);
         }},
        {"lines into a folder without write permission", QStringLiteral("statistik.pdf"),
         [](const QString& o) { ::chmod(QFile::encodeName(o).constData(), 0555); }, zeilenDrucken},
        {"a picture into a folder without write permission", QStringLiteral("statistik.pdf"),
         [](const QString& o) { ::chmod(QFile::encodeName(o).constData(), 0555); }, bildDrucken},
    }),
    NachName());

// On a full disk, for real (a small tmpfs in a child process, or a file size limit where nothing
// can be mounted): the printout fails, the old file stays and no piece of the new one is left.
class VolleFestplatteLaesstDieAlteDateiStehen : public ::testing::TestWithParam<bool> {};

TEST_P(VolleFestplatteLaesstDieAlteDateiStehen, QtDruckerPdf) {
    const bool alsBild = GetParam();
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("statistik.pdf"));
    const std::string fehler = volle_festplatte::ausfuehren(
        ordner.path(), 8 * 1024, [&] { schreiben(datei, "ALT"); },
        [&]() -> std::string {
            QtDrucker drucker;
            const bool gedruckt =
                alsBild
                    ? drucker.bildDrucken(zweifarbig(800, 600), QStringLiteral("Titel"), 0, datei)
                    : drucker.zeilenDrucken(ausdruck(300), festbreit(), datei);
            if (gedruckt)
                return "reported as printed";
            if (lesen(datei) != "ALT")
                return "the old file was changed";
            QStringList rest = inhaltDesOrdners(ordner.path());
            rest.removeAll(QStringLiteral(".fuellung"));
            if (rest != QStringList{QStringLiteral("statistik.pdf")})
                return "left behind: " + rest.join(' ').toStdString();
            return {};
        });
    EXPECT_EQ(fehler, "");
}

INSTANTIATE_TEST_SUITE_P(, VolleFestplatteLaesstDieAlteDateiStehen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& fall) {
                             return std::string(fall.param ? "Bild" : "Zeilen");
                         });

}  // namespace
