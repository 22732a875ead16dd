#include "core/Datenablage.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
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

bool entfernen(const QString& pfad) {
    if (!QFileInfo::exists(pfad))
        return true;
    return QFile::remove(pfad);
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
    z.personen.AnzahlPersonen = personenzahlDekodieren(daten);
    return gelesen;
}

bool PersonenzahlSpeichern(ProgrammZustand& z) {
    // The list file never holds more than the capacity, so neither may the count.
    const auto anzahl =
        static_cast<int16_t>(std::clamp<int>(z.personen.AnzahlPersonen, 0, Personen::Kapazitaet));
    return dateiUeberschreiben(z.personenzahldatei(), personenzahlKodieren(anzahl));
}

bool PersonenlisteLaden(ProgrammZustand& z) {
    // A missing list reads as one without items: no person is current and the list is empty.
    QByteArray daten;
    const bool gelesen = dateiLesen(z.personenlistendatei(), daten);
    personenlisteDekodieren(daten, z.personen);
    return gelesen;
}

bool PersonenlisteSpeichern(ProgrammZustand& z) {
    if (z.personen.AnzahlPersonen <= 0)
        return true;
    Personen zuSchreiben = z.personen;
    if (lageDerKennung(z) == Kennungslage::Unbrauchbar)
        zuSchreiben.Personenkennung.clear();
    return dateiErsetzen(z.personenlistendatei(), personenlisteKodieren(zuSchreiben));
}

bool PersonendateienLoeschen(ProgrammZustand& z) {
    return mitPersonendateien(z, [&z] {
        const bool optionenWeg = entfernen(z.optionendatei());
        const bool ergebnisseWeg = entfernen(z.ergebnisdatei());
        return optionenWeg && ergebnisseWeg;
    });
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
