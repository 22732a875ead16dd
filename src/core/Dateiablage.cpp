/*
 * Serves the store from the data folder's files by passing each operation on to the function of
 * the same name in Datenablage.h, and each deletion step to a Personendateiloeschung. Beginning
 * and ending training do nothing and always succeed. The start clean-up removes leftover save
 * files, then completes cut-short deletions. dateiablage hands every caller one shared instance.
 */
#include <QDir>
#include <QtGlobal>

#include "core/Ablage.h"
#include "core/Datenablage.h"
#include "core/ProgrammZustand.h"

namespace {

class Dateiloeschung : public Personenloeschung {
public:
    // The file deletion is built from z when the deletion is prepared; each step below forwards to
    // it.
    explicit Dateiloeschung(const ProgrammZustand& z) : dateien_(z) {}
    Dateiergebnis beiseitelegen() override { return dateien_.beiseitelegen(); }
    Dateiergebnis zuruecklegen() override { return dateien_.zuruecklegen(); }
    Dateiergebnis entfernen() override { return dateien_.entfernen(); }

private:
    Personendateiloeschung dateien_;
};

// The files of one data folder, used by one computer (or one program at a time): nothing to
// lock, the state tells which folder.
class Dateiablage : public Ablage {
public:
    Dateiergebnis optionenLaden(ProgrammZustand& z) override { return OptionenLaden(z); }
    Dateiergebnis optionenSpeichern(ProgrammZustand& z) override { return OptionenSpeichern(z); }
    Dateiergebnis ergebnisseLaden(ProgrammZustand& z) override { return ErgebnisseLaden(z); }
    Dateiergebnis ergebnisseSpeichern(ProgrammZustand& z) override {
        return ErgebnisseSpeichern(z);
    }
    Dateiergebnis personenzahlLaden(ProgrammZustand& z) override { return PersonenzahlLaden(z); }
    Dateiergebnis personenlisteLaden(ProgrammZustand& z) override { return PersonenlisteLaden(z); }
    Dateiergebnis personenlisteSpeichern(ProgrammZustand& z) override {
        return PersonenlisteSpeichern(z);
    }
    Dateiergebnis personenzahlUndListeSpeichern(ProgrammZustand& z,
                                                const Personen& vorher) override {
        return PersonenzahlUndListeSpeichern(z, vorher);
    }
    std::unique_ptr<Personenloeschung> loeschungVorbereiten(const ProgrammZustand& z) override {
        return std::make_unique<Dateiloeschung>(z);
    }
    // Always succeeds, so with files alone a person is never reported as Dateifehler::Belegt.
    Dateiergebnis trainingBeginnen(const ProgrammZustand&) override {
        return Dateiergebnis::gelungen();
    }
    void trainingBeenden() override {}
    QString beimStartAufraeumen(const ProgrammZustand& z) override {
        liegengebliebeneSpeicherdateienEntfernen(z);
        unterbrocheneLoeschungenAbschliessen(z);
        // The clean-up reports nothing: the empty text means no message for the user.
        return {};
    }
    // Nothing reaches the files later, so there is never a notice to collect.
    QString hinweiseAbholen() override { return {}; }
    QString datenortText(const ProgrammZustand& z) override {
        // Where to look for a backup.
        return QStringLiteral("Ihre Daten liegen in: ") + QDir::toNativeSeparators(z.datenordner());
    }
};

}  // namespace

std::shared_ptr<Ablage> dateiablage() {
    // Stateless: one object serves every program state.
    static const std::shared_ptr<Ablage> ablage = std::make_shared<Dateiablage>();
    // The function-local static is created once, on first call, and shared by all callers.
    return ablage;
}
