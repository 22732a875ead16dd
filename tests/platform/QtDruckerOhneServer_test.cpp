// Without any print server: this program sets CUPS_SERVER to a socket that does not exist before
// main runs, so libcups never reaches a server. Nothing is listed, nothing is printed, nothing
// waits; PDF files are written all the same.
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>

#include "adapter/QtDrucker.h"

namespace {

[[maybe_unused]] const bool ohneServer = [] {
    return ::setenv("CUPS_SERVER", "/nonexistent/glitzer/cups.sock", 1) == 0;
}();

QImage blau() {
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(Qt::blue);
    return bild;
}

}  // namespace

TEST(QtDruckerOhneServer, KeinDruckerUndKeinAusdruck) {
    ASSERT_TRUE(ohneServer);
    QtDrucker drucker;
    EXPECT_FALSE(drucker.druckdienstErreichbar());
    EXPECT_TRUE(drucker.druckerListe().isEmpty());
    EXPECT_TRUE(drucker.aktuellerDrucker().isEmpty());
    const QFont schrift(QStringLiteral("Courier New"), 10);
    EXPECT_FALSE(drucker.zeilenDrucken({QStringLiteral("Zeile")}, schrift, {}));
    EXPECT_FALSE(drucker.bildDrucken(blau(), QStringLiteral("Titel"), 0, {}));

    // A printer chosen while the server still ran.
    drucker.aktuellerDruckerSetzen(QStringLiteral("PDF"));
    EXPECT_EQ(drucker.aktuellerDrucker(), QStringLiteral("PDF"));
    EXPECT_FALSE(drucker.zeilenDrucken({QStringLiteral("Zeile")}, schrift, {}));
    EXPECT_FALSE(drucker.bildDrucken(blau(), QStringLiteral("Titel"), 0, {}));
}

TEST(QtDruckerOhneServer, PdfDateienGehenTrotzdem) {
    QTemporaryDir ordner;
    QtDrucker drucker;
    const QString zeilen = ordner.filePath(QStringLiteral("statistik.pdf"));
    const QString bild = ordner.filePath(QStringLiteral("verlauf.pdf"));
    EXPECT_TRUE(drucker.zeilenDrucken({QStringLiteral("Zeile")},
                                      QFont(QStringLiteral("Courier New"), 10), zeilen));
    EXPECT_TRUE(drucker.bildDrucken(blau(), QStringLiteral("Titel"), 0, bild));
    for (const QString& pfad : {zeilen, bild}) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pfad.toStdString();
        EXPECT_TRUE(f.readAll().startsWith("%PDF-"));
    }
}
