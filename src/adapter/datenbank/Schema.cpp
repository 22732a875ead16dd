#include "adapter/datenbank/Schema.h"

#include <QStringList>
#include <algorithm>

#include "adapter/datenbank/PgVerbindung.h"

namespace {

// Step k brings version k-1 to version k. Never change a step once released: add one.
//
// The tables hold what the data files hold. A person's settings record and runs are kept under
// the identifier, like the files named after it, so that settings saved for an identifier not
// (yet) in the list behave as they do with files. The list's order is the order of creation.
const char* const schritte[] = {
    // 1
    R"sql(
    create table personen (
        nummer bigint generated always as identity primary key,
        kennung text not null unique
    );
    create table einstellungen (
        kennung text primary key,
        datensatz bytea not null
    );
    create table laeufe (
        kennung text not null,
        nummer integer not null check (nummer >= 1),
        datum double precision not null,
        uhrzeit double precision not null,
        median smallint not null,
        naechste_sollzeit smallint not null,
        reservewert smallint not null,
        mittelwert double precision not null,
        standardabweichung double precision not null,
        auslassungen smallint not null,
        fehlerrueckmeldungen smallint not null,
        zeiten smallint[] not null,
        -- the run's mark, made where it was saved: a delivery repeated adds it once only
        herkunft uuid not null unique default gen_random_uuid(),
        primary key (kennung, nummer)
    );
    create table stationen (
        name text primary key,
        aktuelle_kennung text not null default '',
        serverprozess integer
    );
    )sql",
    // 2: a run's times as the results file holds them, two bytes each, little-endian, in the
    // order they came, stored uncompressed: a person's statistics read them as they lie, not a
    // million numbers printed by the server and parsed again. glitzer_lauf_anfuegen added a run
    // in one round trip; stations now do that with one plain insert (PostgresAblage), whose first
    // use costs a server process far less than a function's, and the function stays for stations
    // of the version before.
    R"sql(
    alter table laeufe add column zeiten_neu bytea;
    alter table laeufe alter column zeiten_neu set storage external;
    update laeufe set zeiten_neu = coalesce(
        (select string_agg(set_byte(set_byte(decode('0000', 'hex'), 0, t::integer & 255), 1,
                                    (t::integer >> 8) & 255), ''::bytea order by i)
         from unnest(zeiten) with ordinality as u(t, i)),
        ''::bytea);
    alter table laeufe drop column zeiten;
    alter table laeufe rename column zeiten_neu to zeiten;
    alter table laeufe alter column zeiten set not null;
    alter table laeufe add constraint laeufe_zeiten_paare check (length(zeiten) % 2 = 0);

    create function glitzer_lauf_anfuegen(
        p_kennung text, p_datum double precision, p_uhrzeit double precision,
        p_median smallint, p_naechste_sollzeit smallint, p_reservewert smallint,
        p_mittelwert double precision, p_standardabweichung double precision,
        p_auslassungen smallint, p_fehlerrueckmeldungen smallint, p_zeiten bytea,
        p_herkunft uuid) returns void
    language plpgsql as $lauf$
    begin
        -- One station at a time numbers the person's next run. The insert is a statement of
        -- its own, so it sees every run committed before the lock was granted.
        perform pg_advisory_xact_lock(4712, hashtext(p_kennung));
        insert into laeufe (kennung, nummer, datum, uhrzeit, median, naechste_sollzeit,
                            reservewert, mittelwert, standardabweichung, auslassungen,
                            fehlerrueckmeldungen, zeiten, herkunft)
        select p_kennung, coalesce(max(nummer), 0) + 1, p_datum, p_uhrzeit, p_median,
               p_naechste_sollzeit, p_reservewert, p_mittelwert, p_standardabweichung,
               p_auslassungen, p_fehlerrueckmeldungen, p_zeiten, p_herkunft
        from laeufe where kennung = p_kennung
        on conflict (herkunft) do nothing;
    end
    $lauf$;
    )sql",
};

constexpr int anzahlSchritte = static_cast<int>(sizeof schritte / sizeof schritte[0]);
static_assert(anzahlSchritte == aktuelleSchemaversion);

// Held for the whole start-up so that two stations never migrate at once.
constexpr const char* sperreSchema = "select pg_advisory_xact_lock(4711, 0)";

}  // namespace

Dateiergebnis schemaversionLesen(PgVerbindung& v, int& version) {
    version = 0;
    PgAntwort a;
    if (Dateiergebnis e = v.ausfuehren("select to_regclass('glitzer_schema') is not null", {}, &a);
        !e)
        return e;
    if (a.zeilen() != 1 || a.bytes(0, 0) != "t")
        return Dateiergebnis::gelungen();
    if (Dateiergebnis e = v.ausfuehren("select max(version) from glitzer_schema", {}, &a); !e)
        return e;
    version = a.zeilen() == 1 && !a.leer(0, 0) ? static_cast<int>(a.ganzzahl(0, 0)) : 0;
    return Dateiergebnis::gelungen();
}

Dateiergebnis schemaEinrichten(PgVerbindung& v, int bisVersion) {
    return v.transaktion([&v, bisVersion]() -> Dateiergebnis {
        if (Dateiergebnis e = v.ausfuehren(sperreSchema); !e)
            return e;
        if (Dateiergebnis e = v.ausfuehren(
                "create table if not exists glitzer_schema (version integer primary key, "
                "eingerichtet timestamptz not null default now())");
            !e)
            return e;
        int version = 0;
        if (Dateiergebnis e = schemaversionLesen(v, version); !e)
            return e;
        if (version > aktuelleSchemaversion) {
            Dateiergebnis e = Dateiergebnis::mit(Dateifehler::Datenbank, v.bezeichnung());
            e.zusatz = QStringLiteral(
                           "Die Datenbank hat die Version %1, dieses Programm kennt nur bis %2. "
                           "Bitte installieren Sie die neue Version des Programms.")
                           .arg(version)
                           .arg(aktuelleSchemaversion);
            return e;
        }
        for (int k = version + 1; k <= std::min(bisVersion, aktuelleSchemaversion); ++k) {
            if (Dateiergebnis e = v.befehleAusfuehren(schritte[k - 1]); !e)
                return e;
            if (Dateiergebnis e =
                    v.ausfuehren("insert into glitzer_schema (version) values ($1)", {pgZahl(k)});
                !e)
                return e;
        }
        return Dateiergebnis::gelungen();
    });
}
