/*
 * Qt classes behind the message, screen-measure and file-choice interfaces; none of them holds a
 * field, so every call asks Qt afresh.
 */
#pragma once

#include <QString>

#include "dienste/Dienste.h"

// The production services behind the interfaces of Dienste.h.

class QtMeldungen : public Meldungen {
public:
    // Shown with no icon and the program's fixed title, while hinweisZeigen uses the information
    // icon and the caller's title.
    void zeigen(const QString& text) override;
    void hinweisZeigen(const QString& text, const QString& titel) override;
};

// The primary screen, converted to twips with its logical DPI.
class QtBildschirm : public Bildschirmmass {
public:
    // 0 when Qt reports no primary screen.
    double breiteTwips() const override;
    double hoeheTwips() const override;
    double twipsProPixelX() const override;
    double twipsProPixelY() const override;
};

class QtDateiauswahl : public Dateiauswahl {
public:
    // Empty unless an existing file is picked; a side-bar folder named twice appears once.
    QString DateiAuswaehlen(const QString& filter, const QString& startordner,
                            const QStringList& seitenleiste, QObject* besitzer) override;
    QString SpeicherortAuswaehlen(const QString& titel, const QString& filter,
                                  const QString& vorschlag, QObject* besitzer) override;
    QString OrdnerAuswaehlen(const QString& titel, const QString& startordner,
                             QObject* besitzer) override;
};
