#include "core/Datenablage.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "core/Dateien.h"
#include "core/Kennung.h"

namespace {

enum class Kennungslage { Leer, Brauchbar, Unbrauchbar };

// The per-person files are named after the identifier, so an identifier that could leave the
// data folder or not be stored never reaches a file operation.
Kennungslage lageDerKennung(const ProgrammZustand& z) {
    const QString& kennung = z.personen.Personenkennung;
    if (kennung.isEmpty())
        return Kennungslage::Leer;
    return kennungPruefen(kennung).isEmpty() ? Kennungslage::Brauchbar : Kennungslage::Unbrauchbar;
}

// Runs `arbeit` on the current person's files: nothing to do without a current person, refused
// for an unusable identifier.
template <typename Arbeit>
Dateiergebnis mitPersonendateien(const ProgrammZustand& z, Arbeit arbeit) {
    switch (lageDerKennung(z)) {
        case Kennungslage::Leer:
            return Dateiergebnis::gelungen();
        case Kennungslage::Unbrauchbar:
            return Dateiergebnis::mit(
                Dateifehler::UnbrauchbarerName,
                z.datenordner() + QLatin1Char('/') + z.personen.Personenkennung);
        case Kennungslage::Brauchbar:
            return arbeit();
    }
    return Dateiergebnis::mit(Dateifehler::Sonstiger, z.datenordner());
}

bool umbenennen(const QString& von, const QString& nach) {
    return ::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) == 0;
}

Dateiergebnis listenlesefehler(ProgrammZustand& z, const Dateiergebnis& e) {
    if (!e) {
        z.personenlisteLesbar = false;
        z.personenlisteFehler = e;
    }
    return e;
}

}  // namespace

Dateiergebnis OptionenLaden(ProgrammZustand& z) {
    return mitPersonendateien(z, [&z] {
        QByteArray daten;
        const Dateiergebnis gelesen = dateiLesenOderAnlegen(z.optionendatei(), daten);
        // Even when reading failed the record is filled (with zeros), so that a new person
        // never takes over the settings of the person chosen before.
        optionenDekodieren(daten, z.optionen);
        return gelesen;
    });
}

Dateiergebnis OptionenSpeichern(ProgrammZustand& z) {
    return mitPersonendateien(
        z, [&z] { return dateiUeberschreiben(z.optionendatei(), optionenKodieren(z.optionen)); });
}

Dateiergebnis ErgebnisseLaden(ProgrammZustand& z) {
    return mitPersonendateien(z, [&z] {
        QByteArray daten;
        const Dateiergebnis gelesen = dateiLesenOderAnlegen(z.ergebnisdatei(), daten);
        ergebnisseDekodieren(daten, z.ergebnisse);
        return gelesen;
    });
}

Dateiergebnis ErgebnisseSpeichern(ProgrammZustand& z) {
    return mitPersonendateien(z, [&z] {
        return dateiUeberschreiben(z.ergebnisdatei(), ergebnisseKodieren(z.ergebnisse));
    });
}

Dateiergebnis PersonenzahlLaden(ProgrammZustand& z) {
    QByteArray daten;
    const Dateiergebnis gelesen = dateiLesenOderAnlegen(z.personenzahldatei(), daten);
    z.personenlisteLesbar = true;
    z.personenlisteFehler = {};
    z.personen.AnzahlPersonen = personenzahlDekodieren(daten);
    return listenlesefehler(z, gelesen);
}

Dateiergebnis PersonenzahlSpeichern(ProgrammZustand& z) {
    if (!z.personenlisteLesbar)
        return z.personenlisteFehler;
    // The list file never holds more than the capacity, so neither may the count.
    const auto anzahl =
        static_cast<int16_t>(std::clamp<int>(z.personen.AnzahlPersonen, 0, Personen::Kapazitaet));
    return dateiUeberschreiben(z.personenzahldatei(), personenzahlKodieren(anzahl));
}

Dateiergebnis PersonenlisteLaden(ProgrammZustand& z) {
    // A missing list reads as one without items: no person is current and the list is empty.
    QByteArray daten;
    const Dateiergebnis gelesen = dateiLesen(z.personenlistendatei(), daten);
    personenlisteDekodieren(daten, z.personen);
    return listenlesefehler(z, gelesen);
}

Dateiergebnis PersonenlisteSpeichern(ProgrammZustand& z) {
    if (!z.personenlisteLesbar)
        return z.personenlisteFehler;
    if (z.personen.AnzahlPersonen <= 0)
        return Dateiergebnis::gelungen();
    Personen zuSchreiben = z.personen;
    if (lageDerKennung(z) == Kennungslage::Unbrauchbar)
        zuSchreiben.Personenkennung.clear();
    return dateiErsetzen(z.personenlistendatei(), personenlisteKodieren(zuSchreiben));
}

Dateiergebnis PersonenzahlUndListeSpeichern(ProgrammZustand& z, const Personen& vorher) {
    if (const Dateiergebnis e = PersonenlisteSpeichern(z); !e)
        return e;
    const Dateiergebnis zahl = PersonenzahlSpeichern(z);
    if (zahl)
        return zahl;
    // Best effort: the old list with the old count is the state before the change. Should this
    // write fail too, the reader's clamping to the count still yields the old persons.
    if (vorher.AnzahlPersonen > 0) {
        Personen neu = z.personen;
        z.personen = vorher;
        PersonenlisteSpeichern(z);
        z.personen = std::move(neu);
    }
    return zahl;
}

