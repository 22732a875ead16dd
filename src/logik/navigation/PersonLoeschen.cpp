/*
 * Runs the deletion of the current person and builds its messages. personLoeschen first re-reads
 * count and list through personenlisteAuffrischen, finds the list position, has the store set the
 * person's files aside, removes the entry in memory, saves count and list, and only then removes
 * the set-aside files. A failure before the list is saved leaves the person listed; one after it
 * leaves the person out of the list, and the message tells what remains.
 */
#include "logik/navigation/PersonLoeschen.h"

#include <QDir>

#include "core/Ablage.h"
#include "core/ProgrammZustand.h"
#include "logik/navigation/Texte.h"

namespace {

// Picks the message by cause: Belegt names the computer training the person (fehler.zusatz), a
// database failure adds its own detail, and any other failure names the file in native separators
// and the reason.
QString nichtGeloeschtText(const QString& kennung, const Dateiergebnis& fehler) {
    if (fehler.fehler == Dateifehler::Belegt)
        return QStringLiteral(
                   "Der Datensatz zu %1 kann jetzt nicht gelöscht werden: %1 trainiert gerade am "
                   "Trainingscomputer „%2“. Es wurde nichts verändert.")
            .arg(kennung, fehler.zusatz);
    if (betrifftDatenbank(fehler))
        return QStringLiteral(
                   "Der Datensatz zu %1 konnte nicht gelöscht werden; es wurde nichts "
                   "verändert.\r\n"
                   "%2")
            .arg(kennung, dateifehlerZusatz(fehler));
    return QStringLiteral(
               "Der Datensatz zu %1 konnte nicht gelöscht werden; es wurde nichts verändert.\r\n"
               "Die Datei\r\n%2\r\nkonnte nicht entfernt werden.\r\n%3")
        .arg(kennung, QDir::toNativeSeparators(fehler.datei), dateifehlerGrund(fehler));
}

// dateienZurueck is what putting the files back returned: true means nothing changed; false means
// the files still lie in the folder under a temporary name.
QString listeNichtGespeichertText(const QString& kennung, const Dateiergebnis& fehler,
                                  bool dateienZurueck) {
    const QString folge = dateienZurueck
                              ? QStringLiteral("Es wurde nichts verändert.")
                              : QStringLiteral(
                                    "Seine Dateien liegen unter einem vorläufigen Namen noch im "
                                    "Ordner; beim nächsten Programmstart werden sie zurückgelegt.");
    return QStringLiteral(
               "Der Datensatz zu %1 konnte nicht gelöscht werden, weil die Personenliste nicht "
               "gespeichert werden konnte. %2\r\n%3")
        .arg(kennung, folge, speicherfehlerText(fehler));
}

// Used only after count and list were saved without the person, so the entry is already gone; just
// the files or database rows may remain.
QString restNichtEntferntText(const QString& kennung, const Dateiergebnis& fehler) {
    // The database keeps no note of a deletion begun: the user repeats it.
    if (betrifftDatenbank(fehler))
        return QStringLiteral(
                   "%1 wurde aus der Personenliste entfernt; ob auch alle Einstellungen und "
                   "Ergebnisse zu %1 aus der Datenbank gelöscht sind, ließ sich nicht "
                   "feststellen.\r\n%2\r\n"
                   "Bitte geben Sie die Kennung %1 im Hauptmenü ein und löschen Sie den Datensatz "
                   "erneut, sobald die Datenbank wieder erreichbar ist.")
            .arg(kennung, dateifehlerZusatz(fehler));
    return QStringLiteral(
               "%1 wurde aus der Personenliste entfernt, aber die Datei\r\n%2\r\n"
               "konnte nicht gelöscht werden.\r\n%3\r\n"
               "Das Programm versucht es bei jedem Start erneut.")
        .arg(kennung, QDir::toNativeSeparators(fehler.datei), dateifehlerGrund(fehler));
}

}  // namespace

