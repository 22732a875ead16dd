#include "adapter/datenbank/PostgresAblage.h"

#include <QDateTime>
#include <QDir>
#include <QSet>
#include <QUuid>
#include <QtEndian>
#include <algorithm>

#include "adapter/datenbank/Datenbankwahl.h"
#include "adapter/datenbank/Schema.h"
#include "core/ProgrammZustand.h"

namespace {

// The class of the program's advisory lock on a person trained or being deleted (second key: its
// number). Class 4712 is the adding of runs to one person by the previous version's stations
// (glitzer_lauf_anfuegen).
constexpr const char* sperreVersuchen = "select pg_try_advisory_lock(4711, $1::integer)";
constexpr const char* sperreLoesen = "select pg_advisory_unlock(4711, $1::integer)";

// A run added as the person's next one, numbered in the insert itself: the highest number so far
// + 1. When another station took that number meanwhile, the key (person, number) refuses it and
// no row comes back: the run is numbered again. A run whose mark is there already (a delivery
// repeated) adds nothing, and so does an empty identifier, which is no person's (the command's
// use at connecting). A plain statement, not a server function: the server process plans it from
// catalogs it has read anyway, where a function's first call in a session loads and compiles its
// language (about 10 ms of a core, at every station's first save).
constexpr const char* laufAnfuegen =
    "insert into laeufe (kennung, nummer, datum, uhrzeit, median, naechste_sollzeit, "
    "reservewert, mittelwert, standardabweichung, auslassungen, fehlerrueckmeldungen, zeiten, "
    "herkunft) "
    "select $1, coalesce(max(nummer), 0) + 1, $2::float8, $3::float8, $4::int2, $5::int2, "
    "$6::int2, $7::float8, $8::float8, $9::int2, $10::int2, $11::bytea, $12::uuid "
    "from laeufe where kennung = $1 having $1 <> '' "
    "on conflict do nothing returning nummer";
constexpr const char* laufVorhanden = "select 1 from laeufe where herkunft = $1::uuid";
// The person's runs, in the server's binary form: the times as the bytes they are stored as, the
// numbers exactly; the last one's mark as text.
constexpr const char* laeufeLesen =
    "select datum, uhrzeit, median, naechste_sollzeit, reservewert, mittelwert, "
    "standardabweichung, auslassungen, fehlerrueckmeldungen, zeiten, herkunft from laeufe "
    "where kennung = $1 order by nummer limit $2";
// The number and mark of the person's last run (no row: no runs). Runs are only ever added, with
// the next number, or removed all together with the person, so the last number is how many there
// are, and every run has a mark of its own: when both are what this station loaded or saved last,
// the runs are the ones it holds. One step down the key's index, however many runs there are.
constexpr const char* laeufeStand =
    "select nummer, herkunft::text from laeufe where kennung = $1 order by nummer desc limit 1";
// A station saving runs of one person while others save runs of the same person gives up
// after so many numbers taken before it.
constexpr int nummernVersuche = 50;

// How long libpq waits for a server to answer when the service sets no connect_timeout.
constexpr const char* verbindungsfristSekunden = "5";

std::vector<QString> listeAus(const Personen& p) {
    std::vector<QString> liste;
    const int anzahl = std::clamp<int>(p.AnzahlPersonen, 0, Personen::Kapazitaet);
    for (int i = 1; i <= anzahl; ++i)
        liste.push_back(p.Personenliste[static_cast<size_t>(i)]);
    return liste;
}

bool enthaelt(const std::vector<QString>& liste, const QString& kennung) {
    return std::find(liste.begin(), liste.end(), kennung) != liste.end();
}

// The times of run k from the column's bytes (two each, little-endian), at most MaxReaktionen;
// returns how many. A statistics screen reads up to a million of them.
int zeitenLesen(const char* roh, int laenge, Ergebnisse& e, int k) {
    const int n = std::min(laenge / 2, Ergebnisse::MaxReaktionen);
    for (int i = 1; i <= n; ++i)
        e.Reaktionszeiten(k, i) = qFromLittleEndian<int16_t>(roh + 2 * (i - 1));
    return n;
}

class Datenbankloeschung : public Personenloeschung {
public:
    Datenbankloeschung(PostgresAblage& ablage, QString kennung)
        : ablage_(ablage), kennung_(std::move(kennung)) {}
    ~Datenbankloeschung() override { freigeben(); }

