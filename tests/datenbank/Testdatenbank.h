/*
 * Creates a database of its own per instance on the server whose socket folder GLITZER_PG_HOST
 * names, opening a maintenance connection to "postgres" for both the create and the drop. The drop
 * in the destructor runs only when the create succeeded. `parameter()` builds the libpq key/value
 * pairs that the test connections and `station()` share. The macro skips a test when no server is
 * set and fails it when the create failed.
 */
#pragma once

#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "adapter/datenbank/PgVerbindung.h"
#include "adapter/datenbank/PostgresAblage.h"

// A fresh database of its own in the throwaway server that scripts/test.sh starts (its socket
// folder in GLITZER_PG_HOST), dropped again at the end. Without that server `vorhanden()` is
// false and the tests that need it are skipped.
class Testdatenbank {
public:
    Testdatenbank() {
        host_ = qgetenv("GLITZER_PG_HOST");
        benutzer_ = qgetenv("GLITZER_PG_BENUTZER");
        if (host_.isEmpty())
            return;
        // The process id and a counter shared by all instances keep names apart across processes
        // and within one, e.g. glitzer_test_4711_1 then glitzer_test_4711_2.
        static std::atomic<int> zaehler{0};
        name_ =
            "glitzer_test_" + QByteArray::number(::getpid()) + "_" + QByteArray::number(++zaehler);
        // A database cannot be created or dropped over a connection to itself, hence "postgres".
        PgVerbindung wartung(parameter("postgres"));
        erstellt_ = wartung.sicherstellen() &&
                    wartung.befehleAusfuehren(("create database " + name_).constData());
    }
    ~Testdatenbank() {
        if (!erstellt_)
            return;
        // "with (force)" ends sessions still connected to the database, such as a station's, so
        // the drop does not fail on them.
        PgVerbindung wartung(parameter("postgres"));
        if (wartung.sicherstellen())
            wartung.befehleAusfuehren(("drop database " + name_ + " with (force)").constData());
    }

    bool vorhanden() const { return erstellt_; }
    const QByteArray& name() const { return name_; }
    const QByteArray& host() const { return host_; }
    const QByteArray& benutzer() const { return benutzer_; }

    std::vector<std::pair<QByteArray, QByteArray>> parameter(
        const QByteArray& datenbank = {}) const {
        // An empty name means this instance's own database.
        return {{"host", host_},
                {"dbname", datenbank.isEmpty() ? name_ : datenbank},
                {"user", benutzer_},
                {"fallback_application_name", "glitzer-test"}};
    }

    // A station connected to this database, its tables set up.
    std::shared_ptr<PostgresAblage> station(const QString& name) const {
        auto ablage = std::make_shared<PostgresAblage>(parameter(), name);
        const Dateiergebnis e = ablage->verbinden();
        // Null when connecting or setting up the tables fails.
        return e ? ablage : nullptr;
    }

private:
    QByteArray host_;
    QByteArray benutzer_;
    QByteArray name_;
    bool erstellt_ = false;
};

#define TESTDATENBANK_NOETIG(db)                                                \
    do {                                                                        \
        if (qEnvironmentVariableIsEmpty("GLITZER_PG_HOST"))                     \
            GTEST_SKIP() << "no PostgreSQL server: scripts/test.sh starts one"; \
        ASSERT_TRUE((db).vorhanden()) << "the test database could not be made"; \
    } while (false)
