#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/Dateiergebnis.h"
#include "core/Ergebnisse.h"

// Runs that could not reach the database (the connection was lost) wait in a folder of this
// computer's data folder until they can be delivered: one file per run, written crash-safely
// (temporary file, sync, rename), removed only after the database took the run. Each run carries
// its mark (a UUID) with it, so that a delivery repeated after a crash adds it once only.
class Laufspool {
public:
    // `ordner`: the folder of the waiting runs (made when the first run waits).
    explicit Laufspool(QString ordner) : ordner_(std::move(ordner)) {}

    // Keeps run k of `e` for the person with its mark.
    Dateiergebnis ablegen(const QString& kennung, const QByteArray& herkunft, const Ergebnisse& e,
                          int k);

    // One waiting run as read back.
    struct Lauf {
        QString datei;
        QString kennung;
        QByteArray herkunft;
        Ergebnisse ergebnisse;  // the run at position 1
    };

    // The waiting runs' files, oldest first.
    QStringList wartende() const;
    // Reads one; false for a file that is no waiting run (left where it is).
    static bool lesen(const QString& datei, Lauf& lauf);
    // Removes a delivered run's file.
    static Dateiergebnis entfernen(const QString& datei);

    const QString& ordner() const { return ordner_; }

private:
    QString ordner_;
};

// One delivered run as the user recognises it: person, day and time it was saved, median.
QString laufBeschreibung(const Laufspool::Lauf& lauf);

// The text told when runs that waited in the spool were delivered: each by its description
// (laufBeschreibung), the first few of a long list by name and the rest by number.
QString ausgeliefertText(const QStringList& laeufe);