    // Nothing is moved: the person's data go with it from the list, in the list's transaction.
    // Until then the person is locked, so no other station begins to train it.
    Dateiergebnis beiseitelegen() override {
        if (kennung_.isEmpty())
            return Dateiergebnis::gelungen();
        Dateiergebnis e = ablage_.personSperren(kennung_);
        gesperrt_ = static_cast<bool>(e);
        return e;
    }
    Dateiergebnis zuruecklegen() override {
        freigeben();
        return Dateiergebnis::gelungen();
    }
    // Also the data of an identifier that was not in the list; never of a person another station
    // trains meanwhile.
    Dateiergebnis entfernen() override {
        Dateiergebnis e;
        if (!kennung_.isEmpty())
            e = ablage_.verbindung().transaktion([this]() -> Dateiergebnis {
                if (Dateiergebnis f = ablage_.nichtAnderswoTrainiert(kennung_); !f)
                    return f;
                if (Dateiergebnis f = ablage_.verbindung().ausfuehren(
                        "delete from einstellungen where kennung = $1", {kennung_.toUtf8()});
                    !f)
                    return f;
                return ablage_.verbindung().ausfuehren("delete from laeufe where kennung = $1",
                                                       {kennung_.toUtf8()});
            });
        freigeben();
        return e;
    }

private:
    void freigeben() {
        if (gesperrt_)
            ablage_.personFreigeben(kennung_);
        gesperrt_ = false;
    }

    PostgresAblage& ablage_;
    QString kennung_;
    bool gesperrt_ = false;
};

}  // namespace

QByteArray zeitenAlsFeld(const Ergebnisse& e, int k) {
    const int n = std::clamp<int>(e.AnzahlGueltigerReaktionen[static_cast<size_t>(k)], 0,
                                  Ergebnisse::MaxReaktionen);
    QByteArray roh(2 * n, Qt::Uninitialized);
    for (int i = 1; i <= n; ++i)
        qToLittleEndian<int16_t>(e.Reaktionszeiten(k, i), roh.data() + 2 * (i - 1));
    return pgBytea(roh);
}

QByteArray laufmarke() {
    QByteArray bytes = QUuid::createUuid().toRfc4122();  // random, with the variant's bits set
    const auto ms = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
    for (int i = 0; i < 6; ++i)
        bytes[i] = static_cast<char>((ms >> (40 - 8 * i)) & 0xff);
    bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x70);  // version 7
    return QUuid::fromRfc4122(bytes).toByteArray(QUuid::WithoutBraces);
}

QString spoolordner(const QString& datenordner) {
    return datenordner + QStringLiteral("/Datenbank-Warteschlange");
}

PostgresAblage::PostgresAblage(std::vector<std::pair<QByteArray, QByteArray>> verbindung,
                               QString station)
    : v_(std::move(verbindung)), station_(std::move(station)) {}

