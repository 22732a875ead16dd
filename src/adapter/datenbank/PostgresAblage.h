#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "adapter/datenbank/Laufspool.h"
#include "adapter/datenbank/PgVerbindung.h"
#include "core/Ablage.h"

struct Datenbankwahl;

// Persons, settings and runs in a PostgreSQL database that several training computers
// ("stations") share. Every save is one transaction; a run is added to the person's runs, never
// written over them, so stations saving at once lose nothing. Each station keeps its own current
// person. While a station trains a person it holds a lock on it in its database session, which
// the server releases when the station's connection ends, also when the station dies: another
// station cannot train or delete that person meanwhile and is told which station has it.
// Run k's valid reaction times as a command's text for the column laeufe.zeiten (bytea): two
// bytes each, little-endian, as in the results file.
QByteArray zeitenAlsFeld(const Ergebnisse& e, int k);

// A new run's mark (its column herkunft): a UUID of version 7, the time in milliseconds in its
// first 48 bits, the rest random. Marks made one after the other lie side by side in the index
// that keeps them unique, so a save writes into the index pages the saves before it wrote, not
// into a random one of all of them: after each checkpoint the first change of a page puts the
// whole page into the WAL, and random marks made that 8 kB for nearly every save.
QByteArray laufmarke();

class PostgresAblage : public Ablage {
public:
    // `verbindung`: libpq keywords and values; `station`: this computer's name.
    PostgresAblage(std::vector<std::pair<QByteArray, QByteArray>> verbindung, QString station);

    // The store a configuration chose (its libpq service).
    static std::shared_ptr<PostgresAblage> ausWahl(const Datenbankwahl& wahl);

    // Connects, creates or upgrades the tables and signs the station in. Fails when the server
    // cannot be reached or refuses.
    Dateiergebnis verbinden();

    // The message telling that the database could not be opened at start.
    static QString nichtErreichbarText(const Dateiergebnis& e);

    Dateiergebnis optionenLaden(ProgrammZustand& z) override;
    Dateiergebnis optionenSpeichern(ProgrammZustand& z) override;
    // When the connection is lost, the runs this store loaded for the person before are kept
    // (the run then ending is appended to them and waits in the spool).
    Dateiergebnis ergebnisseLaden(ProgrammZustand& z) override;
    // A run that cannot reach the server, also after connecting again, is kept in the spool
    // (Dateifehler::Zwischengespeichert); the spool is delivered first.
    Dateiergebnis ergebnisseSpeichern(ProgrammZustand& z) override;
    Dateiergebnis personenzahlLaden(ProgrammZustand& z) override;
    Dateiergebnis personenlisteLaden(ProgrammZustand& z) override;
    Dateiergebnis personenlisteSpeichern(ProgrammZustand& z) override;
    Dateiergebnis personenzahlUndListeSpeichern(ProgrammZustand& z,
                                                const Personen& vorher) override;
    std::unique_ptr<Personenloeschung> loeschungVorbereiten(const ProgrammZustand& z) override;
    // Fails also for a person not in the list (deleted at another station meanwhile).
    Dateiergebnis trainingBeginnen(const ProgrammZustand& z) override;
    void trainingBeenden() override;
    QString beimStartAufraeumen(const ProgrammZustand& z) override;
    // The runs delivered from the spool since the last call, with person, day and time.
    QString hinweiseAbholen() override;
    // The service, the server when connected, this station's name, and runs still waiting.
    QString datenortText(const ProgrammZustand& z) override;

    const QString& station() const { return station_; }
    PgVerbindung& verbindung() { return v_; }

    // Takes the person's lock for this station (several times: as often released), or says
    // which station holds it. Used by training and deletion. A lock lost with the connection is
    // taken again on the new one.
    Dateiergebnis personSperren(const QString& kennung);
    void personFreigeben(const QString& kennung);
    // Inside a transaction that removes the person's data: fails (Dateifehler::Belegt, naming the
    // station) while another station holds its lock, and keeps others from taking it until the
    // transaction ends.
    Dateiergebnis nichtAnderswoTrainiert(const QString& kennung);

    // Delivers the runs waiting in the spool of the data folder; returns how many. Each one
    // delivered is told by the next hinweiseAbholen().
    int spoolAusliefern(const QString& datenordner);

private:
    // Connected (again, after a loss) and signed in, the locks of a lost session taken again.
    Dateiergebnis bereit();
    // Creates or upgrades the tables and signs the station in on the open connection.
    Dateiergebnis anmelden();
    // Takes the person's lock in this session, or says which station holds it.
    Dateiergebnis sperreNehmen(const QString& kennung);
    Dateiergebnis belegtDurch(const QByteArray& nummer);
    // Adds runs von..bis of `e` to the person's runs in one transaction, each with its mark.
    Dateiergebnis laeufeEinfuegen(const QString& kennung, const Ergebnisse& e, int von, int bis,
                                  const std::vector<QByteArray>& herkunft);

    PgVerbindung v_;
    QString station_;
    // The runs of which person were loaded, and how many: a save adds those beyond.
    QString geladenFuer_;
    int geladen_ = 0;
    QByteArray letzteMarke_;  // the mark of the last of them (text form), empty with none
    // The locks this session holds: identifier, the person's number it is taken on, how often.
    struct Sperre {
        QString kennung;
        QByteArray nummer;
        int anzahl = 0;
    };
    std::vector<Sperre> sperren_;
    std::vector<Sperre> verloreneSperren_;  // held by a session that ended, to be taken again
    bool angemeldet_ = false;               // signed in on the open connection
    QString trainiert_;                     // the person trained here now, locked
    QStringList ausgeliefert_;              // runs delivered from the spool, not yet told
};

// The folder in the data folder where runs wait that could not reach the database.
QString spoolordner(const QString& datenordner);
