// Saves on a full disk, and files that exist but cannot be read: a failed save is never
// reported as success, and nothing readable or unreadable is replaced by less.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "core/Dateien.h"
#include "core/Datenablage.h"
#include "tests/support/Fallname.h"
#include "tests/support/Rechte.h"
#include "tests/support/TestUmgebung.h"
#include "tests/support/VolleFestplatte.h"

namespace {

QByteArray dateiInhalt(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unlesbar>");
}

void laeufeAnhaengen(ProgrammZustand& z, int laeufe, int zeiten) {
    Ergebnisse& e = z.ergebnisse;
    for (int l = 0; l < laeufe; ++l) {
        const int k = ++e.AnzahlMessungen;
        e.Datum[k] = 45306;
        e.Median[k] = static_cast<int16_t>(300 + k);
        e.AnzahlGueltigerReaktionen[k] = static_cast<int16_t>(zeiten);
        for (int i = 1; i <= zeiten; ++i)
            e.Reaktionszeiten(k, i) = static_cast<int16_t>(200 + i);
    }
}

void personenAnlegen(ProgrammZustand& z, int anzahl, int laenge) {
    Personen& p = z.personen;
    for (int i = 1; i <= anzahl; ++i)
        p.Personenliste[static_cast<size_t>(i)] =
            QStringLiteral("Müller %1 ").arg(i).leftJustified(laenge, QLatin1Char('x'));
    p.AnzahlPersonen = static_cast<int16_t>(anzahl);
}

struct Fall {
    const char* name;
    const char* datei;                                   // below Daten/
    std::function<Dateiergebnis(ProgrammZustand&)> alt;  // writes the old file
    std::function<Dateiergebnis(ProgrammZustand&)> neu;  // changes the state and saves
    qint64 neueGroesse;                                  // about how large the new file is
};

const Fall faelle[] = {
    {"Ergebnisse unter 16 KiB", "Anna_Stats.dat",
     [](ProgrammZustand& z) {
         laeufeAnhaengen(z, 1, 30);
         return ErgebnisseSpeichern(z);
     },
     [](ProgrammZustand& z) {
         laeufeAnhaengen(z, 50, 80);
         return ErgebnisseSpeichern(z);
     },
     2 + 51 * 48 + 2 * (30 + 50 * 80)},
    {"Ergebnisse über 16 KiB", "Anna_Stats.dat",
     [](ProgrammZustand& z) {
         laeufeAnhaengen(z, 6, 100);
         return ErgebnisseSpeichern(z);
     },
     [](ProgrammZustand& z) {
         laeufeAnhaengen(z, 40, 600);
         return ErgebnisseSpeichern(z);
     },
     2 + 46 * 48 + 2 * (600 + 40 * 600)},
    {"Einstellungen", "Anna_Opt.dat",
     [](ProgrammZustand& z) {
         OptionenZuruecksetzen(z.optionen, z.standard);
         return OptionenSpeichern(z);
     },
     [](ProgrammZustand& z) {
         z.optionen.AnzahlX = 3;
         return OptionenSpeichern(z);
     },
     74},
    {"init.dat", "init.dat",
     [](ProgrammZustand& z) {
         personenAnlegen(z, 3, 10);
         return PersonenzahlSpeichern(z);
     },
     [](ProgrammZustand& z) {
         z.personen.AnzahlPersonen = 4;
         return PersonenzahlSpeichern(z);
     },
     2},
    {"list.dat unter 16 KiB", "list.dat",
     [](ProgrammZustand& z) {
         personenAnlegen(z, 300, 20);
         return PersonenlisteSpeichern(z);
     },
     [](ProgrammZustand& z) {
         personenAnlegen(z, 300, 35);
         return PersonenlisteSpeichern(z);
     },
     301 * 39},
    {"list.dat über 16 KiB", "list.dat",
     [](ProgrammZustand& z) {
         personenAnlegen(z, 300, 20);
         return PersonenlisteSpeichern(z);
     },
     [](ProgrammZustand& z) {
         personenAnlegen(z, 1000, 50);
         return PersonenlisteSpeichern(z);
     },
     1001 * 54},
};

// Saves the case's new state with `frei` bytes left and returns what went wrong, if anything.
// On a disk too full for the new file the save must fail and leave the old file as it was, and
// no temporary file; with room enough it must succeed.
std::string speichernMitPlatz(const Fall& f, qint64 frei, volle_festplatte::Art* art) {
    TestUmgebung u;
    ProgrammZustand& z = *u.zustand;
    z.personen.Personenkennung = QStringLiteral("Anna");
    const QString daten = z.datenordner();
    const QString pfad = daten + QLatin1Char('/') + QString::fromLatin1(f.datei);
    QByteArray alt;
    return volle_festplatte::ausfuehren(
        daten, frei,
        [&] {
            f.alt(z);
            alt = dateiInhalt(pfad);
        },
        [&]() -> std::string {
            if (alt.isEmpty() || alt == "<unlesbar>")
                return "the old file was not written";
            const Dateiergebnis ergebnis = f.neu(z);
            const bool gespeichert = static_cast<bool>(ergebnis);
            const bool passt = frei >= f.neueGroesse + 4096;
            const QByteArray jetzt = dateiInhalt(pfad);
            const QStringList namen =
                QDir(daten).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            std::string fehler;
            if (gespeichert != passt)
                fehler += passt ? "the save failed with room enough; "
                                : "a save that did not fit reported success; ";
            // The tmpfs is full (ENOSPC); the fallback limits the file size (EFBIG): both are
            // told as a full disk, naming the file.
            if (!passt &&
                (ergebnis.fehler != Dateifehler::DatentraegerVoll || ergebnis.datei != pfad ||
                 !speicherfehlerText(ergebnis).endsWith("Der Datenträger ist voll.")))
                fehler +=
                    "the cause is not a full disk: " + speicherfehlerText(ergebnis).toStdString() +
                    "; ";
            if (!passt && jetzt != alt)
                fehler += "the old file changed (" + std::to_string(alt.size()) + " -> " +
                          std::to_string(jetzt.size()) + " bytes); ";
            if (passt && jetzt == alt)
                fehler += "the new content is missing; ";
            for (const QString& name : namen)
                if (name != QLatin1String(f.datei) && name != QLatin1String(".fuellung"))
                    fehler += "left behind: " + name.toStdString() + "; ";
            return fehler;
        },
        art);
}

class VolleFestplatte : public ::testing::TestWithParam<Fall> {};

TEST_P(VolleFestplatte, LaesstDieAlteDateiUndMeldetDenFehler) {
    const Fall& f = GetParam();
    volle_festplatte::Art art = volle_festplatte::Art::Tmpfs;
    // Too little room: less than the new file needs, but not nothing either.
    const qint64 zuWenig = f.neueGroesse > 8192 ? f.neueGroesse / 2 : 0;
    EXPECT_EQ(speichernMitPlatz(f, zuWenig, &art), "");
    EXPECT_EQ(speichernMitPlatz(f, 256 * 1024, &art), "");
    RecordProperty("Art", art == volle_festplatte::Art::Tmpfs ? "tmpfs" : "RLIMIT_FSIZE");
}

INSTANTIATE_TEST_SUITE_P(, VolleFestplatte, ::testing::ValuesIn(faelle), NachName());

// Things in place of a data file that are not a readable file of the program.
struct Stoerung {
    const char* name;
    std::function<bool(const QString& pfad)> anlegen;
    bool braeuchteRechte;  // only meaningful when this process obeys file permissions
    Dateifehler grund;     // what reading and saving tell
};

const Stoerung stoerungen[] = {
    {"Ordner", [](const QString& p) { return QDir().mkpath(p); }, false, Dateifehler::KeineDatei},
    {"FIFO", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; },
     false, Dateifehler::KeineDatei},
    {"Verweis auf /dev/zero", [](const QString& p) { return QFile::link("/dev/zero", p); }, false,
     Dateifehler::Verweis},
    {"größer als 16 MiB",
     [](const QString& p) {
         QFile f(p);
         return f.open(QIODevice::WriteOnly) && f.resize(HoechsteDateigroesse + 1);
     },
     false, Dateifehler::ZuGross},
    {"ohne Leserecht",
     [](const QString& p) {
         QFile f(p);
         return f.open(QIODevice::WriteOnly) && f.write(QByteArray("\x05\x00", 2)) == 2 &&
                f.setPermissions(QFileDevice::WriteOwner);
     },
     true, Dateifehler::KeineBerechtigung},
};

