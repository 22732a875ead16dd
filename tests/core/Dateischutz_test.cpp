// Data files that are links, hard links or special files: nothing is ever read or written through
// them outside the data folder; what the program creates is private to the user; deletions cut
// short are completed at the next start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "core/Dateien.h"
#include "core/Datenablage.h"
#include "tests/support/Fallname.h"
#include "tests/support/TestUmgebung.h"

namespace {

// Everything below a folder, links not followed: type, rights, size, content and time. (Not the
// number of hard links: a save replaces the data folder's name, which leaves a file elsewhere
// with one link less and otherwise untouched.)
std::map<std::string, std::string> abbild(const QString& ordner) {
    std::map<std::string, std::string> ergebnis;
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        struct stat info {};
        ::lstat(QFile::encodeName(pfad).constData(), &info);
        std::string eintrag = std::to_string(info.st_mode) + " " + std::to_string(info.st_size) +
                              " " + std::to_string(info.st_mtim.tv_nsec);
        if (S_ISREG(info.st_mode)) {
            QFile f(pfad);
            if (f.open(QIODevice::ReadOnly))
                eintrag += " " + f.readAll().toHex().toStdString();
        }
        if (S_ISLNK(info.st_mode))
            eintrag += " -> " + QFile::symLinkTarget(pfad).toStdString();
        ergebnis[pfad.mid(ordner.size()).toStdString()] = eintrag;
    }
    return ergebnis;
}

// What lies in place of a data file, pointing to the folder `draussen` beside the data folder.
struct Eingriff {
    const char* name;
    std::function<bool(const QString& datei, const QString& draussen)> anlegen;
    Dateifehler erwartet;  // Keiner: reading, saving and deleting work, on the data folder only
};

const Eingriff eingriffe[] = {
    {"Verweis auf eine Datei draußen",
     [](const QString& d, const QString& dr) { return QFile::link(dr + "/notizen.txt", d); },
     Dateifehler::Verweis},
    {"Verweis ins Leere draußen",
     [](const QString& d, const QString& dr) { return QFile::link(dr + "/neu.txt", d); },
     Dateifehler::Verweis},
    {"Verweis auf einen Ordner draußen",
     [](const QString& d, const QString& dr) { return QFile::link(dr + "/ordner", d); },
     Dateifehler::Verweis},
    {"Verweis auf sich selbst", [](const QString& d, const QString&) { return QFile::link(d, d); },
     Dateifehler::Verweis},
    {"FIFO",
     [](const QString& d, const QString&) {
         return ::mkfifo(QFile::encodeName(d).constData(), 0600) == 0;
     },
     Dateifehler::KeineDatei},
    {"harter Verweis auf eine Datei draußen",
     [](const QString& d, const QString& dr) {
         return ::link(QFile::encodeName(dr + "/notizen.txt").constData(),
                       QFile::encodeName(d).constData()) == 0;
     },
     Dateifehler::Keiner},
};

struct Datei {
    const char* name;
    std::function<Dateiergebnis(ProgrammZustand&)> laden;
    std::function<Dateiergebnis(ProgrammZustand&)> speichern;
    bool personendatei;  // deleted with the person
};

const Datei dateien[] = {
    {"Anna_Stats.dat", ErgebnisseLaden, ErgebnisseSpeichern, true},
    {"Anna_Opt.dat", OptionenLaden, OptionenSpeichern, true},
    {"init.dat", PersonenzahlLaden,
     [](ProgrammZustand& z) {
         z.personenlisteLesbar = true;
         return PersonenzahlSpeichern(z);
     },
     false},
    {"list.dat", PersonenlisteLaden,
     [](ProgrammZustand& z) {
         z.personenlisteLesbar = true;
         z.personen.AnzahlPersonen = 1;
         return PersonenlisteSpeichern(z);
     },
     false},
};

class VerweiseUndSonderdateien : public ::testing::TestWithParam<std::tuple<Eingriff, Datei>> {};

