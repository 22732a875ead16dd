#pragma once

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <ostream>

#include "core/Ergebnisse.h"
#include "core/Personen.h"
#include "tests/support/TestUmgebung.h"

// Readable texts in the failure messages of gtest.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Helpers of the navigation tests: stored persons and runs, and the windows left open.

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
    e->AnzahlMessungen = static_cast<int16_t>(anzahl);
    for (int k = 1; k <= anzahl; ++k) {
        e->Median[static_cast<size_t>(k)] = static_cast<int16_t>(400 + k);
        e->AnzahlGueltigerReaktionen[static_cast<size_t>(k)] = 1;
        e->Reaktionszeiten(k, 1) = static_cast<int16_t>(400 + k);
    }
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

// Types a text key by key into a widget, any characters (QTest::keyClicks takes Latin-1 only).
inline void zeichenTippen(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Deletes the screens closed meanwhile (they delete themselves later on close).
inline void geschlosseneLoeschen() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Deletes every window still open, before the services they use go away.
inline void alleFensterSchliessen() {
    geschlosseneLoeschen();
    QList<QPointer<QWidget>> fenster;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            fenster << w;
    for (const QPointer<QWidget>& w : fenster)
        delete w.data();
}

// The open top-level window with this object name, or null.
inline QWidget* offenesFenster(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}
