/*
 * Checks how the database choice is read from a config text and which config file is chosen.
 * datenbankwahlLesen is fed texts directly: a usable text yields a service and a station, and a
 * refusal yields no database and a message naming the file. datenbankWaehlen is run against
 * temporary folders that stand in for the user's own place, a colon-separated list of system
 * places and the home folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "adapter/datenbank/Datenbankwahl.h"
#include "tests/support/Fallname.h"

namespace {

// A null fehlerteil marks a usable text, where dienst and station are compared; otherwise only the
// message is checked.
struct Fall {
    const char* name;
    const char* inhalt;
    const char* dienst;      // expected, when usable
    const char* station;     // expected, when usable
    const char* fehlerteil;  // part of the message, when refused
};

const Fall faelle[] = {
    {"nur Dienst", "service=glitzer\n", "glitzer", "rechner", nullptr},
    {"mit Station und Kommentar", "# Raum 2\n service = praxis.db \nstation= Raum 2\n", "praxis.db",
     "Raum 2", nullptr},
    {"Passwort", "service=glitzer\npassword=geheim\n", nullptr, nullptr,
     "Zeile 2 enthält ein Passwort"},
    {"Passwort im Dienstnamen versteckt", "service=glitzer password=x\n", nullptr, nullptr,
     "unverständlich"},
    {"anderer Schlüssel", "host=db.praxis\n", nullptr, nullptr, "Zeile 1 ist unverständlich"},
    {"kein Dienst", "station=Raum 1\n", nullptr, nullptr, "nennt keinen Dienst"},
    {"leer", "", nullptr, nullptr, "nennt keinen Dienst"},
};

class DateiinhaltWirdGeprueft : public ::testing::TestWithParam<Fall> {};

TEST_P(DateiinhaltWirdGeprueft, Datenbankwahl) {
    const Fall& f = GetParam();
    // The third argument is the station when the text names none, so "nur Dienst" expects
    // "rechner".
    const Datenbankwahl w = datenbankwahlLesen(QStringLiteral("/etc/xdg/x.conf"),
                                               QByteArray(f.inhalt), QStringLiteral("rechner"));
    if (f.fehlerteil) {
        EXPECT_FALSE(w.datenbank());
        EXPECT_TRUE(w.fehler.contains(QString::fromUtf8(f.fehlerteil))) << w.fehler.toStdString();
        // Every refusal must name the file it came from.
        EXPECT_TRUE(w.fehler.contains(QStringLiteral("/etc/xdg/x.conf")));
    } else {
        EXPECT_TRUE(w.datenbank()) << w.fehler.toStdString();
        EXPECT_EQ(w.dienst, QString::fromUtf8(f.dienst));
        EXPECT_EQ(w.station, QString::fromUtf8(f.station));
    }
}

INSTANTIATE_TEST_SUITE_P(, DateiinhaltWirdGeprueft, ::testing::ValuesIn(faelle), NachName());

}  // namespace

TEST(Datenbankwahl, BenutzerVorComputerOhneDateiDerDatenordner) {
    QTemporaryDir d;
    const QString heim = d.path() + "/heim";
    const QString eigene = d.path() + "/eigene";
    const QString system1 = d.path() + "/sys1";
    const QString system2 = d.path() + "/sys2";
    const auto schreiben = [](const QString& ort, const QByteArray& inhalt) {
        QDir().mkpath(ort + "/Glitzertupfjagen");
        QFile f(ort + "/Glitzertupfjagen/datenbank.conf");
        // A failed ASSERT here returns only from the lambda, not from the test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    };
    // The system places are in the XDG_CONFIG_DIRS form, with the earlier place listed first.
    const QString dirs = system1 + ":" + system2;

    // No file anywhere: the data folder, no message.
    Datenbankwahl w = datenbankWaehlen(eigene, dirs, heim, "r");
    EXPECT_TRUE(w.datei.isEmpty());
    EXPECT_TRUE(w.fehler.isEmpty());
    EXPECT_FALSE(w.datenbank());

    // Each write adds a place that outranks the last: sys2 alone gives "zwei", then sys1 wins,
    // then the user's own place wins over both.
    schreiben(system2, "service=zwei\n");
    EXPECT_EQ(datenbankWaehlen(eigene, dirs, heim, "r").dienst, "zwei");
    schreiben(system1, "service=eins\n");
    EXPECT_EQ(datenbankWaehlen(eigene, dirs, heim, "r").dienst, "eins");
    schreiben(eigene, "service=meins\n");
    EXPECT_EQ(datenbankWaehlen(eigene, dirs, heim, "r").dienst, "meins");
    // Unset or relative XDG_CONFIG_HOME: ~/.config; the system place is still found without it.
    EXPECT_EQ(datenbankWaehlen("", dirs, heim, "r").dienst, "eins");
    schreiben(heim + "/.config", "service=heim\n");
    // A relative value counts as unset, so heim/.config is used and now outranks sys1.
    EXPECT_EQ(datenbankWaehlen("relativ", dirs, heim, "r").dienst, "heim");
}