// What a therapist could lose: every data file, read and written through the program's own
// operations.
struct Datei {
    const char* name;
    std::function<Dateiergebnis(ProgrammZustand&)> laden;
    std::function<Dateiergebnis(ProgrammZustand&)> speichern;
};

const Datei dateien[] = {
    {"Anna_Stats.dat", ErgebnisseLaden, ErgebnisseSpeichern},
    {"Anna_Opt.dat", OptionenLaden, OptionenSpeichern},
    {"init.dat", PersonenzahlLaden, PersonenzahlSpeichern},
    {"list.dat", PersonenlisteLaden,
     [](ProgrammZustand& z) {
         // As if the count had been read: the failed read left no persons to write.
         z.personenlisteLesbar = true;
         z.personen.AnzahlPersonen = 1;
         return PersonenlisteSpeichern(z);
     }},
};

struct Zustand {
    bool istDatei = false;
    bool istOrdner = false;
    qint64 groesse = -1;
    QString ziel;
    bool operator==(const Zustand&) const = default;
};

Zustand zustandVon(const QString& pfad) {
    const QFileInfo i(pfad);
    return {i.isFile(), i.isDir(), i.isFile() ? i.size() : -1, i.symLinkTarget()};
}

class UnlesbareDateien : public ::testing::TestWithParam<std::tuple<Stoerung, Datei>> {};