std::shared_ptr<PostgresAblage> PostgresAblage::ausWahl(const Datenbankwahl& wahl) {
    // A server that does not answer must not hold the screen for minutes: libpq gives up on a
    // server after this many seconds unless the service in pg_service.conf sets its own
    // connect_timeout (the service comes before the environment).
    if (qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT"))
        qputenv("PGCONNECT_TIMEOUT", verbindungsfristSekunden);
    return std::make_shared<PostgresAblage>(
        std::vector<std::pair<QByteArray, QByteArray>>{
            {"service", wahl.dienst.toUtf8()}, {"fallback_application_name", "Glitzertupfjagen"}},
        wahl.station);
}

QString PostgresAblage::nichtErreichbarText(const Dateiergebnis& e) {
    return QStringLiteral(
               "Die %1 kann nicht geöffnet werden.\r\n%2\r\nDas Programm wird beendet; die "
               "Daten liegen in der Datenbank, nicht auf diesem Computer. Bitte wenden Sie sich "
               "an die Administration.")
        .arg(e.datei, dateifehlerGrund(e));
}

Dateiergebnis PostgresAblage::verbinden() {
    return bereit();
}

Dateiergebnis PostgresAblage::anmelden() {
    if (Dateiergebnis e = schemaEinrichten(v_); !e)
        return e;
    if (Dateiergebnis e = v_.ausfuehren(
            "insert into stationen (name, serverprozess) values ($1, pg_backend_pid()) "
            "on conflict (name) do update set serverprozess = excluded.serverprozess",
            {station_.toUtf8()});
        !e)
        return e;
    // The commands of this program find rows by a person's identifier or a station's name, or read
    // the short person list whole; no best plan depends on the value: a prepared command is
    // planned once, at its first use, and from then on only run. Left to itself the server plans
    // each of the first five runs of a command anew, and those are a station's first saves after
    // its start: planning was half of the server's work for the save screen's question. Only a
    // head start, as below.
    v_.ausfuehren("set plan_cache_mode = force_generic_plan");
    // The save's command once for no person (it adds nothing): the server process reads what it
    // needs of the catalogs now, at the station's start, not at the first save after a run. Only
    // a head start: should it fail, the save finds out and says so.
    v_.vorbereitetAusfuehren(
        "lauf_anfuegen", laufAnfuegen,
        std::vector<QByteArray>{"", "0", "0", "0", "0", "0", "0", "0", "0", "0", "\\x",
                                QUuid().toByteArray(QUuid::WithoutBraces)});
    // So is the save screen's question whether the runs it holds are still the person's.
    v_.vorbereitetAusfuehren("laeufe_stand", laeufeStand, {QByteArray()});
    return Dateiergebnis::gelungen();
}

Dateiergebnis PostgresAblage::bereit() {
    bool neu = false;
    if (Dateiergebnis e = v_.sicherstellen(&neu); !e)
        return e;
    if (neu) {
        // A new session holds none of the old one's locks (the server was restarted, or the
        // station follows a promoted standby): they are taken again once signed in.
        angemeldet_ = false;
        for (Sperre& sperre : sperren_)
            verloreneSperren_.push_back(std::move(sperre));
        sperren_.clear();
    }
    if (angemeldet_)
        return Dateiergebnis::gelungen();
    if (Dateiergebnis e = anmelden(); !e)
        return e;
    angemeldet_ = true;
    // A lock another station took meanwhile stays lost: a training here goes on and its run is
    // kept all the same; a deletion begun here is refused when it comes to removing the person.
    for (const Sperre& sperre : std::exchange(verloreneSperren_, {})) {
        const Dateiergebnis e = sperreNehmen(sperre.kennung);
        if (e.fehler == Dateifehler::Verbindung) {  // gone again: on the next connection
            verloreneSperren_.push_back(sperre);
            continue;
        }
        if (e && !sperren_.empty() && sperren_.back().kennung == sperre.kennung)
            sperren_.back().anzahl = sperre.anzahl;
        if (!e && sperre.kennung == trainiert_)
            trainiert_.clear();
    }
    return Dateiergebnis::gelungen();
}

Dateiergebnis PostgresAblage::optionenLaden(ProgrammZustand& z) {
    const QString& kennung = z.personen.Personenkennung;
    if (kennung.isEmpty())
        return Dateiergebnis::gelungen();
    PgAntwort a;
    Dateiergebnis e = bereit();
    if (e)
        e = v_.ausfuehren("select datensatz from einstellungen where kennung = $1",
                          {kennung.toUtf8()}, &a);
    // Filled also when nothing could be read, so that a person never takes over the settings of
    // the one chosen before.
    optionenDekodieren(e && a.zeilen() == 1 ? pgByteaLesen(a.bytes(0, 0)) : QByteArray(),
                       z.optionen);
    return e;
}

Dateiergebnis PostgresAblage::optionenSpeichern(ProgrammZustand& z) {
    const QString& kennung = z.personen.Personenkennung;
    if (kennung.isEmpty())
        return Dateiergebnis::gelungen();
    if (Dateiergebnis e = bereit(); !e)
        return e;
    return v_.ausfuehren(
        "insert into einstellungen (kennung, datensatz) values ($1, $2) "
        "on conflict (kennung) do update set datensatz = excluded.datensatz",
        {kennung.toUtf8(), pgBytea(optionenKodieren(z.optionen))});
}

Dateiergebnis PostgresAblage::ergebnisseLaden(ProgrammZustand& z) {
    const QString& kennung = z.personen.Personenkennung;
    if (kennung.isEmpty())
        return Dateiergebnis::gelungen();
    spoolAusliefern(z.datenordner());
    PgAntwort a;
    bool unveraendert = false;
    const auto abfragen = [&]() -> Dateiergebnis {
        if (Dateiergebnis f = bereit(); !f)
            return f;
        // The runs held here are still the person's (as after this station's own save, when the
        // save screen reads them before appending the next run): a short question instead of
        // all runs with all their times again.
        if (geladenFuer_ == kennung && z.ergebnisse.AnzahlMessungen == geladen_) {
            PgAntwort stand;
            if (Dateiergebnis f = v_.vorbereitetAusfuehren("laeufe_stand", laeufeStand,
                                                           {kennung.toUtf8()}, &stand);
                !f)
                return f;
            unveraendert = stand.zeilen() == 0
                               ? geladen_ == 0 && letzteMarke_.isEmpty()
                               : stand.zeilen() == 1 && stand.ganzzahl(0, 0) == geladen_ &&
                                     stand.bytes(0, 1) == letzteMarke_;
            if (unveraendert)
                return Dateiergebnis::gelungen();
        }
        return v_.vorbereitetAusfuehren("laeufe_lesen", laeufeLesen,
                                        {kennung.toUtf8(), pgZahl(Ergebnisse::Kapazitaet)}, &a,
                                        true);
    };
    Dateiergebnis e = abfragen();
    // A connection found dead is made anew once.
    if (e.fehler == Dateifehler::Verbindung)
        e = abfragen();
    // The server went away during a run: the runs loaded before it are still the person's, and
    // the run that ended can be appended to them and kept until the server is back.
    if (e.fehler == Dateifehler::Verbindung && geladenFuer_ == kennung &&
        z.ergebnisse.AnzahlMessungen == geladen_)
        return Dateiergebnis::gelungen();
    if (e && unveraendert)
        return e;
    Ergebnisse& erg = z.ergebnisse;
    erg.leeren();
    geladenFuer_.clear();
    geladen_ = 0;
    letzteMarke_.clear();
    if (!e)
        return e;
    for (int zeile = 0; zeile < a.zeilen(); ++zeile) {
        const int k = zeile + 1;
        const auto k_ = static_cast<size_t>(k);
        erg.Datum[k_] = a.binaerKommazahl(zeile, 0);
        erg.Uhrzeit[k_] = a.binaerKommazahl(zeile, 1);
        erg.Median[k_] = a.binaerKurz(zeile, 2);
        erg.NaechsteSollzeit[k_] = a.binaerKurz(zeile, 3);
        erg.Reservewert[k_] = a.binaerKurz(zeile, 4);
        erg.Mittelwert[k_] = a.binaerKommazahl(zeile, 5);
        erg.Standardabweichung[k_] = a.binaerKommazahl(zeile, 6);
        erg.Auslassungen[k_] = a.binaerKurz(zeile, 7);
        erg.Fehlerrueckmeldungen[k_] = a.binaerKurz(zeile, 8);
        const int n = zeitenLesen(a.roh(zeile, 9), a.laenge(zeile, 9), erg, k);
        erg.AnzahlGueltigerReaktionen[k_] = static_cast<int16_t>(n);
    }
    erg.AnzahlMessungen = static_cast<int16_t>(a.zeilen());
    geladenFuer_ = kennung;
    geladen_ = a.zeilen();
    if (a.zeilen() > 0 && a.laenge(a.zeilen() - 1, 10) == 16)
        letzteMarke_ = QUuid::fromRfc4122(QByteArrayView(a.roh(a.zeilen() - 1, 10), 16))
                           .toByteArray(QUuid::WithoutBraces);
    return Dateiergebnis::gelungen();
}

Dateiergebnis PostgresAblage::laeufeEinfuegen(const QString& kennung, const Ergebnisse& erg,
                                              int von, int bis,
                                              const std::vector<QByteArray>& herkunft) {
    const QByteArray name = kennung.toUtf8();
    // With a single run one command in its own transaction: one round trip, one commit.
    const auto einfuegen = [&](int k) -> Dateiergebnis {
        const auto k_ = static_cast<size_t>(k);
        const QByteArray& marke = herkunft[static_cast<size_t>(k - von)];
        const std::vector<QByteArray> werte{name,
                                            pgKommazahl(erg.Datum[k_]),
                                            pgKommazahl(erg.Uhrzeit[k_]),
                                            pgZahl(erg.Median[k_]),
                                            pgZahl(erg.NaechsteSollzeit[k_]),
                                            pgZahl(erg.Reservewert[k_]),
                                            pgKommazahl(erg.Mittelwert[k_]),
                                            pgKommazahl(erg.Standardabweichung[k_]),
                                            pgZahl(erg.Auslassungen[k_]),
                                            pgZahl(erg.Fehlerrueckmeldungen[k_]),
                                            zeitenAlsFeld(erg, k),
                                            marke};
        for (int versuch = 0; versuch < nummernVersuche; ++versuch) {
            PgAntwort a;
            if (Dateiergebnis e =
                    v_.vorbereitetAusfuehren("lauf_anfuegen", laufAnfuegen, werte, &a);
                !e || a.zeilen() == 1)
                return e;
            if (Dateiergebnis e =
                    v_.vorbereitetAusfuehren("lauf_vorhanden", laufVorhanden, {marke}, &a);
                !e || a.zeilen() == 1)
                return e;
        }
        Dateiergebnis e = Dateiergebnis::mit(Dateifehler::Datenbank, v_.bezeichnung());
        e.zusatz = QStringLiteral(
                       "Für %1 speichern gerade andere Trainingscomputer so viele Trainings, dass "
                       "dieses keine Nummer bekam.")
                       .arg(kennung);
        return e;
    };
    if (von == bis)
        return einfuegen(von);
    return v_.transaktion([&]() -> Dateiergebnis {
        for (int k = von; k <= bis; ++k)
            if (Dateiergebnis f = einfuegen(k); !f)
                return f;
        return Dateiergebnis::gelungen();
    });
}

Dateiergebnis PostgresAblage::ergebnisseSpeichern(ProgrammZustand& z) {
    const QString& kennung = z.personen.Personenkennung;
    if (kennung.isEmpty())
        return Dateiergebnis::gelungen();
    const Ergebnisse& erg = z.ergebnisse;
    // The runs loaded are stored already; those appended since are added after whatever other
    // stations added meanwhile.
    const int bereits = geladenFuer_ == kennung ? geladen_ : 0;
    const int anzahl = std::clamp<int>(erg.AnzahlMessungen, 0, Ergebnisse::Kapazitaet);
    if (anzahl <= bereits)
        return Dateiergebnis::gelungen();
    std::vector<QByteArray> herkunft;
    for (int k = bereits + 1; k <= anzahl; ++k)
        herkunft.push_back(laufmarke());

    // Older waiting runs first, so that the runs keep their order where possible.
    spoolAusliefern(z.datenordner());
    Dateiergebnis e = bereit();
    if (e)
        e = laeufeEinfuegen(kennung, erg, bereits + 1, anzahl, herkunft);
    // The connection may have died since the last command: once more on a new one. Should the
    // first attempt have been committed after all, the marks keep the runs from being doubled.
    if (e.fehler == Dateifehler::Verbindung) {
        e = bereit();
        if (e)
            e = laeufeEinfuegen(kennung, erg, bereits + 1, anzahl, herkunft);
    }
    // Not taken, for whatever reason (the server gone, full, or refusing): the run is kept here.
    if (!e) {
        Laufspool spool(spoolordner(z.datenordner()));
        for (int k = bereits + 1; k <= anzahl; ++k)
            if (const Dateiergebnis f =
                    spool.ablegen(kennung, herkunft[static_cast<size_t>(k - bereits - 1)], erg, k);
                !f)
                return f;
        geladenFuer_ = kennung;
        geladen_ = anzahl;
        letzteMarke_ = herkunft.back();
        Dateiergebnis gemerkt =
            Dateiergebnis::mit(Dateifehler::Zwischengespeichert, spool.ordner());
        gemerkt.zusatz = dateifehlerZusatz(e);
        return gemerkt;
    }
    if (e) {
        geladenFuer_ = kennung;
        geladen_ = anzahl;
        letzteMarke_ = herkunft.back();
    }
    return e;
}

int PostgresAblage::spoolAusliefern(const QString& datenordner) {
    const Laufspool spool(spoolordner(datenordner));
    const QStringList wartende = spool.wartende();
    if (wartende.isEmpty() || !bereit())
        return 0;
    int ausgeliefert = 0;
    // A copy left by a delivery cut short after its commit adds nothing, and is not told twice.
    QSet<QByteArray> marken;
    for (const QString& datei : wartende) {
        Laufspool::Lauf lauf;
        if (!Laufspool::lesen(datei, lauf))
            continue;
        if (const Dateiergebnis f =
                laeufeEinfuegen(lauf.kennung, lauf.ergebnisse, 1, 1, {lauf.herkunft});
            !f) {
            // Gone again: the rest waits too. Refused: this one waits, the others may go.
            if (f.fehler == Dateifehler::Verbindung)
                break;
            continue;
        }
        Laufspool::entfernen(datei);
        ++ausgeliefert;
        if (!marken.contains(lauf.herkunft))
            ausgeliefert_ << laufBeschreibung(lauf);
        marken.insert(lauf.herkunft);
    }
    return ausgeliefert;
}

Dateiergebnis PostgresAblage::personenzahlLaden(ProgrammZustand& z) {
    PgAntwort a;
    const auto zaehlen = [&]() -> Dateiergebnis {
        if (Dateiergebnis f = bereit(); !f)
            return f;
        return v_.ausfuehren("select count(*) from personen", {}, &a);
    };
    Dateiergebnis e = zaehlen();
    // The main menu's first command: a connection found dead only now (the server restarted
    // meanwhile) is made anew once, so that the menu shows what a reachable server holds.
    if (e.fehler == Dateifehler::Verbindung)
        e = zaehlen();
    z.personenlisteLesbar = static_cast<bool>(e);
    z.personenlisteFehler = e;
    z.personen.AnzahlPersonen =
        e ? static_cast<int16_t>(std::clamp<long long>(a.ganzzahl(0, 0), 0, Personen::Kapazitaet))
          : 0;
    return e;
}

Dateiergebnis PostgresAblage::personenlisteLaden(ProgrammZustand& z) {
    Personen& p = z.personen;
    PgAntwort liste;
    PgAntwort aktuell;
    Dateiergebnis e = bereit();
    if (e)
        e = v_.ausfuehren("select kennung from personen order by nummer limit $1",
                          {pgZahl(Personen::Kapazitaet)}, &liste);
    if (e)
        e = v_.ausfuehren("select aktuelle_kennung from stationen where name = $1",
                          {station_.toUtf8()}, &aktuell);
    if (!e) {
        z.personenlisteLesbar = false;
        z.personenlisteFehler = e;
        return e;
    }
    for (int i = 1; i <= Personen::Kapazitaet; ++i)
        p.Personenliste[static_cast<size_t>(i)].clear();
    for (int zeile = 0; zeile < liste.zeilen(); ++zeile)
        p.Personenliste[static_cast<size_t>(zeile + 1)] = liste.text(zeile, 0);
    p.AnzahlPersonen = static_cast<int16_t>(liste.zeilen());
    p.Personenkennung = aktuell.zeilen() == 1 ? aktuell.text(0, 0) : QString();
    return e;
}

Dateiergebnis PostgresAblage::personenlisteSpeichern(ProgrammZustand& z) {
    if (!z.personenlisteLesbar)
        return z.personenlisteFehler;
    if (Dateiergebnis e = bereit(); !e)
        return e;
    return v_.ausfuehren("update stationen set aktuelle_kennung = $2 where name = $1",
                         {station_.toUtf8(), z.personen.Personenkennung.toUtf8()});
}

Dateiergebnis PostgresAblage::personenzahlUndListeSpeichern(ProgrammZustand& z,
                                                            const Personen& vorher) {
    if (!z.personenlisteLesbar)
        return z.personenlisteFehler;
    // Only what changed here: persons other stations added or removed meanwhile stay as they are.
    const std::vector<QString> neu = listeAus(z.personen);
    const std::vector<QString> alt = listeAus(vorher);
    const auto speichern = [&]() -> Dateiergebnis {
        if (Dateiergebnis e = bereit(); !e)
            return e;
        return v_.transaktion([&]() -> Dateiergebnis {
            for (const QString& kennung : neu)
                if (!enthaelt(alt, kennung))
                    if (Dateiergebnis e = v_.ausfuehren(
                            "insert into personen (kennung) values ($1) on conflict do nothing",
                            {kennung.toUtf8()});
                        !e)
                        return e;
            for (const QString& kennung : alt)
                if (!enthaelt(neu, kennung)) {
                    // Also when this station's lock on the person was lost with its connection.
                    if (Dateiergebnis e = nichtAnderswoTrainiert(kennung); !e)
                        return e;
                    // No station keeps it as its current person: chosen there again, it would be
                    // trained without a list entry.
                    for (const char* befehl :
                         {"delete from personen where kennung = $1",
                          "delete from einstellungen where kennung = $1",
                          "delete from laeufe where kennung = $1",
                          "update stationen set aktuelle_kennung = '' where aktuelle_kennung = $1"})
                        if (Dateiergebnis e = v_.ausfuehren(befehl, {kennung.toUtf8()}); !e)
                            return e;
                }
            return v_.ausfuehren("update stationen set aktuelle_kennung = $2 where name = $1",
                                 {station_.toUtf8(), z.personen.Personenkennung.toUtf8()});
        });
    };
    Dateiergebnis e = speichern();
    // A connection found dead only now is made anew once; adding and removing are harmless to
    // repeat, should the first attempt have been committed after all.
    if (e.fehler == Dateifehler::Verbindung)
        e = speichern();
    return e;
}

std::unique_ptr<Personenloeschung> PostgresAblage::loeschungVorbereiten(const ProgrammZustand& z) {
    return std::make_unique<Datenbankloeschung>(*this, z.personen.Personenkennung);
}

Dateiergebnis PostgresAblage::personSperren(const QString& kennung) {
    if (Dateiergebnis e = bereit(); !e)
        return e;
    for (Sperre& sperre : sperren_)
        if (sperre.kennung == kennung) {
            ++sperre.anzahl;
            return Dateiergebnis::gelungen();
        }
    return sperreNehmen(kennung);
}

Dateiergebnis PostgresAblage::sperreNehmen(const QString& kennung) {
    PgAntwort a;
    // A person not (yet) in the list has nothing another station could be training.
    if (Dateiergebnis e =
            v_.ausfuehren("select nummer from personen where kennung = $1", {kennung.toUtf8()}, &a);
        !e || a.zeilen() == 0)
        return e;
    const QByteArray nummer = a.bytes(0, 0);
    if (Dateiergebnis e = v_.ausfuehren(sperreVersuchen, {nummer}, &a); !e)
        return e;
    if (a.bytes(0, 0) == "t") {
        sperren_.push_back({kennung, nummer, 1});
        return Dateiergebnis::gelungen();
    }
    return belegtDurch(nummer);
}

Dateiergebnis PostgresAblage::nichtAnderswoTrainiert(const QString& kennung) {
    // A lock for the transaction: granted at once when this session holds the person's lock, or
    // nobody does; then no station can begin to train the person before the deletion is done.
    PgAntwort a;
    if (Dateiergebnis e = v_.ausfuehren(
            "select nummer, pg_try_advisory_xact_lock(4711, nummer::integer) from personen "
            "where kennung = $1",
            {kennung.toUtf8()}, &a);
        !e || a.zeilen() == 0 || a.bytes(0, 1) == "t")
        return e;
    return belegtDurch(a.bytes(0, 0));
}

Dateiergebnis PostgresAblage::belegtDurch(const QByteArray& nummer) {
    PgAntwort a;
    Dateiergebnis belegt = Dateiergebnis::mit(Dateifehler::Belegt, v_.bezeichnung());
    if (v_.ausfuehren("select s.name from pg_locks l join stationen s on s.serverprozess = l.pid "
                      "where l.locktype = 'advisory' and l.classid = 4711 "
                      "and l.objid = $1::bigint::oid and l.objsubid = 2 and l.granted",
                      {nummer}, &a) &&
        a.zeilen() > 0)
        belegt.zusatz = a.text(0, 0);
    else
        belegt.zusatz = QStringLiteral("?");
    return belegt;
}

void PostgresAblage::personFreigeben(const QString& kennung) {
    // Released while the connection was lost: not to be taken again.
    for (auto it = verloreneSperren_.begin(); it != verloreneSperren_.end(); ++it)
        if (it->kennung == kennung) {
            if (--it->anzahl == 0)
                verloreneSperren_.erase(it);
            return;
        }
    for (auto it = sperren_.begin(); it != sperren_.end(); ++it) {
        if (it->kennung != kennung)
            continue;
        if (--it->anzahl > 0)
            return;
        const QByteArray nummer = it->nummer;
        sperren_.erase(it);
        // Gone with the session anyway when the connection was lost.
        v_.ausfuehren(sperreLoesen, {nummer});
        return;
    }
}

Dateiergebnis PostgresAblage::trainingBeginnen(const ProgrammZustand& z) {
    const QString& kennung = z.personen.Personenkennung;
    if (kennung == trainiert_)
        return Dateiergebnis::gelungen();
    trainingBeenden();
    Dateiergebnis e = personSperren(kennung);
    const bool gesperrt = std::any_of(sperren_.begin(), sperren_.end(),
                                      [&](const Sperre& s) { return s.kennung == kennung; });
    if (e && !gesperrt) {
        // Not in the list: deleted at another station since this one read it. Its runs would be
        // kept without a list entry, out of everybody's sight.
        e = Dateiergebnis::mit(Dateifehler::Datenbank, v_.bezeichnung());
        e.zusatz = QStringLiteral("%1 steht nicht mehr in der Personenliste.").arg(kennung);
    }
    if (e)
        trainiert_ = kennung;
    return e;
}

void PostgresAblage::trainingBeenden() {
    if (trainiert_.isEmpty())
        return;
    personFreigeben(trainiert_);
    trainiert_.clear();
}

namespace {

// Runs that still wait in the spool, or an empty text.
QString wartendText(const QString& datenordner) {
    const Laufspool spool(spoolordner(datenordner));
    const auto wartend = spool.wartende().size();
    if (wartend == 0)
        return {};
    return QStringLiteral(
               "%1 Trainingsergebnis(se) warten auf diesem Computer im Ordner\r\n%2\r\nauf die "
               "Übertragung in die Datenbank; sie werden beim nächsten Speichern oder "
               "Programmstart übertragen.")
        .arg(wartend)
        .arg(QDir::toNativeSeparators(spool.ordner()));
}

}  // namespace

QString PostgresAblage::beimStartAufraeumen(const ProgrammZustand& z) {
    spoolAusliefern(z.datenordner());
    QStringList texte;
    for (const QString& text : {hinweiseAbholen(), wartendText(z.datenordner())})
        if (!text.isEmpty())
            texte << text;
    return texte.join(QStringLiteral("\r\n\r\n"));
}

QString PostgresAblage::hinweiseAbholen() {
    if (ausgeliefert_.isEmpty())
        return {};
    const QString text = ausgeliefertText(ausgeliefert_);
    ausgeliefert_.clear();
    return text;
}

QString PostgresAblage::datenortText(const ProgrammZustand& z) {
    QString text = QStringLiteral("Ihre Daten liegen in der ") + v_.bezeichnung();
    if (const QString server = v_.server(); !server.isEmpty())
        text += QStringLiteral(" auf dem Server ") + server;
    text += QStringLiteral(".\r\nDieser Trainingscomputer heißt dort „%1“.").arg(station_);
    if (const QString wartend = wartendText(z.datenordner()); !wartend.isEmpty())
        text += QStringLiteral("\r\n") + wartend;
    return text;
}
