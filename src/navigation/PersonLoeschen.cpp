#include "navigation/PersonLoeschen.h"

#include <QDir>

#include "core/Datenablage.h"
#include "core/ProgrammZustand.h"
#include "navigation/Texte.h"

QString personLoeschen(ProgrammZustand& z) {
    Personen& p = z.personen;
    z.LoeschPosition = 0;
    for (int i = 1; i <= p.AnzahlPersonen; ++i)
        if (p.Personenliste[static_cast<size_t>(i)] == p.Personenkennung)
            z.LoeschPosition = static_cast<int16_t>(i);

    if (!PersonendateienLoeschen(z)) {
        PersonenlisteSpeichern(z);
        return QStringLiteral(
                   "Der Datensatz zu %1 konnte nicht gelöscht werden.\r\n"
                   "Bitte prüfen Sie, ob seine Dateien im Ordner\r\n%2\r\n"
                   "schreibgeschützt oder von einem anderen Programm geöffnet sind.")
            .arg(p.Personenkennung, QDir::toNativeSeparators(z.datenordner()));
    }

    if (z.LoeschPosition > 0) {
        for (int i = z.LoeschPosition; i < p.AnzahlPersonen; ++i)
            p.Personenliste[static_cast<size_t>(i)] = p.Personenliste[static_cast<size_t>(i + 1)];
        p.Personenliste[static_cast<size_t>(p.AnzahlPersonen)].clear();
        p.AnzahlPersonen = static_cast<int16_t>(p.AnzahlPersonen - 1);
    }
    p.Personenkennung.clear();
    const bool zahl = PersonenzahlSpeichern(z);
    const bool liste = PersonenlisteSpeichern(z);
    return zahl && liste ? QString() : speicherfehlerText(z);
}

QString loeschfrage(const QString& kennung) {
    return QStringLiteral("Sind Sie ganz sicher,\r\ndass Sie den Datensatz zu\r\n\r\n") + kennung +
           QStringLiteral("\r\n\r\n löschen möchten?");
}
