/*
 * Deletes the current person and builds the user message for each way that can fail.
 * personLoeschen first refuses if the person list is unreadable. It then finds the list position,
 * moves both files aside, removes the entry in memory and saves count and list. The set-aside
 * files are removed only after that save succeeds. If the save fails, the earlier Personen state
 * is restored and the files are put back where possible, and the message says which happened.
 */
#include "navigation/PersonLoeschen.h"

#include <QDir>

#include "core/Datenablage.h"
#include "core/ProgrammZustand.h"
#include "navigation/Texte.h"

namespace {

QString nichtGeloeschtText(const ProgrammZustand& z) {
    return QStringLiteral(
               "Der Datensatz zu %1 konnte nicht gelöscht werden; es wurde nichts verändert.\r\n"
               "Bitte prüfen Sie, ob seine Dateien im Ordner\r\n%2\r\n"
               "schreibgeschützt oder von einem anderen Programm geöffnet sind.")
        .arg(z.personen.Personenkennung, QDir::toNativeSeparators(z.datenordner()));
}

QString listeNichtGespeichertText(const ProgrammZustand& z, bool dateienZurueck) {
    const QString folge = dateienZurueck ? QStringLiteral("Es wurde nichts verändert.")
                                         : QStringLiteral(
                                               "Seine Dateien liegen unter einem vorläufigen "
                                               "Namen noch im Ordner.");
    return QStringLiteral(
               "Der Datensatz zu %1 konnte nicht gelöscht werden, weil die Personenliste nicht "
               "gespeichert werden konnte. %2\r\n"
               "Bitte prüfen Sie, ob der Ordner\r\n%3\r\nvorhanden und beschreibbar ist.")
        .arg(z.personen.Personenkennung, folge, QDir::toNativeSeparators(z.datenordner()));
}

QString restNichtEntferntText(const QString& kennung, const ProgrammZustand& z) {
    return QStringLiteral(
               "%1 wurde aus der Personenliste entfernt, aber seine Dateien konnten nicht "
               "vollständig gelöscht werden.\r\n"
               "Sie werden beim nächsten Programmstart entfernt. Falls sie bleiben, prüfen Sie "
               "bitte den Ordner\r\n%2")
        .arg(kennung, QDir::toNativeSeparators(z.datenordner()));
}

}  // namespace

QString personLoeschen(ProgrammZustand& z) {
    Personen& p = z.personen;
    // Deleting writes count and list: never over files that could not be read.
    if (!z.personenlisteLesbar)
        return personenlisteUnlesbarText(z);

    // The loop has no break, so with duplicate entries the last matching position wins; 0 means
    // the identifier is not listed, and the list is then left unchanged.
    z.LoeschPosition = 0;
    for (int i = 1; i <= p.AnzahlPersonen; ++i)
        if (p.Personenliste[static_cast<size_t>(i)] == p.Personenkennung)
            z.LoeschPosition = static_cast<int16_t>(i);

    // Both files are moved aside first: either both go or neither does.
    Personendateiloeschung dateien(z);
    if (!dateien.beiseitelegen()) {
        PersonenlisteSpeichern(z);
        return nichtGeloeschtText(z);
    }

    // Copy taken before the removal; it restores memory after a failed save and is handed to the
    // save call.
    const Personen vorher = p;
    if (z.LoeschPosition > 0) {
        // Shifts later entries up one place: with 4 persons and LoeschPosition 2, entries 3 and 4
        // move to 2 and 3, and slot 4 is cleared.
        for (int i = z.LoeschPosition; i < p.AnzahlPersonen; ++i)
            p.Personenliste[static_cast<size_t>(i)] = p.Personenliste[static_cast<size_t>(i + 1)];
        p.Personenliste[static_cast<size_t>(p.AnzahlPersonen)].clear();
        p.AnzahlPersonen = static_cast<int16_t>(p.AnzahlPersonen - 1);
    }
    p.Personenkennung.clear();

    if (!PersonenzahlUndListeSpeichern(z, vorher)) {
        // The person stays listed and current, with its files back in place.
        p = vorher;
        return listeNichtGespeichertText(z, dateien.zuruecklegen());
    }
    if (!dateien.entfernen())
        return restNichtEntferntText(vorher.Personenkennung, z);
    return {};
}

QString loeschfrage(const QString& kennung) {
    return QStringLiteral("Sind Sie ganz sicher,\r\ndass Sie den Datensatz zu\r\n\r\n") + kennung +
           QStringLiteral("\r\n\r\n löschen möchten?");
}