// Nothing is written outside the data folder through them.
TEST_P(VerweiseUndSonderdateien, NichtsWirdAusserhalbGeschrieben) {
    const auto& [e, d] = GetParam();
    TestUmgebung u;
    ProgrammZustand& z = *u.zustand;
    z.personen.Personenkennung = QStringLiteral("Anna");
    z.personen.AnzahlPersonen = 1;
    z.personen.Personenliste[1] = QStringLiteral("Anna");
    const QString draussen = u.ordner() + "/draussen";
    ASSERT_TRUE(QDir().mkpath(draussen + "/ordner"));
    u.schreiben("draussen/notizen.txt", QByteArray(99, 'n'));
    const QString pfad = z.datenordner() + "/" + d.name;
    ASSERT_TRUE(e.anlegen(pfad, draussen));
    const auto draussenVorher = abbild(draussen);
    const auto datenVorher = abbild(z.datenordner());

    const Dateiergebnis erwartet{e.erwartet, 0, e.erwartet == Dateifehler::Keiner ? "" : pfad};
    const auto ohneNummer = [](Dateiergebnis r) {
        r.fehlernummer = 0;
        return r;
    };
    EXPECT_EQ(ohneNummer(d.laden(z)), erwartet);
    EXPECT_EQ(ohneNummer(d.speichern(z)), erwartet);
    if (d.personendatei) {
        EXPECT_EQ(ohneNummer(PersonendateienLoeschen(z)), erwartet);
    }

    EXPECT_EQ(abbild(draussen), draussenVorher) << "written outside the data folder";
    EXPECT_FALSE(QFile::exists(draussen + "/neu.txt"));
    if (e.erwartet != Dateifehler::Keiner) {
        // Refused: the thing in place of the file stays exactly as it was, and its
        // message names it and says why.
        EXPECT_EQ(abbild(z.datenordner()), datenVorher);
        const QString text = speicherfehlerText(d.speichern(z));
        EXPECT_TRUE(text.startsWith("Die Datei\r\n" + pfad + "\r\n")) << text.toStdString();
        EXPECT_TRUE(text.contains(e.erwartet == Dateifehler::Verweis
                                      ? QStringLiteral("Verweis")
                                      : QStringLiteral("keine gewöhnliche Datei")))
            << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(, VerweiseUndSonderdateien,
                         ::testing::Combine(::testing::ValuesIn(eingriffe),
                                            ::testing::ValuesIn(dateien)),
                         [](const ::testing::TestParamInfo<std::tuple<Eingriff, Datei>>& fall) {
                             return fallname(std::string(std::get<0>(fall.param).name) + " als " +
                                             std::get<1>(fall.param).name);
                         });

TEST(Dateischutz, AusfuhrZielAlsVerweisWirdAbgewiesen) {
    QTemporaryDir tmp;
    const QString ordner = tmp.path() + "/Export";
    const QString draussen = tmp.path() + "/draussen";
    ASSERT_TRUE(QDir().mkpath(ordner) && QDir().mkpath(draussen));
    QFile notiz(draussen + "/notizen.txt");
    ASSERT_TRUE(notiz.open(QIODevice::WriteOnly) && notiz.write(QByteArray(99, 'n')) == 99);
    notiz.close();
    const QString ziel = ordner + "/Anna_Messungen.csv";
    ASSERT_TRUE(QFile::link(draussen + "/notizen.txt", ziel));
    const auto vorher = abbild(draussen);

    // Written whole (CSV files) and put in place (a PDF written beside it first).
    EXPECT_EQ(dateiErsetzen(ziel, "neu").fehler, Dateifehler::Verweis);
    const QString vorlaeufig = ordner + "/.druck.pdf";
    QFile pdf(vorlaeufig);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly) && pdf.write("%PDF") == 4);
    pdf.close();
    EXPECT_EQ(dateiEinsetzen(vorlaeufig, ziel).fehler, Dateifehler::Verweis);
    EXPECT_TRUE(QFile::exists(vorlaeufig)) << "left for the caller to remove";

    EXPECT_EQ(abbild(draussen), vorher);
    EXPECT_EQ(QFile::symLinkTarget(ziel), draussen + "/notizen.txt");
}

// Rights of a file or folder, without the type.
mode_t rechte(const QString& pfad) {
    struct stat info {};
    ::lstat(QFile::encodeName(pfad).constData(), &info);
    return info.st_mode & 07777;
}

// The rights are set exactly, whatever the umask lets through.
class OffeneUmask {
public:
    OffeneUmask() : alt_(::umask(0)) {}
    ~OffeneUmask() { ::umask(alt_); }

private:
    mode_t alt_;
};

TEST(Dateischutz, NachDemErstenStartIstAllesPrivat) {
    OffeneUmask umask;
    QTemporaryDir wurzel;
    const Ordnerlage lage =
        ordnerlageBestimmen(wurzel.path() + "/bin", wurzel.path() + "/xdg", wurzel.path());
    ASSERT_EQ(ordnerlageAnlegen(lage), QString());
    EXPECT_EQ(rechte(wurzel.path() + "/xdg"), 0700u);
    EXPECT_EQ(rechte(wurzel.path() + "/xdg/Glitzertupfjagen"), 0700u);
    EXPECT_EQ(rechte(lage.daten), 0700u);

    // A first person, as the main menu, the settings screen and a run leave it.
    ProgrammZustand z(lage);
    ASSERT_TRUE(PersonenzahlLaden(z));
    z.personen.Personenkennung = "Anna";
    ASSERT_TRUE(OptionenLaden(z));
    ASSERT_TRUE(ErgebnisseLaden(z));
    z.personen.AnzahlPersonen = 1;
    z.personen.Personenliste[1] = "Anna";
    ASSERT_TRUE(PersonenzahlUndListeSpeichern(z, Personen{}));
    OptionenZuruecksetzen(z.optionen, z.standard);
    ASSERT_TRUE(OptionenSpeichern(z));
    z.ergebnisse.AnzahlMessungen = 1;
    ASSERT_TRUE(ErgebnisseSpeichern(z));

    const QStringList namen =
        QDir(lage.daten)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(namen, QStringList({"Anna_Opt.dat", "Anna_Stats.dat", "init.dat", "list.dat"}));
    for (const QString& name : namen)
        EXPECT_EQ(rechte(lage.daten + "/" + name), 0600u) << name.toStdString();
}

