#pragma once

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <ostream>

#include "tests/navigation/Datenhilfen.h"

// Helpers of the navigation tests: the windows left open.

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
