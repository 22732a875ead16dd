// The file layer on a real temporary folder: a sequence of operations as the screens call them
// (loading, saving, creating and deleting persons, the clean-up at start) mixed with foreign and
// damaged things put in place of the data files (bytes of any kind, links to a file, a folder or
// nowhere outside, hard links to a file outside, FIFOs, folders). Whatever the sequence:
// - nothing outside the data folder changes, and nothing appears beside it;
// - an operation either works or says why (a cause and the file), never both or neither;
// - a save that worked reads back as written, leaves no temporary file, and grants others
//   nothing;
// - a deletion leaves the person's two files both or neither.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Pruefen.h"
#include "core/Dateien.h"
#include "core/Datenablage.h"
#include "core/ProgrammZustand.h"

namespace {

// The bytes of one input, read one after the other; past the end everything reads as 0.
class Eingabe {
public:
    Eingabe(const uint8_t* daten, size_t groesse) : daten_(daten), groesse_(groesse) {}
    bool leer() const { return pos_ >= groesse_; }
    uint8_t byte() { return pos_ < groesse_ ? daten_[pos_++] : 0; }
    uint16_t wort() { return static_cast<uint16_t>(byte() | byte() << 8); }
    QByteArray bytes(size_t anzahl) {
        const size_t n = std::min(anzahl, groesse_ - std::min(pos_, groesse_));
        QByteArray b(reinterpret_cast<const char*>(daten_ + pos_), static_cast<qsizetype>(n));
        pos_ += n;
        return b;
    }

private:
    const uint8_t* daten_;
    size_t groesse_;
    size_t pos_ = 0;
};

// On a RAM file system where there is one: a save syncs its file and folder, which there costs
// nothing, so the fuzzer runs hundreds of sequences a second instead of a few.
QString wurzelvorlage() {
    const QString ram = QStringLiteral("/dev/shm");
    return (QFileInfo(ram).isDir() && QFileInfo(ram).isWritable() ? ram : QDir::tempPath()) +
           QStringLiteral("/glitzer-dateiablage-XXXXXX");
}

struct Umgebung {
    QTemporaryDir wurzel{wurzelvorlage()};
    QString programm() const { return wurzel.path() + "/programm"; }
    QString daten() const { return programm() + "/Daten"; }
    QString draussen() const { return wurzel.path() + "/draussen"; }
    QString notizen() const { return draussen() + "/notizen.txt"; }
};

Umgebung& umgebung() {
    static Umgebung* u = [] {
        auto* neu = new Umgebung;
        QDir().mkpath(neu->draussen() + "/ordner");
        QFile f(neu->notizen());
        PRUEFEN(f.open(QIODevice::WriteOnly) && f.write(QByteArray(99, 'n')) == 99);
        return neu;
    }();
    return *u;
}

const QString kennungen[] = {"Anna", "Bert", "", "../x", "Müller, Hans"};
const QString namen[] = {"init.dat",
                         "list.dat",
                         "Anna_Opt.dat",
                         "Anna_Stats.dat",
                         "Bert_Opt.dat",
                         "Bert_Stats.dat",
                         "list.dat.Ab12Cd",
                         "Anna_Opt.dat.geloescht",
                         "Bert_Stats.dat.geloescht",
                         "Müller, Hans_Stats.dat"};

// Puts something foreign in place of a data file. Returns false when nothing was made.
void einpflanzen(Eingabe& ein, const Umgebung& u) {
    const QString pfad = u.daten() + "/" + namen[ein.byte() % std::size(namen)];
    const QByteArray name = QFile::encodeName(pfad);
    ::unlink(name.constData());
    ::rmdir(name.constData());
    switch (ein.byte() % 8) {
        case 0:
        case 1: {
            // Bytes of any kind, up to a large results file.
            size_t laenge = ein.byte();
            if (laenge > 200)
                laenge = static_cast<size_t>(ein.wort()) * 40;
            QByteArray inhalt = ein.bytes(laenge);
            inhalt.resize(static_cast<qsizetype>(laenge), '\x03');
            QFile f(pfad);
            if (f.open(QIODevice::WriteOnly))
                f.write(inhalt);
            break;
        }
        case 2:
            QFile::link(u.notizen(), pfad);
            break;
        case 3:
            QFile::link(u.draussen() + "/ordner", pfad);
            break;
        case 4:
            QFile::link(u.draussen() + "/neu.txt", pfad);
            break;
        case 5:
            ::link(QFile::encodeName(u.notizen()).constData(), name.constData());
            break;
        case 6:
            ::mkfifo(name.constData(), 0600);
            break;
        case 7:
            ::mkdir(name.constData(), 0700);
            break;
    }
}

// Outside the data folder: the notes as they were, nothing new beside them or the program.
void draussenPruefen(const Umgebung& u) {
    struct stat info {};
    PRUEFEN(::lstat(QFile::encodeName(u.notizen()).constData(), &info) == 0);
    PRUEFEN(S_ISREG(info.st_mode) && info.st_size == 99);
    QFile f(u.notizen());
    PRUEFEN(f.open(QIODevice::ReadOnly) && f.readAll() == QByteArray(99, 'n'));
    const auto alles = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    PRUEFEN(QDir(u.draussen()).entryList(alles) == QStringList({"notizen.txt", "ordner"}));
    PRUEFEN(QDir(u.draussen() + "/ordner").entryList(alles).isEmpty());
    PRUEFEN(QDir(u.programm()).entryList(alles) == QStringList{"Daten"});
    PRUEFEN(QDir(u.wurzel.path()).entryList(alles) == QStringList({"draussen", "programm"}));
}

// A failure names a cause and a file; a success neither.
void ergebnisPruefen(const Dateiergebnis& e) {
    if (e) {
        PRUEFEN(e.fehlernummer == 0 && dateifehlerGrund(e).isEmpty());
    } else {
        PRUEFEN(!e.datei.isEmpty() && !dateifehlerGrund(e).isEmpty());
    }
}

// After a save that worked: the file is a regular one, private to owner and group, and no
// temporary file of the save is left.
void gespeichertPruefen(const QString& pfad) {
    struct stat info {};
    PRUEFEN(::lstat(QFile::encodeName(pfad).constData(), &info) == 0);
    PRUEFEN(S_ISREG(info.st_mode));
    PRUEFEN((info.st_mode & S_IRWXO) == 0);
    static const QRegularExpression vorlaeufig(QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QString name = QFileInfo(pfad).fileName();
    for (const QString& eintrag :
         QDir(QFileInfo(pfad).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System))
        PRUEFEN(!(eintrag.startsWith(name + ".") && vorlaeufig.match(eintrag).hasMatch() &&
                  eintrag != QStringLiteral("list.dat.Ab12Cd")));
}

bool istDatei(const QString& pfad) {
    struct stat info {};
    return ::lstat(QFile::encodeName(pfad).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    Umgebung& u = umgebung();
    QDir(u.programm()).removeRecursively();
    PRUEFEN(QDir().mkpath(u.daten()));
    ::chmod(QFile::encodeName(u.daten()).constData(), 0700);

    auto z = std::make_unique<ProgrammZustand>(u.programm());
    Eingabe ein(daten, groesse);
    for (int schritt = 0; schritt < 48 && !ein.leer(); ++schritt) {
        switch (ein.byte() % 12) {
            case 0:
                einpflanzen(ein, u);
                break;
            case 1:
                z->personen.Personenkennung = kennungen[ein.byte() % std::size(kennungen)];
                break;
            case 2:
                ergebnisPruefen(OptionenLaden(*z));
                break;
            case 3: {
                z->optionen.AnzahlX = static_cast<int16_t>(ein.wort());
                z->optionen.RandHoehe = static_cast<int16_t>(ein.wort());
                const Dateiergebnis e = OptionenSpeichern(*z);
                ergebnisPruefen(e);
                if (e && !z->personen.Personenkennung.isEmpty()) {
                    gespeichertPruefen(z->optionendatei());
                    ProgrammZustand wieder(u.programm());
                    wieder.personen.Personenkennung = z->personen.Personenkennung;
                    wieder.optionen.RandHoehe = z->optionen.RandHoehe;
                    PRUEFEN(OptionenLaden(wieder));
                    PRUEFEN(optionenKodieren(wieder.optionen) == optionenKodieren(z->optionen));
                }
                break;
            }
            case 4:
                ergebnisPruefen(ErgebnisseLaden(*z));
                break;
            case 5: {
                Ergebnisse& e = z->ergebnisse;
                if (e.AnzahlMessungen < Ergebnisse::Kapazitaet) {
                    const int k = ++e.AnzahlMessungen;
                    const int zeiten = ein.wort() % (Ergebnisse::MaxReaktionen + 1);
                    e.AnzahlGueltigerReaktionen[k] = static_cast<int16_t>(zeiten);
                    e.Datum[k] = 45000 + k;
                    for (int i = 1; i <= zeiten; ++i)
                        e.Reaktionszeiten(k, i) = static_cast<int16_t>(100 + i);
                }
                const Dateiergebnis r = ErgebnisseSpeichern(*z);
                ergebnisPruefen(r);
                if (r && !z->personen.Personenkennung.isEmpty()) {
                    gespeichertPruefen(z->ergebnisdatei());
                    auto wieder = std::make_unique<ProgrammZustand>(u.programm());
                    wieder->personen.Personenkennung = z->personen.Personenkennung;
                    PRUEFEN(ErgebnisseLaden(*wieder));
                    // A longer old file keeps its tail, which may hold more runs: the written
                    // runs come first.
                    PRUEFEN(ergebnisseKodieren(wieder->ergebnisse)
                                .startsWith(ergebnisseKodieren(e).mid(2)) ||
                            wieder->ergebnisse.AnzahlMessungen == e.AnzahlMessungen);
                }
                break;
            }
            case 6:
                ergebnisPruefen(PersonenzahlLaden(*z));
                break;
            case 7:
                if (z->personen.AnzahlPersonen > 0)
                    ergebnisPruefen(PersonenlisteLaden(*z));
                break;
            case 8: {
                Personen& p = z->personen;
                if (p.AnzahlPersonen >= Personen::Kapazitaet || p.Personenkennung.isEmpty())
                    break;
                const Personen vorher = p;
                ++p.AnzahlPersonen;
                p.Personenliste[static_cast<size_t>(p.AnzahlPersonen)] = p.Personenkennung;
                const Dateiergebnis e = PersonenzahlUndListeSpeichern(*z, vorher);
                ergebnisPruefen(e);
                if (e) {
                    gespeichertPruefen(z->personenlistendatei());
                    gespeichertPruefen(z->personenzahldatei());
                } else {
                    p = vorher;
                }
                break;
            }
            case 9: {
                const QString opt = z->optionendatei();
                const QString stats = z->ergebnisdatei();
                const bool optDa = istDatei(opt);
                const bool statsDa = istDatei(stats);
                const Dateiergebnis e = PersonendateienLoeschen(*z);
                ergebnisPruefen(e);
                if (z->personen.Personenkennung.isEmpty())
                    break;
                // Both gone, or on failure both as they were.
                if (e) {
                    PRUEFEN(!istDatei(opt) && !istDatei(stats));
                } else {
                    PRUEFEN(istDatei(opt) == optDa && istDatei(stats) == statsDa);
                }
                break;
            }
            case 10:
                liegengebliebeneSpeicherdateienEntfernen(*z);
                break;
            case 11:
                unterbrocheneLoeschungenAbschliessen(*z);
                break;
        }
        draussenPruefen(u);
    }
    return 0;
}
