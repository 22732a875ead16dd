// The database server goes away under a station that is open: restarted, or replaced by its
// standby. Each test has servers of its own (Eigenserver), so the shared test server stays up.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include "adapter/datenbank/Laufspool.h"
#include "tests/datenbank/Eigenserver.h"
#include "tests/datenbank/Teststation.h"

namespace {

#define EIGENER_SERVER_NOETIG()                                                 \
    do {                                                                        \
        if (qEnvironmentVariableIsEmpty("GLITZER_PG_HOST") ||                   \
            qEnvironmentVariableIsEmpty("GLITZER_PG_BIN"))                      \
            GTEST_SKIP() << "no PostgreSQL server: scripts/test.sh starts one"; \
    } while (false)

// The medians of the person's runs as the server holds them, in their order.
std::vector<int16_t> medianeAuf(const Eigenserver& server, const QByteArray& kennung) {
    PgVerbindung v(server.parameter("postgres"));
    PgAntwort a;
    std::vector<int16_t> m;
    if (!v.sicherstellen() ||
        !v.ausfuehren("select median from laeufe where kennung = $1 order by nummer", {kennung},
                      &a))
        return m;
    for (int i = 0; i < a.zeilen(); ++i)
        m.push_back(static_cast<int16_t>(a.ganzzahl(i, 0)));
    return m;
}

}  // namespace

// Restarted between two runs, the next save connects anew and the station keeps its training
// lock; down when a run ends, the run waits on this computer, the user is told where, and the
// next save after the restart delivers it and tells which run it was.
TEST(Serverausfall, NeustartVerliertKeinenLauf) {
    EIGENER_SERVER_NOETIG();
    Eigenserver server(QStringLiteral("neustart"));
    ASSERT_TRUE(server.anlegen()) << server.protokoll().toStdString();
    auto ablage = std::make_shared<PostgresAblage>(server.parameter("postgres"), "Raum 1");
    ASSERT_TRUE(ablage->verbinden());
    QTemporaryDir programm;
    Station a(ablage, programm.path());
    ASSERT_TRUE(QDir().mkpath(a.z.datenordner()));
    a.listeLaden();
    a.anlegen("Anna");
    ASSERT_TRUE(ablage->trainingBeginnen(a.z));
    a.laufSpeichern(300, 4);

    ASSERT_TRUE(server.anhalten());
    ASSERT_TRUE(server.starten()) << server.protokoll().toStdString();
    a.laufSpeichern(301, 4);
    EXPECT_EQ(ablage->hinweiseAbholen(), QString());
    Station b(std::make_shared<PostgresAblage>(server.parameter("postgres"), "Raum 2"));
    ASSERT_TRUE(b.ablage->verbinden());
    b.z.personen.Personenkennung = "Anna";
    const Dateiergebnis belegt = b.ablage->trainingBeginnen(b.z);
    EXPECT_EQ(belegt.fehler, Dateifehler::Belegt);
    EXPECT_EQ(belegt.zusatz, "Raum 1");

    ASSERT_TRUE(server.anhalten());
    const Dateiergebnis gemerkt = a.laufBeenden(302, 4);
    ASSERT_EQ(gemerkt.fehler, Dateifehler::Zwischengespeichert);
    const QString grund = dateifehlerGrund(gemerkt);
    EXPECT_TRUE(grund.contains(QStringLiteral("ist aber nicht verloren")));
    EXPECT_TRUE(grund.contains(spoolordner(a.z.datenordner())));
    EXPECT_EQ(Laufspool(spoolordner(a.z.datenordner())).wartende().size(), 1);

    ASSERT_TRUE(server.starten()) << server.protokoll().toStdString();
    a.laufSpeichern(303, 4);
    const QString hinweis = ablage->hinweiseAbholen();
    EXPECT_TRUE(hinweis.startsWith(QStringLiteral("Ein Trainingsergebnis, das wegen")) &&
                hinweis.endsWith(QStringLiteral("\r\nAnna: Training vom 20.12.2026 um 09:41:03 "
                                                "Uhr, Median 302 ms")))
        << hinweis.toStdString();
    EXPECT_TRUE(Laufspool(spoolordner(a.z.datenordner())).wartende().isEmpty());
    EXPECT_EQ(medianeAuf(server, "Anna"), (std::vector<int16_t>{300, 301, 302, 303}));
}

// A clinic's standby: the station names both servers (a host list, only a server that takes
// writes). The primary stops: a run ending before the standby is promoted waits on this
// computer; after `pg_ctl promote` the next save goes to the new primary, the waiting run first.
TEST(Serverausfall, StationFolgtDemBefoerdertenStandby) {
    EIGENER_SERVER_NOETIG();
    Eigenserver primaer(QStringLiteral("primaer"));
    Eigenserver standby(QStringLiteral("standby"));
    ASSERT_TRUE(primaer.anlegen()) << primaer.protokoll().toStdString();
    ASSERT_TRUE(standby.alsStandbyVon(primaer)) << standby.protokoll().toStdString();

    auto parameter = primaer.parameter("postgres");
    parameter[0].second =
        QFile::encodeName(primaer.socketordner() + QLatin1Char(',') + standby.socketordner());
    parameter.emplace_back("target_session_attrs", "read-write");
    auto ablage = std::make_shared<PostgresAblage>(parameter, "Raum 1");
    ASSERT_TRUE(ablage->verbinden());
    EXPECT_TRUE(ablage->verbindung().server().startsWith(primaer.socketordner()));
    QTemporaryDir programm;
    Station a(ablage, programm.path());
    ASSERT_TRUE(QDir().mkpath(a.z.datenordner()));
    a.listeLaden();
    a.anlegen("Anna");
    a.laufSpeichern(300, 4);
    // The standby has replayed the run (bounded wait).
    for (QDeadlineTimer frist(30000); medianeAuf(standby, "Anna").empty() && !frist.hasExpired();)
        QThread::msleep(50);
    ASSERT_EQ(medianeAuf(standby, "Anna"), std::vector<int16_t>{300});

    ASSERT_TRUE(primaer.anhalten());
    EXPECT_EQ(a.laufBeenden(301, 4).fehler, Dateifehler::Zwischengespeichert);

    ASSERT_TRUE(standby.befoerdern()) << standby.protokoll().toStdString();
    a.laufSpeichern(302, 4);
    EXPECT_TRUE(ablage->verbindung().server().startsWith(standby.socketordner()))
        << ablage->verbindung().server().toStdString();
    EXPECT_TRUE(ablage->hinweiseAbholen().endsWith(QStringLiteral("Median 301 ms")));
    EXPECT_EQ(medianeAuf(standby, "Anna"), (std::vector<int16_t>{300, 301, 302}));
    EXPECT_TRUE(Laufspool(spoolordner(a.z.datenordner())).wartende().isEmpty());
}
