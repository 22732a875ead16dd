#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <map>
#include <set>

#include "core/ProgrammZustand.h"
#include "tests/datenbank/Testdatenbank.h"

// Eight training computers save runs at the same time, two of them for the same person: every
// run arrives, each once, and the person list holds each person once.
TEST(Stationen, AchtStationenSpeichernZugleichUndKeinLaufGehtVerloren) {
    Testdatenbank db;
    TESTDATENBANK_NOETIG(db);
    // The tables exist before the stations race to create the persons.
    ASSERT_TRUE(db.station("Aufbau"));

    constexpr int stationen = 8;
    constexpr int laeufe = 30;
    std::vector<std::unique_ptr<QProcess>> prozesse;
    for (int s = 0; s < stationen; ++s) {
        // Stations 6 and 7 train the same person.
        const QString kennung =
            s >= 6 ? QStringLiteral("Gemeinsam") : QStringLiteral("Person %1").arg(s);
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(GLITZER_STATION_HELFER),
                 {QString::fromUtf8(db.host()), QString::fromUtf8(db.name()),
                  QString::fromUtf8(db.benutzer()), QStringLiteral("Station %1").arg(s), kennung,
                  QString::number(laeufe), QString::number(1000 * (s + 1))});
        prozesse.push_back(std::move(p));
    }
    for (auto& p : prozesse) {
        ASSERT_TRUE(p->waitForFinished(120000)) << "a station did not finish";
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }

    PgVerbindung v(db.parameter());
    ASSERT_TRUE(v.sicherstellen());
    PgAntwort a;
    ASSERT_TRUE(v.ausfuehren("select kennung, median, nummer from laeufe order by kennung, nummer",
                             {}, &a));
    std::map<QString, std::vector<int>> mediane;
    for (int i = 0; i < a.zeilen(); ++i) {
        mediane[a.text(i, 0)].push_back(static_cast<int>(a.ganzzahl(i, 1)));
        // Numbered 1, 2, 3, ... without gaps: the order in which the runs arrived.
        EXPECT_EQ(a.ganzzahl(i, 2), static_cast<long long>(mediane[a.text(i, 0)].size()));
    }
    ASSERT_EQ(mediane.size(), 7u);
    for (int s = 0; s < stationen; ++s) {
        const QString kennung =
            s >= 6 ? QStringLiteral("Gemeinsam") : QStringLiteral("Person %1").arg(s);
        const std::set<int> vorhanden(mediane[kennung].begin(), mediane[kennung].end());
        for (int i = 0; i < laeufe; ++i)
            EXPECT_TRUE(vorhanden.count(1000 * (s + 1) + i)) << "run " << i << " of station " << s;
    }
    EXPECT_EQ(mediane[QStringLiteral("Gemeinsam")].size(), 2u * laeufe);
    ASSERT_TRUE(v.ausfuehren("select count(*), count(distinct kennung) from personen", {}, &a));
    EXPECT_EQ(a.ganzzahl(0, 0), 7);
    EXPECT_EQ(a.ganzzahl(0, 1), 7);
}

// A station killed while it saves runs one after the other leaves whole runs only, numbered
// without a gap, and its hold on the person ends with it.
TEST(Stationen, EineBeimSpeichernGetoeteteStationHinterlaesstNurGanzeLaeufe) {
    Testdatenbank db;
    TESTDATENBANK_NOETIG(db);
    ASSERT_TRUE(db.station("Aufbau"));
    QProcess station;
    station.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    station.start(
        QStringLiteral(GLITZER_STATION_HELFER),
        {QString::fromUtf8(db.host()), QString::fromUtf8(db.name()),
         QString::fromUtf8(db.benutzer()), "Raum 1", "Anna", "1000000", "1", "trainieren"});
    ASSERT_TRUE(station.waitForStarted());

    PgVerbindung v(db.parameter());
    ASSERT_TRUE(v.sicherstellen());
    PgAntwort a;
    long long gespeichert = 0;
    for (QDeadlineTimer frist(60000); gespeichert < 20 && !frist.hasExpired(); QThread::msleep(5)) {
        ASSERT_TRUE(v.ausfuehren("select count(*) from laeufe", {}, &a));
        gespeichert = a.ganzzahl(0, 0);
    }
    ASSERT_GE(gespeichert, 20) << "the station saved too few runs to be killed among them";
    station.kill();
    ASSERT_TRUE(station.waitForFinished(10000));

    ASSERT_TRUE(
        v.ausfuehren("select count(*), max(nummer), min(length(zeiten) / 2), "
                     "max(length(zeiten) / 2) from laeufe where kennung = 'Anna'",
                     {}, &a));
    EXPECT_GE(a.ganzzahl(0, 0), gespeichert);
    EXPECT_EQ(a.ganzzahl(0, 1), a.ganzzahl(0, 0));
    EXPECT_EQ(a.ganzzahl(0, 2), 40);
    EXPECT_EQ(a.ganzzahl(0, 3), 40);

    auto andere = db.station("Raum 2");
    ASSERT_TRUE(andere);
    ProgrammZustand z(QStringLiteral("/kein/programmordner"));
    z.personen.Personenkennung = "Anna";
    Dateiergebnis frei = andere->trainingBeginnen(z);
    // The server notices the closed connection at once, the ending of its backend takes a moment.
    for (QDeadlineTimer frist(10000); !frei && !frist.hasExpired();
         frei = andere->trainingBeginnen(z))
        QThread::msleep(20);
    EXPECT_TRUE(frei) << frei.zusatz.toStdString();
}
