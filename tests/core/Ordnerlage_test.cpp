// Where the program keeps its data and finds its pictures and sounds.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/Ordnerlage.h"
#include "tests/support/Fallname.h"
#include "tests/support/Rechte.h"

namespace {

// How the program folder offers Daten: as a folder, as a folder without write permission, as a
// plain file, or not at all.
enum class Daten { daneben, danebenNurLesbar, danebenAlsDatei, fehlt };
// The XDG data folder is passed as an absolute path, as an empty string, or as a relative path.
enum class Xdg { gesetzt, leer, relativ };

struct Fall {
    const char* name;
    Daten daten;
    Xdg xdg;
    // Whether Bilder and Audio lie beside the program; when they don't, the installed share folder
    // is expected instead.
    bool bilderDaneben;
    bool imProgrammordner;  // expected: data in Daten/ beside the program
};

// A program folder P/bin with or without Daten/ and Bilder/ + Audio/, a home folder and an
// XDG data folder apart from it.
class Aufbau {
public:
    // Builds the tree under wurzel, a member constructed before this body runs. The read-only
    // Daten gets mode 0555 through chmod, so the write probe fails on it.
    explicit Aufbau(const Fall& f) {
        QDir().mkpath(programm());
        if (f.bilderDaneben) {
            QDir().mkpath(programm() + "/Bilder");
            QDir().mkpath(programm() + "/Audio");
        }
        if (f.daten == Daten::daneben || f.daten == Daten::danebenNurLesbar)
            QDir().mkpath(programm() + "/Daten");
        if (f.daten == Daten::danebenNurLesbar)
            chmod(QFile::encodeName(programm() + "/Daten").constData(), 0555);
        if (f.daten == Daten::danebenAlsDatei) {
            QFile datei(programm() + "/Daten");
            // An empty regular file named Daten: the name is taken but is no folder, so the data
            // must go elsewhere.
            EXPECT_TRUE(datei.open(QIODevice::WriteOnly));
        }
    }
    // All three paths lie under the temporary root and are only strings; heim and xdg are never
    // created here.
    QString programm() const { return wurzel.path() + "/P/bin"; }
    QString heim() const { return wurzel.path() + "/heim"; }
    QString xdg() const { return wurzel.path() + "/xdg"; }
    QTemporaryDir wurzel;
};

}  // namespace

