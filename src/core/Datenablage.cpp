#include "core/Datenablage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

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

// Runs `arbeit` on the current person's files: nothing to do (true) without a current person,
// refused (false) for an unusable identifier.
template <typename Arbeit>
bool mitPersonendateien(const ProgrammZustand& z, Arbeit arbeit) {
    switch (lageDerKennung(z)) {
        case Kennungslage::Leer:
            return true;
        case Kennungslage::Unbrauchbar:
            return false;
        case Kennungslage::Brauchbar:
            return arbeit();
    }
    return false;
}

// A name beside `pfad` that nothing has: the file's name with six letters or digits appended,
// as an interrupted save leaves it, so that the next start removes what a crash left moved
// aside.
QString freierBeiseiteName(const QString& pfad) {
    static const char zeichen[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int versuch = 0; versuch < 100; ++versuch) {
        QString name = pfad + QLatin1Char('.');
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(zeichen[QRandomGenerator::global()->bounded(62)]);
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink())
            return name;
    }
    return {};
}

}  // namespace

bool OptionenLaden(ProgrammZustand& z) {
    return mitPersonendateien(z, [&z] {
        QByteArray daten;
        const bool gelesen = dateiLesenOderAnlegen(z.optionendatei(), daten);
        // Even when reading failed the record is filled (with zeros), so that a new person
        // never takes over the settings of the person chosen before.
        optionenDekodieren(daten, z.optionen);
        return gelesen;
    });
}

bool OptionenSpeichern(ProgrammZustand& z) {
    return mitPersonendateien(
        z, [&z] { return dateiUeberschreiben(z.optionendatei(), optionenKodieren(z.optionen)); });
}

bool ErgebnisseLaden(ProgrammZustand& z) {
    return mitPersonendateien(z, [&z] {
        QByteArray daten;
        const bool gelesen = dateiLesenOderAnlegen(z.ergebnisdatei(), daten);
        ergebnisseDekodieren(daten, z.ergebnisse);
        return gelesen;
    });
}

bool ErgebnisseSpeichern(ProgrammZustand& z) {
    return mitPersonendateien(z, [&z] {
        return dateiUeberschreiben(z.ergebnisdatei(), ergebnisseKodieren(z.ergebnisse));
    });
}

bool PersonenzahlLaden(ProgrammZustand& z) {
    QByteArray daten;
    const bool gelesen = dateiLesenOderAnlegen(z.personenzahldatei(), daten);
    z.personenlisteLesbar = gelesen;
    z.personen.AnzahlPersonen = personenzahlDekodieren(daten);
    return gelesen;
}

bool PersonenzahlSpeichern(ProgrammZustand& z) {
    if (!z.personenlisteLesbar)
        return false;
    // The list file never holds more than the capacity, so neither may the count.
    const auto anzahl =
        static_cast<int16_t>(std::clamp<int>(z.personen.AnzahlPersonen, 0, Personen::Kapazitaet));
    return dateiUeberschreiben(z.personenzahldatei(), personenzahlKodieren(anzahl));
}

bool PersonenlisteLaden(ProgrammZustand& z) {
    // A missing list reads as one without items: no person is current and the list is empty.
    QByteArray daten;
    const bool gelesen = dateiLesen(z.personenlistendatei(), daten);
    if (!gelesen)
        z.personenlisteLesbar = false;
    personenlisteDekodieren(daten, z.personen);
    return gelesen;
}

bool PersonenlisteSpeichern(ProgrammZustand& z) {
    if (!z.personenlisteLesbar)
        return false;
    if (z.personen.AnzahlPersonen <= 0)
        return true;
    Personen zuSchreiben = z.personen;
    if (lageDerKennung(z) == Kennungslage::Unbrauchbar)
        zuSchreiben.Personenkennung.clear();
    return dateiErsetzen(z.personenlistendatei(), personenlisteKodieren(zuSchreiben));
}

bool PersonenzahlUndListeSpeichern(ProgrammZustand& z, const Personen& vorher) {
    if (!PersonenlisteSpeichern(z))
        return false;
    if (PersonenzahlSpeichern(z))
        return true;
    // Best effort: the old list with the old count is the state before the change. Should this
    // write fail too, the reader's clamping to the count still yields the old persons.
    if (vorher.AnzahlPersonen > 0) {
        Personen neu = z.personen;
        z.personen = vorher;
        PersonenlisteSpeichern(z);
        z.personen = std::move(neu);
    }
    return false;
}

Personendateiloeschung::Personendateiloeschung(const ProgrammZustand& z)
    : ohnePerson_(lageDerKennung(z) == Kennungslage::Leer) {
    if (lageDerKennung(z) == Kennungslage::Brauchbar)
        dateien_ = {z.optionendatei(), z.ergebnisdatei()};
}

bool Personendateiloeschung::beiseitelegen() {
    // Without a current person there is nothing to do; an unusable identifier names no file.
    if (dateien_.isEmpty())
        return ohnePerson_;
    for (const QString& name : dateien_) {
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink())
            continue;
        // A folder of that name is not the person's file; it is not deleted with the person.
        if (info.isDir() && !info.isSymLink()) {
            zuruecklegen();
            return false;
        }
        const QString beiseite = freierBeiseiteName(name);
        if (beiseite.isEmpty() || !QFile::rename(name, beiseite)) {
            zuruecklegen();
            return false;
        }
        verschoben_.push_back({name, beiseite});
    }
    return true;
}

bool Personendateiloeschung::zuruecklegen() {
    bool alle = true;
    for (const Verschoben& v : verschoben_)
        alle = QFile::rename(v.beiseite, v.name) && alle;
    verschoben_.clear();
    return alle;
}

bool Personendateiloeschung::entfernen() {
    bool alle = true;
    for (const Verschoben& v : verschoben_)
        alle = QFile::remove(v.beiseite) && alle;
    verschoben_.clear();
    return alle;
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

bool PersonendateienLoeschen(ProgrammZustand& z) {
    Personendateiloeschung loeschung(z);
    return loeschung.beiseitelegen() && loeschung.entfernen();
}

QString speicherfehlerText(const ProgrammZustand& z) {
    return QStringLiteral(
               "Die Daten konnten nicht gespeichert werden.\r\n"
               "Bitte prüfen Sie, ob der Ordner\r\n%1\r\nvorhanden und beschreibbar ist.")
        .arg(QDir::toNativeSeparators(z.datenordner()));
}
