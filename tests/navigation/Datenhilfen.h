#pragma once

#include <QDir>
#include <QStringList>
#include <memory>
#include <ostream>

#include "core/Ergebnisse.h"
#include "core/Personen.h"
#include "tests/support/Laufbau.h"
#include "tests/support/TestUmgebung.h"

// Readable texts in the failure messages of gtest.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Helpers of the navigation tests: stored persons and runs.

// init.dat and list.dat as the program would have stored them.
inline void personenSpeichern(const TestUmgebung& u, const QStringList& liste,
                              const QString& aktuell) {
    Personen p;
    p.AnzahlPersonen = static_cast<int16_t>(liste.size());
    for (int i = 0; i < liste.size(); ++i)
        p.Personenliste[static_cast<size_t>(i + 1)] = liste[i];
    p.Personenkennung = aktuell;
    u.schreiben("Daten/init.dat", personenzahlKodieren(p.AnzahlPersonen));
    u.schreiben("Daten/list.dat", personenlisteKodieren(p));
}

// A results file with `anzahl` stored runs.
inline void laeufeSpeichern(const TestUmgebung& u, const QString& kennung, int anzahl) {
    auto e = std::make_unique<Ergebnisse>();
    laeufeEintragen(*e, anzahl, [](int k) {
        const auto zeit = static_cast<int16_t>(400 + k);
        return Testlauf{.median = zeit, .zeiten = {zeit}};
    });
    u.schreiben("Daten/" + kennung + "_Stats.dat", ergebnisseKodieren(*e));
}

// The list.dat bytes of a list with the current person first.
inline QByteArray listenBytes(const QString& aktuell, const QStringList& liste) {
    QByteArray b = "\"" + aktuell.toLatin1() + "\"\r\n";
    for (const QString& k : liste)
        b += "\"" + k.toLatin1() + "\"\r\n";
    return b;
}

inline QStringList datenordnerInhalt(const TestUmgebung& u) {
    return QDir(u.ordner() + "/Daten").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}