QString beiseitegelegterName(const QString& datei) {
    return datei + QStringLiteral(".geloescht");
}

Personendateiloeschung::Personendateiloeschung(const ProgrammZustand& z)
    : datenordner_(z.datenordner()) {
    if (lageDerKennung(z) == Kennungslage::Brauchbar)
        dateien_ = {z.optionendatei(), z.ergebnisdatei()};
}

Dateiergebnis Personendateiloeschung::beiseitelegen() {
    for (const QString& name : dateien_) {
        bool vorhanden = false;
        // A link or a folder of that name is not the person's file: it is not deleted with it.
        Dateiergebnis e = gewoehnlicheDateiOderNichts(name, vorhanden);
        if (e && vorhanden && !umbenennen(name, beiseitegelegterName(name)))
            e = Dateiergebnis::ausFehlernummer(errno, name);
        if (!e) {
            zuruecklegen();
            return e;
        }
        if (vorhanden)
            beiseite_ << name;
    }
    // Both names are gone from the folder on the disk before the person list changes.
    if (!beiseite_.isEmpty())
        if (const Dateiergebnis e = ordnerSynchronisieren(datenordner_); !e) {
            zuruecklegen();
            return e;
        }
    return Dateiergebnis::gelungen();
}

Dateiergebnis Personendateiloeschung::zuruecklegen() {
    Dateiergebnis ergebnis;
    for (const QString& name : beiseite_)
        if (!umbenennen(beiseitegelegterName(name), name) && ergebnis)
            ergebnis = Dateiergebnis::ausFehlernummer(errno, name);
    beiseite_.clear();
    ordnerSynchronisieren(datenordner_);
    return ergebnis;
}

Dateiergebnis Personendateiloeschung::entfernen() {
    Dateiergebnis ergebnis;
    for (const QString& name : beiseite_) {
        const QString beiseite = beiseitegelegterName(name);
        if (::unlink(QFile::encodeName(beiseite).constData()) != 0 && ergebnis)
            ergebnis = Dateiergebnis::ausFehlernummer(errno, beiseite);
    }
    beiseite_.clear();
    ordnerSynchronisieren(datenordner_);
    return ergebnis;
}

int liegengebliebeneSpeicherdateienEntfernen(const ProgrammZustand& z) {
    // The temporary names of the saves: the data file's name, a dot, six letters or digits.
    static const QRegularExpression muster(
        QStringLiteral("^(init\\.dat|list\\.dat|.+_Opt\\.dat|.+_Stats\\.dat)\\.[A-Za-z0-9]{6}$"));
    const QDir ordner(z.datenordner());
    int entfernt = 0;
    const QStringList namen = ordner.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : namen) {
        if (!muster.match(name).hasMatch())
            continue;
        const QFileInfo info(ordner.filePath(name));
        // Only regular files: a link or a folder of that name is not ours.
        if (info.isSymLink() || !info.isFile())
            continue;
        if (QFile::remove(info.filePath()))
            ++entfernt;
    }
    return entfernt;
}

int unterbrocheneLoeschungenAbschliessen(const ProgrammZustand& z) {
    static const QRegularExpression muster(QStringLiteral("^(.+)_(Opt|Stats)\\.dat\\.geloescht$"));
    const QDir ordner(z.datenordner());
    const QStringList namen = ordner.entryList({QStringLiteral("*.geloescht")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    if (namen.isEmpty())
        return 0;

    // Read as the main menu reads them, but nothing is created.
    QByteArray zahl;
    QByteArray liste;
    if (!dateiLesen(z.personenzahldatei(), zahl) || !dateiLesen(z.personenlistendatei(), liste))
        return 0;
    Personen personen;
    personen.AnzahlPersonen = personenzahlDekodieren(zahl);
    personenlisteDekodieren(liste, personen);

    int erledigt = 0;
    for (const QString& name : namen) {
        const QRegularExpressionMatch treffer = muster.match(name);
        const QString beiseite = ordner.filePath(name);
        bool vorhanden = false;
        if (!treffer.hasMatch() || !gewoehnlicheDateiOderNichts(beiseite, vorhanden) || !vorhanden)
            continue;
        const QString datei = beiseite.chopped(QStringLiteral(".geloescht").size());
        if (personen.position(treffer.captured(1)) > 0) {
            bool belegt = false;
            // Never over a file of that name: the deletion had moved it away, so one there now is
            // newer. The set-aside one then stays where it is.
            if (gewoehnlicheDateiOderNichts(datei, belegt) && !belegt &&
                umbenennen(beiseite, datei))
                ++erledigt;
        } else if (QFile::remove(beiseite)) {
            ++erledigt;
        }
    }
    ordnerSynchronisieren(z.datenordner());
    return erledigt;
}

Dateiergebnis PersonendateienLoeschen(ProgrammZustand& z) {
    return mitPersonendateien(z, [&z] {
        Personendateiloeschung loeschung(z);
        if (const Dateiergebnis e = loeschung.beiseitelegen(); !e)
            return e;
        return loeschung.entfernen();
    });
}