TEST_P(UnlesbareDateien, WerdenNichtGelesenUndNieUeberschrieben) {
    const auto& [s, d] = GetParam();
    TestUmgebung u;
    ProgrammZustand& z = *u.zustand;
    z.personen.Personenkennung = QStringLiteral("Anna");
    z.personen.AnzahlPersonen = 2;
    z.personen.Personenliste[1] = QStringLiteral("Anna");
    z.personen.Personenliste[2] = QStringLiteral("Bert");
    const QString pfad = z.datenordner() + QLatin1Char('/') + QLatin1String(d.name);
    ASSERT_TRUE(s.anlegen(pfad));
    const Zustand vorher = zustandVon(pfad);

    OhneSchreibrechteUmgehung ohneRoot;
    if (s.braeuchteRechte && QFile(pfad).open(QIODevice::ReadOnly)) {
        // This process reads files without read permission: nothing to show here.
        QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        GTEST_SKIP() << "this process reads files without read permission";
    }
    const Dateiergebnis erwartet{s.grund, 0, pfad};
    const auto ohneNummer = [](Dateiergebnis e) {
        e.fehlernummer = 0;
        return e;
    };
    EXPECT_EQ(ohneNummer(d.laden(z)), erwartet);
    EXPECT_EQ(ohneNummer(d.speichern(z)), erwartet);
    EXPECT_EQ(zustandVon(pfad), vorher);
    EXPECT_EQ(
        QDir(z.datenordner()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
        QStringList{QString::fromLatin1(d.name)})
        << "nothing created beside it";
    QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

INSTANTIATE_TEST_SUITE_P(, UnlesbareDateien,
                         ::testing::Combine(::testing::ValuesIn(stoerungen),
                                            ::testing::ValuesIn(dateien)),
                         [](const ::testing::TestParamInfo<std::tuple<Stoerung, Datei>>& fall) {
                             return fallname(std::string(std::get<0>(fall.param).name) + " als " +
                                             std::get<1>(fall.param).name);
                         });

}  // namespace