// Personenkennung is kept across the loads because loading the list may set the current person;
// NeueKennungEingegeben is not touched. The list is read only when the count could be read and is
// above zero.
bool personenlisteAuffrischen(ProgrammZustand& z) {
    Personen& p = z.personen;
    const QString kennung = p.Personenkennung;
    z.ablage->personenzahlLaden(z);
    if (z.personenlisteLesbar && p.AnzahlPersonen > 0)
        z.ablage->personenlisteLaden(z);
    p.Personenkennung = kennung;
    if (!z.personenlisteLesbar)
        p.AnzahlPersonen = 0;
    return z.personenlisteLesbar;
}

QString personLoeschen(ProgrammZustand& z) {
    Personen& p = z.personen;
    // Deleting writes count and list: never over files that could not be read.
    if (!z.personenlisteLesbar)
        return personenlisteUnlesbarText(z);
    // The question may have waited a long time for its answer.
    const QString kennung = p.Personenkennung;
    // Checked against the list as read before the refresh: a chosen identifier missing after the
    // refresh was deleted elsewhere.
    const bool gewaehlt = z.NeueKennungEingegeben == 0 && p.position(kennung) > 0;
    // A database failure gets the deletion message naming its detail; any other failure gets the
    // unreadable-list text.
    if (!personenlisteAuffrischen(z))
        return betrifftDatenbank(z.personenlisteFehler)
                   ? nichtGeloeschtText(kennung, z.personenlisteFehler)
                   : personenlisteUnlesbarText(z);
    // The stale identifier is dropped and the list saved with no person current, so it is not
    // stored as the current person.
    if (gewaehlt && p.position(kennung) == 0) {
        p.Personenkennung.clear();
        z.ablage->personenlisteSpeichern(z);
        return nichtMehrGelistetText(kennung);
    }

    // The loop keeps the last match: list A, B, A with A gives position 3. Zero means a typed
    // identifier not in the list; then no entry is removed, but its files still are.
    z.LoeschPosition = 0;
    for (int i = 1; i <= p.AnzahlPersonen; ++i)
        if (p.Personenliste[static_cast<size_t>(i)] == p.Personenkennung)
            z.LoeschPosition = static_cast<int16_t>(i);

    // Both files are set aside first: either both go or neither does, also across a crash.
    const std::unique_ptr<Personenloeschung> loeschung = z.ablage->loeschungVorbereiten(z);
    Personenloeschung& dateien = *loeschung;
    // Nothing is removed yet; the list is saved as it stands, with the person still in it.
    if (const Dateiergebnis e = dateien.beiseitelegen(); !e) {
        z.ablage->personenlisteSpeichern(z);
        return nichtGeloeschtText(p.Personenkennung, e);
    }

    // The copy is both what the store compares with when saving and what is restored if the save
    // fails.
    const Personen vorher = p;
    // Entries after the position move up one: count 3, position 2 gives entry 2 = old entry 3,
    // entry 3 cleared, count 2.
    if (z.LoeschPosition > 0) {
        for (int i = z.LoeschPosition; i < p.AnzahlPersonen; ++i)
            p.Personenliste[static_cast<size_t>(i)] = p.Personenliste[static_cast<size_t>(i + 1)];
        p.Personenliste[static_cast<size_t>(p.AnzahlPersonen)].clear();
        p.AnzahlPersonen = static_cast<int16_t>(p.AnzahlPersonen - 1);
    }
    p.Personenkennung.clear();

    if (const Dateiergebnis e = z.ablage->personenzahlUndListeSpeichern(z, vorher); !e) {
        // The person stays listed and current, with its files back in place.
        p = vorher;
        const bool zurueck = static_cast<bool>(dateien.zuruecklegen());
        // Another computer began to train the person while this one's hold on it was lost.
        if (e.fehler == Dateifehler::Belegt && zurueck)
            return nichtGeloeschtText(vorher.Personenkennung, e);
        return listeNichtGespeichertText(vorher.Personenkennung, e, zurueck);
    }
    // Count and list are already saved; a failure here does not restore the person.
    if (const Dateiergebnis e = dateien.entfernen(); !e)
        return restNichtEntferntText(vorher.Personenkennung, e);
    return {};
}

QString loeschfrage(const QString& kennung) {
    return QStringLiteral("Sind Sie ganz sicher,\r\ndass Sie den Datensatz zu\r\n\r\n") + kennung +
           QStringLiteral("\r\n\r\n löschen möchten?");
}
