// Connections the server refuses, and a server that never answers: the user reads why in
// German, the administrator libpq's words below it.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <clocale>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

#include "adapter/datenbank/Datenbankwahl.h"
#include "adapter/datenbank/PgFehler.h"
#include "adapter/datenbank/PostgresAblage.h"
#include "tests/datenbank/Eigenserver.h"

namespace {

struct Anmeldefall {
    const char* benutzer;
    const char* kennwort;  // empty: none given
    const char* datenbank;
    PgFehlerart art;
    const char* technisch;  // in libpq's line
};

}  // namespace

// A server that asks roles for a password (scram-sha-256), as every practice's server does.
TEST(Verbindungsfehler, AnmeldungDatenbankUndRolleWerdenAufDeutschGenannt) {
    if (qEnvironmentVariableIsEmpty("GLITZER_PG_HOST") ||
        qEnvironmentVariableIsEmpty("GLITZER_PG_BIN"))
        GTEST_SKIP() << "no PostgreSQL server: scripts/test.sh starts one";
    Eigenserver server(QStringLiteral("anmeldung"));
    ASSERT_TRUE(server.anlegen()) << server.protokoll().toStdString();
    PgVerbindung wartung(server.parameter("postgres"));
    ASSERT_TRUE(wartung.sicherstellen());
    ASSERT_TRUE(wartung.befehleAusfuehren("create role raum2 login password 'richtig'"));
    ASSERT_TRUE(wartung.befehleAusfuehren("create database glitzer owner raum2"));
    QFile hba(server.socketordner() + QStringLiteral("/daten/pg_hba.conf"));
    ASSERT_TRUE(hba.open(QIODevice::WriteOnly | QIODevice::Truncate));
    hba.write("local all raum2 scram-sha-256\nlocal all all trust\n");
    hba.close();
    ASSERT_TRUE(wartung.befehleAusfuehren("select pg_reload_conf()"));

    const auto verbinden = [&](const Anmeldefall& f) {
        std::vector<std::pair<QByteArray, QByteArray>> parameter{
            {"host", QFile::encodeName(server.socketordner())},
            {"dbname", f.datenbank},
            {"user", f.benutzer},
            {"passfile", "/nonexistent"}};
        if (*f.kennwort)
            parameter.emplace_back("password", f.kennwort);
        return PostgresAblage(parameter, "Raum 2").verbinden();
    };
    // The server takes the new rules a moment after the reload (bounded wait).
    const Anmeldefall falsch{"raum2", "falsch", "glitzer", PgFehlerart::Anmeldung,
                             "password authentication failed for user \"raum2\""};
    for (QDeadlineTimer frist(10000); verbinden(falsch) && !frist.hasExpired();)
        QThread::msleep(50);

    const Anmeldefall faelle[] = {
        falsch,
        {"raum2", "", "glitzer", PgFehlerart::Anmeldung, "no password supplied"},
        {"raum9", "", "glitzer", PgFehlerart::KeineRolle, "role \"raum9\" does not exist"},
        {"raum2", "richtig", "glitzr", PgFehlerart::KeineDatenbank,
         "database \"glitzr\" does not exist"},
    };
    for (const Anmeldefall& f : faelle) {
        const Dateiergebnis e = verbinden(f);
        EXPECT_EQ(e.fehler, Dateifehler::Verbindung) << f.technisch;
        const QStringList zeilen =
            PostgresAblage::nichtErreichbarText(e).split(QStringLiteral("\r\n"));
        ASSERT_EQ(zeilen.size(), 4) << f.technisch;
        EXPECT_EQ(zeilen[1], pgFehlersatz(f.art)) << f.technisch;
        EXPECT_TRUE(zeilen[2].startsWith(QStringLiteral("Technische Angabe: ")) &&
                    zeilen[2].contains(QString::fromUtf8(f.technisch)))
            << zeilen[2].toStdString();
    }
    EXPECT_TRUE(verbinden({"raum2", "richtig", "glitzer", {}, ""}));
}

