#pragma once

#include <QTemporaryDir>
#include <memory>

#include "core/ProgrammZustand.h"
#include "core/Zufall.h"
#include "dienste/Dienste.h"
#include "tests/support/Fakes.h"

// A fresh program folder (Daten/, Bilder/ and Audio/ as installed) with a fresh program state
// and fake services. Each test gets its own.
class TestUmgebung {
public:
    explicit TestUmgebung(double breiteTwips = 15360, double hoeheTwips = 11520);

    QString ordner() const { return verzeichnis.path(); }
    // Reads a file below the program folder ("Daten/init.dat"); empty when missing.
    QByteArray lesen(const QString& relativ) const;
    bool existiert(const QString& relativ) const;
    // Writes a file below the program folder.
    void schreiben(const QString& relativ, const QByteArray& bytes) const;

    QTemporaryDir verzeichnis;
    std::unique_ptr<ProgrammZustand> zustand;
    FakeUhr uhr;
    FakeWarten warten{uhr};
    FakeMeldungen meldungen;
    FakeKlang klang;
    FakeBildschirm bildschirm;
    FakeDateiauswahl dateiauswahl;
    FakeDrucker drucker;
    FakeNavigator navigator;
    SaatZufall zufall{4711};  // the same pauses in every run of a test
    Dienste dienste;
};

// Folder of the installed pictures and sounds in the source tree.
QString assetOrdner();
