/*
 * Sets up one test's program folder and its fakes. The constructor creates Daten/ and copies the
 * installed Bilder and Audio files into the temporary folder. Only after that does it make the
 * program state on that folder and run its start step. Dienste then receives pointers to this
 * object's own fakes, so it stays usable only while this TestUmgebung lives. The file helpers
 * resolve every path below ordner().
 */
#include "tests/support/TestUmgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/ProgrammZustand.h"

namespace {
// Copies only the plain files at the top of `von`, not its subfolders. A failed copy is ignored,
// and QFile::copy leaves an existing target as it is.
void ordnerKopieren(const QString& von, const QString& nach) {
    QDir().mkpath(nach);
    const QDir quelle(von);
    for (const QFileInfo& info : quelle.entryInfoList(QDir::Files))
        QFile::copy(info.filePath(), nach + "/" + info.fileName());
}
}  // namespace

QString assetOrdner() {
    return QStringLiteral(GLITZER_ASSETS_DIR);
}

TestUmgebung::TestUmgebung(double breiteTwips, double hoeheTwips)
    : bildschirm(breiteTwips, hoeheTwips) {
    QDir(ordner()).mkpath("Daten");
    ordnerKopieren(assetOrdner() + "/Bilder", ordner() + "/Bilder");
    ordnerKopieren(assetOrdner() + "/Audio", ordner() + "/Audio");
    zustand = std::make_unique<ProgrammZustand>(ordner());
    startschrittAusfuehren(*zustand, breiteTwips, hoeheTwips, farbe3DHell());
    dienste.zustand = zustand.get();
    dienste.uhr = &uhr;
    dienste.warten = &warten;
    dienste.meldungen = &meldungen;
    dienste.klang = &klang;
    dienste.bildschirm = &bildschirm;
    dienste.dateiauswahl = &dateiauswahl;
    dienste.drucker = &drucker;
    dienste.navigator = &navigator;
    dienste.zufall = &zufall;
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray TestUmgebung::lesen(const QString& relativ) const {
    QFile f(ordner() + "/" + relativ);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TestUmgebung::existiert(const QString& relativ) const {
    return QFileInfo::exists(ordner() + "/" + relativ);
}

void TestUmgebung::schreiben(const QString& relativ, const QByteArray& bytes) const {
    QFile f(ordner() + "/" + relativ);
    // Parent folders are made first, so nested paths below the program folder work; a failed open
    // writes nothing and reports nothing.
    QDir().mkpath(QFileInfo(f).path());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}