// A server that takes the connection and never answers (hung, or behind a firewall that
// swallows the answer): the station gives up after libpq's connect_timeout, also when the
// service in pg_service.conf sets none, and says that the server does not answer.
TEST(Verbindungsfehler, StummerServerHaeltDieStationNichtAuf) {
    QTemporaryDir ordner;
    const QByteArray socketpfad = QFile::encodeName(ordner.filePath(".s.PGSQL.5432"));
    const int stumm = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(stumm, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<size_t>(socketpfad.size()), sizeof adresse.sun_path);
    std::memcpy(adresse.sun_path, socketpfad.constData(), static_cast<size_t>(socketpfad.size()));
    ASSERT_EQ(::bind(stumm, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    ASSERT_EQ(::listen(stumm, 4), 0);  // the kernel accepts; nobody ever answers

    QFile dienste(ordner.filePath("pg_service.conf"));
    ASSERT_TRUE(dienste.open(QIODevice::WriteOnly));
    dienste.write("[stumm]\nhost=" + QFile::encodeName(ordner.path()) + "\ndbname=glitzer\n");
    dienste.close();
    const QByteArray vorherDienste = qgetenv("PGSERVICEFILE");
    const QByteArray vorherFrist = qgetenv("PGCONNECT_TIMEOUT");
    qputenv("PGSERVICEFILE", QFile::encodeName(dienste.fileName()));
    qunsetenv("PGCONNECT_TIMEOUT");

    const Datenbankwahl wahl = datenbankwahlLesen("datenbank.conf", "service=stumm\n", "x");
    const Dateiergebnis e = PostgresAblage::ausWahl(wahl)->verbinden();
    EXPECT_EQ(e.fehler, Dateifehler::Verbindung);
    EXPECT_EQ(e.zusatz.section(QStringLiteral("\r\n"), 0, 0),
              pgFehlersatz(PgFehlerart::NichtErreichbar));
    EXPECT_TRUE(e.zusatz.contains(QStringLiteral("timeout expired"))) << e.zusatz.toStdString();

    ::close(stumm);
    for (const auto& [name, wert] :
         {std::pair{"PGSERVICEFILE", vorherDienste}, std::pair{"PGCONNECT_TIMEOUT", vorherFrist}})
        if (wert.isNull())
            qunsetenv(name);
        else
            qputenv(name, wert);
}

namespace {

// A socket where a server should be that takes one connection and closes it at once (a server
// that dies while a station connects); gives up after 20 s.
class SchliessenderServer {
public:
    explicit SchliessenderServer(const QByteArray& socketpfad) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        std::memcpy(adresse.sun_path, socketpfad.constData(),
                    std::min(static_cast<size_t>(socketpfad.size()), sizeof adresse.sun_path - 1));
        bereit_ = fd_ >= 0 &&
                  ::bind(fd_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0 &&
                  ::listen(fd_, 4) == 0;
        if (bereit_)
            faden_ = std::thread([this] {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 20000) == 1)
                    ::close(::accept(fd_, nullptr, nullptr));
            });
    }
    ~SchliessenderServer() {
        if (faden_.joinable())
            faden_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool bereit() const { return bereit_; }

private:
    int fd_ = -1;
    bool bereit_ = false;
    std::thread faden_;
};

// Sets a variable of the environment for a while, and the old value back.
class Umgebungswert {
public:
    Umgebungswert(const char* name, const QByteArray& wert) : name_(name), alt_(qgetenv(name)) {
        qputenv(name, wert);
    }
    ~Umgebungswert() {
        if (alt_.isNull())
            qunsetenv(name_);
        else
            qputenv(name_, alt_);
    }

private:
    const char* name_;
    QByteArray alt_;
};

struct Sprachfall {
    const char* dienst;  // in the service file below
    PgFehlerart art;
};

}  // namespace

// A station whose user works in French or Japanese (libpq has translations for both) gets the
// same German sentence as any other: libpq's own words, by which the kind of failure is known,
// stay English. psql, whose libpq translates, shows that the station's language is in force.
TEST(Verbindungsfehler, SpracheDerStationAendertDenSatzNicht) {
    QTemporaryDir ordner;
    const QByteArray socketordner = QFile::encodeName(ordner.filePath("server"));
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(socketordner)));
    QFile dienste(ordner.filePath("pg_service.conf"));
    ASSERT_TRUE(dienste.open(QIODevice::WriteOnly));
    dienste.write("[schliesst]\nhost=" + socketordner +
                  "\ndbname=glitzer\nconnect_timeout=10\n"
                  "[vertippt]\nhost=" +
                  socketordner + "\ndbnmae=glitzer\n");
    dienste.close();
    const Umgebungswert dienstdatei("PGSERVICEFILE", QFile::encodeName(dienste.fileName()));

    const Sprachfall faelle[] = {
        {"schliesst", PgFehlerart::VerbindungAbgerissen},
        {"fehlt", PgFehlerart::Dienstangaben},
        {"vertippt", PgFehlerart::Dienstangaben},
    };
    // gettext heeds LANGUAGE in any locale but "C".
    const QByteArray vorherLocale = ::setlocale(LC_MESSAGES, nullptr);
    ASSERT_NE(::setlocale(LC_MESSAGES, "C.UTF-8"), nullptr);
    for (const char* sprache : {"fr", "ja"}) {
        const Umgebungswert sprachwahl("LANGUAGE", sprache);
        if (const QString bin = qEnvironmentVariable("GLITZER_PG_BIN"); !bin.isEmpty()) {
            QProcess psql;
            QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
            umgebung.remove(QStringLiteral("PGLOCALEDIR"));
            umgebung.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
            psql.setProcessEnvironment(umgebung);
            psql.setProcessChannelMode(QProcess::MergedChannels);
            psql.start(bin + QStringLiteral("/psql"), {QStringLiteral("service=fehlt")});
            ASSERT_TRUE(psql.waitForFinished(20000));
            const QString gesagt = QString::fromUtf8(psql.readAll());
            EXPECT_TRUE(gesagt.contains(QStringLiteral("fehlt")) &&
                        !gesagt.contains(QStringLiteral("definition of service")))
                << sprache << ": " << gesagt.toStdString();
        }
        for (const Sprachfall& f : faelle) {
            const QByteArray socketpfad = socketordner + "/.s.PGSQL.5432";
            QFile::remove(QString::fromUtf8(socketpfad));
            std::optional<SchliessenderServer> server;
            if (f.art == PgFehlerart::VerbindungAbgerissen) {
                server.emplace(socketpfad);
                ASSERT_TRUE(server->bereit());
            }
            const Datenbankwahl wahl = datenbankwahlLesen(
                "datenbank.conf", QByteArray("service=") + f.dienst + "\n", "Raum 3");
            const Dateiergebnis e = PostgresAblage::ausWahl(wahl)->verbinden();
            EXPECT_EQ(e.fehler, Dateifehler::Verbindung) << sprache << " " << f.dienst;
            EXPECT_EQ(e.zusatz.section(QStringLiteral("\r\n"), 0, 0).toStdString(),
                      pgFehlersatz(f.art).toStdString())
                << sprache << " " << f.dienst;
        }
    }
    ::setlocale(LC_MESSAGES, vorherLocale.constData());
}
