#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <memory>

#include "core/Ablage.h"
#include "core/Dateiergebnis.h"
#include "core/Ergebnisse.h"
#include "core/Kennung.h"
#include "core/Laufzustand.h"
#include "core/Optionen.h"
#include "core/Ordnerlage.h"
#include "core/Personen.h"

// The one process-wide state of the program, made by main and handed to every screen.
struct ProgrammZustand {
    explicit ProgrammZustand(Ordnerlage lage) : ordner(std::move(lage)) {}
    // Data, pictures and sounds all below one program folder, as in the build folder.
    explicit ProgrammZustand(const QString& programmordner)
        : ordner(Ordnerlage::imProgrammordner(programmordner)) {}

    Ordnerlage ordner;  // where the data, the pictures and the sounds are, fixed at start
    // Where persons, settings and runs are kept: the files of the data folder unless main
    // chose a database.
    std::shared_ptr<Ablage> ablage = dateiablage();

    Optionen optionen;
    Standardwerte standard;
    QString StandardBildpfad;
    QString Bildpfad;
    float Bildverhaeltnis = 0;

    Ergebnisse ergebnisse;
    Personen personen;
    // False while init.dat or list.dat exists but cannot be read: then neither file is written,
    // so that the persons in it are not lost. `personenlisteFehler` says which file and why.
    bool personenlisteLesbar = true;
    Dateiergebnis personenlisteFehler;
    Laufzustand lauf;

    QColor Hintergrundfarbe;
    int16_t KnopfBreite = 0;
    int16_t KnopfHoehe = 0;

    int16_t BegruessungGezeigt = 0;
    int16_t NeueKennungEingegeben = 0;
    int16_t LoeschPosition = 0;
    int16_t MausGesperrt = 0;

    QString datenordner() const { return ordner.daten; }
    QString bilddatei(const QString& name) const { return ordner.bilder + u'/' + name; }
    QString klangdatei(const QString& name) const { return ordner.klaenge + u'/' + name; }
    // Empty for an identifier that cannot name a file (personendateiPfad).
    QString optionendatei() const {
        return personendateiPfad(datenordner(), personen.Personenkennung, Personendatei::Optionen);
    }
    QString ergebnisdatei() const {
        return personendateiPfad(datenordner(), personen.Personenkennung,
                                 Personendatei::Ergebnisse);
    }
    QString personenzahldatei() const { return datenordner() + QStringLiteral("/init.dat"); }
    QString personenlistendatei() const { return datenordner() + QStringLiteral("/list.dat"); }
};

// The 3-D light system colour (a light grey), the program's background.
inline QColor farbe3DHell() {
    return QColor(227, 227, 227);
}

// The start-up step of the instruction screen (without the welcome screen): background colour,
// standard button size, screen-dependent defaults and the default picture path.
// W and H are the screen in twips.
void startschrittAusfuehren(ProgrammZustand& z, double W, double H, const QColor& hintergrund);
