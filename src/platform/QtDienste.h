#pragma once

#include <QHash>
#include <QString>

#include "platform/Dienste.h"

class QSoundEffect;

// The production services behind the interfaces of Dienste.h.

class QtMeldungen : public Meldungen {
public:
    void zeigen(const QString& text) override;
    void hinweisZeigen(const QString& text, const QString& titel) override;
};

// One preloaded sound effect per wave file; playing a sound stops the one before.
class QtKlang : public Klang {
public:
    ~QtKlang() override;
    void PlaySound(const QString& pfad) override;
    // Loads the files ahead, so the first playing is not late.
    void vorladen(const QStringList& pfade);

private:
    QSoundEffect* effekt(const QString& pfad);
    QHash<QString, QSoundEffect*> effekte_;
    QSoundEffect* laufend_ = nullptr;
};

// The primary screen, converted to twips with its logical DPI.
class QtBildschirm : public Bildschirmmass {
public:
    double breiteTwips() const override;
    double hoeheTwips() const override;
    double twipsProPixelX() const override;
    double twipsProPixelY() const override;
};

class QtDateiauswahl : public Dateiauswahl {
public:
    QString DateiAuswaehlen(const QString& filter, const QString& startordner,
                            const QStringList& seitenleiste, QWidget* besitzer) override;
    QString SpeicherortAuswaehlen(const QString& titel, const QString& filter,
                                  const QString& vorschlag, QWidget* besitzer) override;
    QString OrdnerAuswaehlen(const QString& titel, const QString& startordner,
                             QWidget* besitzer) override;
};
