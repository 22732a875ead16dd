// Connections the server refuses, and a server that never answers: the user reads why in
// German, the administrator libpq's words below it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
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