TEST(Dateischutz, EinMitDerGruppeGeteilterOrdnerTeiltAuchNeueDateien) {
    OffeneUmask umask;
    TestUmgebung u;
    ProgrammZustand& z = *u.zustand;
    // Shared on purpose: the group may read, write and enter; new files get its group.
    ASSERT_EQ(::chmod(QFile::encodeName(z.datenordner()).constData(), 02770), 0);
    z.personen.Personenkennung = "Anna";
    ASSERT_TRUE(OptionenLaden(z));
    ASSERT_TRUE(ErgebnisseSpeichern(z));
    EXPECT_EQ(rechte(z.optionendatei()), 0660u);
    EXPECT_EQ(rechte(z.ergebnisdatei()), 0660u);
    EXPECT_EQ(rechte(z.datenordner()), 02770u) << "an existing folder keeps its rights";

    // An older file readable by everybody keeps what it gives owner and group, not others.
    ASSERT_EQ(::chmod(QFile::encodeName(z.datenordner()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(z.optionendatei()).constData(), 0644), 0);
    ASSERT_TRUE(OptionenSpeichern(z));
    EXPECT_EQ(rechte(z.optionendatei()), 0640u);
    ASSERT_TRUE(PersonenzahlLaden(z));
    EXPECT_EQ(rechte(z.personenzahldatei()), 0600u);
}

class UnterbrocheneLoeschungen : public ::testing::TestWithParam<bool> {};

// With the person list readable or not (then nothing is put back or removed).
TEST_P(UnterbrocheneLoeschungen, WerdenBeimStartAbgeschlossen) {
    const bool listeLesbar = GetParam();
    struct Eintrag {
        const char* name;
        const char* danach;  // the name it has afterwards, "" when removed
    };
    const Eintrag eintraege[] = {
        {"Anna_Opt.dat.geloescht", "Anna_Opt.dat"},            // listed: put back
        {"Anna_Stats.dat.geloescht", "Anna_Stats.dat"},        //
        {"Zoe_Stats.dat.geloescht", ""},                       // not listed: removed
        {"Bert_Opt.dat.geloescht", "Bert_Opt.dat.geloescht"},  // a newer file is there: stays
        {"Bert_Opt.dat", "Bert_Opt.dat"},
        {"Carl.geloescht", "Carl.geloescht"},  // not a person file
    };
    TestUmgebung u;
    ProgrammZustand& z = *u.zustand;
    u.schreiben("Daten/init.dat", QByteArray("\x02\x00", 2));
    if (listeLesbar)
        u.schreiben("Daten/list.dat", "\"\"\r\n\"Anna\"\r\n\"Bert\"\r\n\"Zoe\"\r\n");
    else
        ASSERT_TRUE(QDir().mkpath(z.personenlistendatei()));
    for (const Eintrag& e : eintraege)
        u.schreiben(QStringLiteral("Daten/") + e.name, e.name);
    // A link named like a set-aside file is not one.
    ASSERT_TRUE(QFile::link(u.ordner() + "/irgendwo", z.datenordner() + "/Carl_Opt.dat.geloescht"));

    EXPECT_EQ(unterbrocheneLoeschungenAbschliessen(z), listeLesbar ? 3 : 0);
    for (const Eintrag& e : eintraege) {
        const QString danach = QStringLiteral("Daten/") + (listeLesbar ? e.danach : e.name);
        if (*e.danach || !listeLesbar) {
            EXPECT_EQ(u.lesen(danach), QByteArray(e.name)) << e.name;
        }
    }
    if (listeLesbar) {
        EXPECT_FALSE(u.existiert("Daten/Zoe_Stats.dat.geloescht"));
        EXPECT_FALSE(u.existiert("Daten/Anna_Opt.dat.geloescht"));
    }
    EXPECT_TRUE(QFileInfo(z.datenordner() + "/Carl_Opt.dat.geloescht").isSymLink());
}

INSTANTIATE_TEST_SUITE_P(, UnterbrocheneLoeschungen, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& fall) {
                             return std::string(fall.param ? "ListeLesbar" : "ListeUnlesbar");
                         });

}  // namespace