namespace {

class DatenDanebenWennDerOrdnerDaIstSonstImXdgOrdner : public ::testing::TestWithParam<Fall> {};

TEST_P(DatenDanebenWennDerOrdnerDaIstSonstImXdgOrdner, Ordnerlage) {
    const Fall& f = GetParam();
    Aufbau a(f);
    // Root writes into a read-only folder unless it gives up that right.
    OhneSchreibrechteUmgehung ohneRoot;
    // Without dropping that privilege the read-only case would prove nothing, so the test fails
    // rather than passing quietly.
    if (f.daten == Daten::danebenNurLesbar && !ohneRoot.aktiv()) {
        FAIL() << "could not drop root's right to write anywhere";
    }
    // A relative XDG value is expected to be handled like an empty one: for both, the folder below
    // falls back to heim/.local/share.
    const QString xdg = f.xdg == Xdg::gesetzt   ? a.xdg()
                        : f.xdg == Xdg::relativ ? QStringLiteral("relativ/xdg")
                                                : QString();
    const Ordnerlage lage = ordnerlageBestimmen(a.programm(), xdg, a.heim());

    // Where the program's own data goes when Daten beside the program is not used.
    const QString eigener = f.xdg == Xdg::gesetzt ? a.xdg() + "/Glitzertupfjagen"
                                                  : a.heim() + "/.local/share/Glitzertupfjagen";
    // Own pictures follow the data folder in both branches.
    if (f.imProgrammordner) {
        EXPECT_EQ(lage.daten, a.programm() + "/Daten");
        EXPECT_EQ(lage.eigeneBilder, a.programm() + "/Bilder");
    } else {
        EXPECT_EQ(lage.daten, eigener + "/Daten");
        EXPECT_EQ(lage.eigeneBilder, eigener + "/Bilder");
    }
    // Installed pictures and sounds are looked up in the share folder that sits beside bin.
    const QString installiert = a.wurzel.path() + "/P/share/de.torvink.Glitzertupfjagen";
    EXPECT_EQ(lage.bilder,
              f.bilderDaneben ? a.programm() + "/Bilder" : installiert + "/Standardbilder");
    EXPECT_EQ(lage.klaenge, f.bilderDaneben ? a.programm() + "/Audio" : installiert + "/Audio");

    // The write probe runs while the Ordnerlage is worked out. On failure it names the folder and
    // the cause, and its text for the user uses CRLF line ends.
    const Dateiergebnis probe = lage.schreibprobe;
    if (f.daten == Daten::danebenNurLesbar) {
        EXPECT_EQ(probe.fehler, Dateifehler::KeineBerechtigung);
        EXPECT_EQ(probe.datei, a.programm() + "/Daten");
        const QString text = datenordnerNurLesbarText(lage);
        EXPECT_TRUE(text.startsWith("Im Datenordner\r\n" + a.programm() +
                                    "/Daten\r\n"
                                    "kann nichts gespeichert werden.\r\nEs fehlt die "
                                    "Berechtigung"))
            << text.toStdString();
    } else {
        EXPECT_TRUE(probe);
    }

    // Working it out creates nothing and leaves nothing behind.
    EXPECT_FALSE(QFileInfo::exists(eigener));
    // The probe in a usable or read-only Daten must leave no file behind, hidden ones included.
    if (f.daten == Daten::daneben || f.daten == Daten::danebenNurLesbar) {
        EXPECT_TRUE(QDir(a.programm() + "/Daten")
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                        .isEmpty());
    }
}

// The read-only case still expects Daten beside the program, while a file named Daten moves the
// data to the XDG or home folder.
INSTANTIATE_TEST_SUITE_P(
    , DatenDanebenWennDerOrdnerDaIstSonstImXdgOrdner,
    ::testing::Values(
        Fall{"daneben, XDG gesetzt", Daten::daneben, Xdg::gesetzt, true, true},
        Fall{"daneben, ohne Bilder daneben", Daten::daneben, Xdg::leer, false, true},
        // Its persons are shown, not an empty list elsewhere; the probe says why it is read-only.
        Fall{"daneben nur lesbar", Daten::danebenNurLesbar, Xdg::gesetzt, true, true},
        Fall{"Daten ist eine Datei", Daten::danebenAlsDatei, Xdg::gesetzt, true, false},
        Fall{"fehlt, XDG gesetzt", Daten::fehlt, Xdg::gesetzt, false, false},
        Fall{"fehlt, XDG leer", Daten::fehlt, Xdg::leer, false, false},
        Fall{"fehlt, XDG relativ", Daten::fehlt, Xdg::relativ, true, false}),
    NachName());

}  // namespace

// ordnerlageAnlegen returns an empty string on success and a user message otherwise. It creates
// both Daten and Bilder below the XDG folder, and a second call changes nothing.
TEST(Ordnerlage, AnlegenMachtDatenUndEigeneBilderUndMeldetWasNichtGeht) {
    QTemporaryDir wurzel;
    const Ordnerlage lage =
        ordnerlageBestimmen(wurzel.path() + "/bin", wurzel.path() + "/xdg", wurzel.path());
    EXPECT_EQ(ordnerlageAnlegen(lage), QString());
    EXPECT_TRUE(QFileInfo(wurzel.path() + "/xdg/Glitzertupfjagen/Daten").isDir());
    EXPECT_TRUE(QFileInfo(wurzel.path() + "/xdg/Glitzertupfjagen/Bilder").isDir());
    // Again, with everything there: nothing to do.
    EXPECT_EQ(ordnerlageAnlegen(lage), QString());

    // A file where a folder of the path should be: no folder can be made below it.
    QFile hindernis(wurzel.path() + "/blockiert");
    ASSERT_TRUE(hindernis.open(QIODevice::WriteOnly));
    hindernis.close();
    // The XDG path now runs through a regular file, so creating Daten below it must fail.
    const Ordnerlage unmoeglich =
        ordnerlageBestimmen(wurzel.path() + "/bin", wurzel.path() + "/blockiert", wurzel.path());
    const QString meldung = ordnerlageAnlegen(unmoeglich);
    EXPECT_TRUE(meldung.startsWith("Der Ordner für Ihre Daten konnte nicht angelegt werden:\r\n"))
        << meldung.toStdString();
    // The message names the full path that could not be made, not just the blocked part of it.
    EXPECT_TRUE(meldung.contains(wurzel.path() + "/blockiert/Glitzertupfjagen/Daten"));
}
