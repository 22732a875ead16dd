// Export of a person's runs as CSV files: both files read back field by field as a spreadsheet
// reads them, the quoting of fields, the largest store, and every way the writing can fail
// (nothing is reported as saved that was not, and nothing is written outside the folder).
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Dateien.h"
#include "logik/statistics/CsvExport.h"
#include "tests/statistics/Textausgabe.h"
#include "tests/support/Fallname.h"
#include "tests/support/Laufbau.h"
#include "tests/support/Rechte.h"
#include "tests/support/VolleFestplatte.h"

namespace {

// Reads CSV bytes by RFC 4180 with the conventions of a German spreadsheet: a UTF-8 byte order
// mark first, ';' between fields, a field in double quotes with "" for a quote inside, CRLF after
// every row including the last. Hands each row to `zeileFertig` and returns an empty text, or what
// is wrong: a bare CR or LF outside quotes, a quote inside an unquoted field, text after a closing
// quote, a quote left open.
std::string csvDurchgehen(const QByteArray& bytes,
                          const std::function<void(const QStringList&)>& zeileFertig) {
    // The byte order mark is checked first; bytes without it fail before any row is handed on.
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return "no byte order mark";
    // Decoding starts after the three mark bytes, so the indices below count characters, not
    // bytes.
    const QString text = QString::fromUtf8(bytes.mid(3));
    size_t zeilen = 0;
    // Reports the 1-based number of the row being read. After two complete rows zeilen is 2, so a
    // fault is reported in row 3.
    const auto fehler = [&zeilen](const char* was) { return was + std::to_string(zeilen + 1); };
    QStringList zeile;
    QString feld;
    bool inAnfuehrung = false;
    bool gequotet = false;  // the current field was quoted and its closing quote has been read
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Inside quotes every character except a quote is literal, including ';', CR and LF. A
        // doubled quote yields one quote and skips the second: "a""b" reads as a"b.
        if (inAnfuehrung) {
            if (c != u'"')
                feld += c;
            else if (i + 1 < n && text[i + 1] == u'"')
                feld += text[++i];
            else {
                // A single quote closes the field. From then on gequotet rejects any character
                // other than ';' or CR.
                inAnfuehrung = false;
                gequotet = true;
            }
        } else if (c == u';' || c == u'\r') {
            if (c == u'\r' && (i + 1 >= n || text[i + 1] != u'\n'))
                return fehler("bare CR in row ");
            zeile << feld;
            feld.clear();
            // Cleared at each field end, so the next field may be quoted or bare.
            gequotet = false;
            if (c == u'\r') {
                ++i;
                zeileFertig(zeile);
                ++zeilen;
                zeile.clear();
            }
        } else if (c == u'\n') {
            // Any LF reaching this branch had no CR before it, because a CR always consumes its
            // LF.
            return fehler("bare LF in row ");
        } else if (gequotet) {
            return fehler("text after a closing quote in row ");
        } else if (c == u'"') {
            // A quote may only open a field: x"y fails here, while "x" is read as x.
            if (!feld.isEmpty())
                return fehler("quote inside a field in row ");
            inAnfuehrung = true;
        } else {
            feld += c;
        }
    }
    if (inAnfuehrung)
        return "quote left open";
    // gequotet catches a last row ending in a quoted empty field. For a;"" without CRLF, feld is
    // empty but zeile holds "a" and gequotet is true.
    if (!feld.isEmpty() || !zeile.isEmpty() || gequotet)
        return fehler("no CRLF after row ");
    // Bytes holding only the mark give no rows and no error.
    return {};
}

using Tabelle = std::vector<QStringList>;

struct CsvGelesen {
    Tabelle zeilen;
    std::string fehler;  // empty when the bytes are a well-formed file
};

CsvGelesen csvLesen(const QByteArray& bytes) {
    CsvGelesen r;
    // Rows completed before a fault stay in zeilen, so a test can see how far the file was
    // well-formed.
    r.fehler = csvDurchgehen(bytes, [&r](const QStringList& z) { r.zeilen.push_back(z); });
    return r;
}

QByteArray inhalt(const QString& pfad) {
    QFile f(pfad);
    // "<unlesbar>" has no byte order mark, so csvLesen reports an unreadable file as malformed.
    // VolleFestplatte also checks for this marker.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unlesbar>");
}

CsvGelesen dateiLesenAlsCsv(const QString& pfad) {
    return csvLesen(inhalt(pfad));
}

// Everything below a folder: relative path, and whether a folder or a file of what size.
QStringList bestand(const QString& wurzel) {
    QStringList eintraege;
    QDirIterator it(wurzel, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        eintraege << QDir(wurzel).relativeFilePath(info.filePath()) +
                         (info.isDir() ? QStringLiteral(" (Ordner)")
                                       : QStringLiteral(" %1 Bytes").arg(info.size()));
    }
    eintraege.sort();
    return eintraege;
}

// Converts the date and time into the store's day count and fraction of a day; the other fields
// are taken as given.
Testlauf lauf(QDate datum, QTime uhrzeit, int16_t median, double mittelwert, double sd,
              std::vector<int16_t> zeiten, int16_t auslassungen, int16_t fehler, int16_t sollzeit) {
    return {.datum = datumAlsTage(datum),
            .uhrzeit = uhrzeitAlsTagesbruchteil(uhrzeit),
            .median = median,
            .mittelwert = mittelwert,
            .standardabweichung = sd,
            .zeiten = std::move(zeiten),
            .auslassungen = auslassungen,
            .fehlerrueckmeldungen = fehler,
            .naechsteSollzeit = sollzeit};
}

// Three runs: decimals in mean and deviation, a run without any valid time, a day change; and
// data beyond the stored runs and times that must not be exported.
Ergebnisse dreiLaeufe() {
    Ergebnisse e;
    laufEintragen(e, 1,
                  lauf(QDate(2023, 12, 14), QTime(9, 5, 3), 301, 312.75, 20.125,
                       {300, 310, 320, 331}, 2, 1, 350));
    // The store holds a fifth time for run 1, but run 1 records four valid times. The expected
    // Einzelzeiten table lists only four rows for run 1.
    e.Reaktionszeiten(1, 5) = 999;  // beyond the run's four times
    // Run 2 has no times: it appears in Messungen with 0 valid reactions and adds no rows to
    // Einzelzeiten.
    laufEintragen(e, 2, lauf(QDate(2023, 12, 15), QTime(23, 59, 59), 0, 0, 0, {}, 30, 0, 400));
    laufEintragen(
        e, 3,
        lauf(QDate(2024, 1, 2), QTime(0, 0, 0), 1000, 1000.0 / 3, 12.5, {250, 1500}, 0, 3, 1200));
    laufEintragen(e, 4, lauf(QDate(2024, 1, 3), QTime(8, 0, 0), 500, 500, 0, {500}, 0, 0, 500));
    // With three stored runs, run 4 must appear in neither table.
    e.AnzahlMessungen = 3;  // run 4 lies beyond the stored runs
    return e;
}

// Dates are written dd.MM.yyyy and times hh:mm:ss with leading zeros, decimals use a comma, and
// "Gültige Reaktionen" counts the run's times.
const Tabelle messungenDreiLaeufe{
    {"Messung", "Datum", "Uhrzeit", "Median (msec)", "Mittelwert (msec)",
     "Standardabweichung (msec)", "Gültige Reaktionen", "Auslassungen", "Fehlerrückmeldungen",
     "Nächste Sollzeit (msec)"},
    {"1", "14.12.2023", "09:05:03", "301", "312,75", "20,125", "4", "2", "1", "350"},
    {"2", "15.12.2023", "23:59:59", "0", "0", "0", "0", "30", "0", "400"},
    {"3", "02.01.2024", "00:00:00", "1000", "333,333333333333", "12,5", "2", "0", "3", "1200"},
};

const Tabelle einzelzeitenDreiLaeufe{
    {"Messung", "Position", "Zeit (msec)"},
    {"1", "1", "300"},
    {"1", "2", "310"},
    {"1", "3", "320"},
    {"1", "4", "331"},
    {"3", "1", "250"},
    {"3", "2", "1500"},
};

// A space and an umlaut in the name must reach both file names unchanged.
const QString Kennung = QStringLiteral("Anna Über");

TEST(CsvExport, BeideDateienFeldFuerFeld) {
    QTemporaryDir tmp;
    const QString ordner = tmp.path();
    const QString messungen = ordner + QStringLiteral("/Anna Über_Messungen.csv");
    const QString einzelzeiten = ordner + QStringLiteral("/Anna Über_Einzelzeiten.csv");
    // An earlier, longer export is replaced whole, not overwritten at its start.
    QFile alt(messungen);
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    ASSERT_EQ(alt.write(QByteArray(100000, 'x')), 100000);
    alt.close();

    const CsvExportErgebnis r = csvExportieren(dreiLaeufe(), Kennung, ordner);

    EXPECT_TRUE(r.gelungen);
    EXPECT_EQ(r.messungenPfad, messungen);
    EXPECT_EQ(r.einzelzeitenPfad, einzelzeiten);
    EXPECT_EQ(r.meldung, QStringLiteral("Die Messungen wurden in „") + messungen +
                             QStringLiteral("“ und „") + einzelzeiten +
                             QStringLiteral("“ gespeichert."));
    const CsvGelesen m = dateiLesenAlsCsv(messungen);
    EXPECT_EQ(m.fehler, "");
    EXPECT_EQ(m.zeilen, messungenDreiLaeufe);
    const CsvGelesen z = dateiLesenAlsCsv(einzelzeiten);
    EXPECT_EQ(z.fehler, "");
    EXPECT_EQ(z.zeilen, einzelzeitenDreiLaeufe);
    // Only the two exported files may remain in the folder.
    EXPECT_EQ(QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Anna Über_Einzelzeiten.csv", "Anna Über_Messungen.csv"}))
        << "no temporary file left behind";
}

// An empty store yields only the header row in each file.
TEST(CsvExport, OhneLaeufeNurKopfzeilen) {
    Ergebnisse e;
    EXPECT_EQ(csvLesen(messungenAlsCsv(e)).zeilen, Tabelle{messungenDreiLaeufe[0]});
    EXPECT_EQ(csvLesen(einzelzeitenAlsCsv(e)).zeilen, Tabelle{einzelzeitenDreiLaeufe[0]});
}

struct Quotierung {
    const char* name;
    QString feld;
    QString geschrieben;
};

// A field is quoted when it holds ';', '"', CR or LF, and inner quotes are doubled. Empty and
// plain fields, even with a decimal comma, are written bare.
const Quotierung quotierungen[] = {
    {"leer", "", ""},
    {"schlicht", "schlicht 12,5", "schlicht 12,5"},
    {"Semikolon", "a;b", "\"a;b\""},
    {"Anfuehrungszeichen_innen", "Er sagte \"Hallo\"", "\"Er sagte \"\"Hallo\"\"\""},
    {"nur_ein_Anfuehrungszeichen", "\"", "\"\"\"\""},
    {"CRLF", "zwei\r\nZeilen", "\"zwei\r\nZeilen\""},
    {"nur_LF", "nur\nLF", "\"nur\nLF\""},
    {"nur_CR", "nur\rCR", "\"nur\rCR\""},
    {"nur_Semikolon", ";", "\";\""},
};

class FelderWerdenNachRfc4180Gequotet : public ::testing::TestWithParam<Quotierung> {};

TEST_P(FelderWerdenNachRfc4180Gequotet, CsvExport) {
    EXPECT_EQ(csvFeld(GetParam().feld), GetParam().geschrieben);
}

INSTANTIATE_TEST_SUITE_P(, FelderWerdenNachRfc4180Gequotet, ::testing::ValuesIn(quotierungen),
                         NachName());

// All in one row, twice: a spreadsheet reads back exactly the fields.
TEST(CsvExport, GequoteteFelderLiestEineTabellenkalkulationZurueck) {
    QStringList felder;
    QStringList geschrieben;
    for (const Quotierung& q : quotierungen) {
        felder << q.feld;
        geschrieben << csvFeld(q.feld);
    }
    // All fields are joined into one row with ';' and the row is written twice. Fields holding
    // CRLF must not split the row, and the second row must start where the first ended.
    const QByteArray zeile = geschrieben.join(u';').toUtf8() + "\r\n";
    const CsvGelesen r = csvLesen("\xEF\xBB\xBF" + zeile + zeile);
    EXPECT_EQ(r.fehler, "");
    EXPECT_EQ(r.zeilen, (Tabelle{felder, felder}));
}

// 1000 runs of 1000 times: a million rows. Nearly every time is the widest a store can hold, so
// the file is as large as a single-times file gets; it must stay readable for the next export,
// which replaces it only after reading it.
TEST(CsvExport, MillionEinzelzeiten) {
    // -32768 is the longest text an int16_t gives (six characters), so nearly every row is as wide
    // as a row can be.
    Ergebnisse e;
    e.AnzahlMessungen = Ergebnisse::Kapazitaet;
    for (int k = 1; k <= Ergebnisse::Kapazitaet; ++k) {
        e.AnzahlGueltigerReaktionen[k] = Ergebnisse::MaxReaktionen;
        e.Median[k] = static_cast<int16_t>(k);
        for (int i = 1; i <= Ergebnisse::MaxReaktionen; ++i)
            e.Reaktionszeiten(k, i) = -32768;
    }
    // Three distinct values at the first, a middle and the last position show that rows keep their
    // order.
    e.Reaktionszeiten(1, 1) = 111;
    e.Reaktionszeiten(500, 250) = 4242;
    e.Reaktionszeiten(1000, 1000) = 32767;
    QTemporaryDir tmp;

    // The first export creates the files; the second must replace files of maximal size and still
    // succeed.
    ASSERT_TRUE(csvExportieren(e, Kennung, tmp.path()).gelungen);
    const CsvExportErgebnis zweites = csvExportieren(e, Kennung, tmp.path());
    ASSERT_TRUE(zweites.gelungen) << zweites.meldung.toStdString();

    const QByteArray bytes = inhalt(zweites.einzelzeitenPfad);
    EXPECT_LT(bytes.size(), HoechsteDateigroesse);
    // A million rows read one at a time; the few checked ones are kept.
    const std::map<size_t, QStringList> erwartet{
        {1, {"1", "1", "111"}},
        {2, {"1", "2", "-32768"}},
        {499 * 1000 + 250, {"500", "250", "4242"}},
        {1000 * 1000, {"1000", "1000", "32767"}},
    };
    std::map<size_t, QStringList> gelesen;
    size_t zeilen = 0;
    const std::string fehler = csvDurchgehen(bytes, [&](const QStringList& zeile) {
        if (erwartet.count(zeilen))
            gelesen[zeilen] = zeile;
        ++zeilen;
    });
    ASSERT_EQ(fehler, "");
    EXPECT_EQ(zeilen, 1 + 1000 * 1000u);
    EXPECT_EQ(gelesen, erwartet);

    const CsvGelesen m = dateiLesenAlsCsv(zweites.messungenPfad);
    ASSERT_EQ(m.fehler, "");
    // 1001 rows are the header plus 1000 runs. In the last run, column 0 (Messung), column 3
    // (Median, set to k) and column 6 (valid reactions) are all 1000.
    ASSERT_EQ(m.zeilen.size(), 1001u);
    EXPECT_EQ(m.zeilen[1000][0], "1000");
    EXPECT_EQ(m.zeilen[1000][3], "1000");
    EXPECT_EQ(m.zeilen[1000][6], "1000");
}

// What can stand in the way, and what the export must then say and leave. `vorbereiten` gets a
// fresh temporary folder and returns the folder to export to.
struct Hindernis {
    // meldung receives the export folder because some expected texts name it.
    // einzelzeitenGeschrieben marks the case where the times file is written before the
    // measurements fail.
    const char* name;
    QString kennung;
    std::function<QString(const QString& tmp)> vorbereiten;
    std::function<QString(const QString& ordner)> meldung;
    bool einzelzeitenGeschrieben;
};

// Creates "Export" inside the temporary folder and returns its path; the other cases prepare their
// obstacles inside it.
QString unterordner(const QString& tmp) {
    QDir(tmp).mkdir(QStringLiteral("Export"));
    return tmp + QStringLiteral("/Export");
}

const QString anna = QStringLiteral("Anna");

// Builds a file result with the given error and an empty detail text, as the expected messages use
// it.
Dateiergebnis grund(Dateifehler f) {
    return Dateiergebnis::mit(f, QString());
}

const std::vector<Hindernis> hindernisse{
    {"Ordner fehlt", anna, [](const QString& tmp) { return tmp + QStringLiteral("/weg/Export"); },
     exportOrdnerFehltText, false},
    {"Datei statt Ordner", anna,
     [](const QString& tmp) {
         const QString pfad = tmp + QStringLiteral("/Export");
         QFile f(pfad);
         if (!f.open(QIODevice::WriteOnly))
             ADD_FAILURE() << "could not make the file";
         return pfad;
     },
     exportOrdnerFehltText, false},
    {"Kennung führt aus dem Ordner", QStringLiteral("../Anna"), unterordner,
     [](const QString&) { return exportKennungFehlerText(QStringLiteral("../Anna")); }, false},
    {"Kennung mit Rückstrich", QStringLiteral("An\\na"), unterordner,
     [](const QString&) { return exportKennungFehlerText(QStringLiteral("An\\na")); }, false},
    {"Kennung mit Nullzeichen", QString::fromUtf16(u"Anna\0x", 6), unterordner,
     [](const QString&) { return exportKennungFehlerText(QString::fromUtf16(u"Anna\0x", 6)); },
     false},
    {"leere Kennung", QString(), unterordner,
     [](const QString&) { return exportKennungFehlerText(QString()); }, false},
    {"Ordner statt der Einzelzeiten", anna,
     [](const QString& tmp) {
         const QString ordner = unterordner(tmp);
         QDir(ordner).mkdir(QStringLiteral("Anna_Einzelzeiten.csv"));
         return ordner;
     },
     [](const QString& ordner) {
         return exportDateiFehlerText(QStringLiteral("Anna_Einzelzeiten.csv"), ordner,
                                      grund(Dateifehler::KeineDatei));
     },
     false},
    // Nothing is written through a link to a file elsewhere (its size would change here).
    {"Verweis statt der Einzelzeiten", anna,
     [](const QString& tmp) {
         const QString ordner = unterordner(tmp);
         QFile notizen(tmp + QStringLiteral("/notizen.txt"));
         if (!notizen.open(QIODevice::WriteOnly) || notizen.write(QByteArray(99, 'n')) != 99)
             ADD_FAILURE() << "could not make the notes";
         notizen.close();
         // QFile::link makes a symbolic link at the export's path pointing to the 99-byte notes,
         // so bestand would show their size change if anything were written through it.
         QFile::link(notizen.fileName(), ordner + QStringLiteral("/Anna_Einzelzeiten.csv"));
         return ordner;
     },
     [](const QString& ordner) {
         return exportDateiFehlerText(QStringLiteral("Anna_Einzelzeiten.csv"), ordner,
                                      grund(Dateifehler::Verweis));
     },
     false},
    {"Ordner statt der Messungen", anna,
     [](const QString& tmp) {
         const QString ordner = unterordner(tmp);
         QDir(ordner).mkdir(QStringLiteral("Anna_Messungen.csv"));
         return ordner;
     },
     [](const QString& ordner) {
         return exportNurEinzelzeitenText(QStringLiteral("Anna_Messungen.csv"), ordner,
                                          grund(Dateifehler::KeineDatei),
                                          ordner + QStringLiteral("/Anna_Einzelzeiten.csv"));
     },
     true},
};

class HindernisseWerdenGemeldetUndNichtsWirdErsetzt : public ::testing::TestWithParam<Hindernis> {};

// The folder is listed after preparation, and a failed export must leave that listing unchanged
// and report no measurements path. The exception is the single case where the times file is added,
// with exactly the size einzelzeitenAlsCsv gives.
TEST_P(HindernisseWerdenGemeldetUndNichtsWirdErsetzt, CsvExport) {
    const Hindernis& h = GetParam();
    QTemporaryDir tmp;
    const QString ordner = h.vorbereiten(tmp.path());
    const QStringList vorher = bestand(tmp.path());

    const CsvExportErgebnis r = csvExportieren(dreiLaeufe(), h.kennung, ordner);

    EXPECT_FALSE(r.gelungen);
    EXPECT_EQ(r.messungenPfad, QString());
    EXPECT_EQ(r.meldung, h.meldung(ordner));
    QStringList erwartet = vorher;
    if (h.einzelzeitenGeschrieben) {
        const QString pfad = ordner + QStringLiteral("/Anna_Einzelzeiten.csv");
        EXPECT_EQ(r.einzelzeitenPfad, pfad);
        EXPECT_EQ(dateiLesenAlsCsv(pfad).zeilen, einzelzeitenDreiLaeufe);
        erwartet << QStringLiteral("Export/Anna_Einzelzeiten.csv %1 Bytes")
                        .arg(einzelzeitenAlsCsv(dreiLaeufe()).size());
        erwartet.sort();
    } else {
        EXPECT_EQ(r.einzelzeitenPfad, QString());
    }
    EXPECT_EQ(bestand(tmp.path()), erwartet);
}

INSTANTIATE_TEST_SUITE_P(, HindernisseWerdenGemeldetUndNichtsWirdErsetzt,
                         ::testing::ValuesIn(hindernisse), NachName());

TEST(CsvExport, MeldungenNennenDateiUndOrdner) {
    EXPECT_EQ(exportDateiFehlerText(QStringLiteral("Anna_Messungen.csv"),
                                    QStringLiteral("/home/therapie/Dokumente"),
                                    grund(Dateifehler::DatentraegerVoll)),
              QStringLiteral("Die Datei „Anna_Messungen.csv“ konnte nicht im Ordner "
                             "„/home/therapie/Dokumente“ gespeichert werden. Der Datenträger ist "
                             "voll."));
    EXPECT_TRUE(
        exportNurEinzelzeitenText(QStringLiteral("Anna_Messungen.csv"),
                                  QStringLiteral("/home/therapie/Dokumente"),
                                  grund(Dateifehler::KeineBerechtigung),
                                  QStringLiteral("/home/therapie/Dokumente/"
                                                 "Anna_Einzelzeiten.csv"))
            .endsWith(QStringLiteral("Es fehlt die Berechtigung (Zugriffsrechte der Datei oder des "
                                     "Ordners). Gespeichert wurden nur die Einzelzeiten, in "
                                     "„/home/therapie/Dokumente/Anna_Einzelzeiten.csv“.")));
    EXPECT_EQ(exportOrdnerFehltText(QStringLiteral("/media/stick")),
              QStringLiteral("Der Ordner „/media/stick“ ist nicht vorhanden. Bitte wählen Sie "
                             "einen anderen Ordner."));
}

// Whether file permissions hold for this thread: a file without read permission cannot be opened.
bool rechteGelten() {
    QTemporaryDir tmp;
    QFile probe(tmp.filePath(QStringLiteral("probe")));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    return probe.setPermissions(QFileDevice::WriteOwner) && !probe.open(QIODevice::ReadOnly);
}

// File permissions, which hold for root only while it gives up its right to ignore them.
struct GesperrteDatei {
    const char* name;
    const char* gesperrt;  // a file, or "" for the folder itself
    bool einzelzeitenGeschrieben;
};

class OhneRechteWirdNichtsErsetzt : public ::testing::TestWithParam<GesperrteDatei> {};

TEST_P(OhneRechteWirdNichtsErsetzt, CsvExport) {
    const GesperrteDatei& f = GetParam();
    QTemporaryDir tmp;
    const QString ordner = tmp.path();
    const QString gesperrt = ordner + u'/' + QLatin1String(f.gesperrt);
    // With a file name, an existing 3-byte "alt" file loses its read permission. With an empty
    // name, the folder itself loses its write permission.
    if (*f.gesperrt) {
        QFile alt(gesperrt);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        ASSERT_EQ(alt.write("alt"), 3);
        alt.close();
        ASSERT_TRUE(QFile::setPermissions(gesperrt, QFileDevice::WriteOwner));
    } else {
        ASSERT_TRUE(QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QStringList vorher = bestand(ordner);

    CsvExportErgebnis r;
    bool gelten = false;
    {
        // The export runs only inside this block, and only if the guard is active and permissions
        // proved to hold there.
        OhneSchreibrechteUmgehung ohneRoot;
        gelten = ohneRoot.aktiv() && rechteGelten();
        if (gelten)
            r = csvExportieren(dreiLaeufe(), anna, ordner);
    }
    // Permissions are restored before any check can end the test, so the temporary folder can be
    // removed afterwards.
    QFile::setPermissions(ordner,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (*f.gesperrt)
        QFile::setPermissions(gesperrt, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!gelten)
        GTEST_SKIP() << "this process ignores file permissions";

    EXPECT_FALSE(r.gelungen);
    QStringList erwartet = vorher;
    // Only a locked Messungen file lets the times be written first. A read-only folder or a locked
    // times file stops the export at Einzelzeiten.
    if (f.einzelzeitenGeschrieben) {
        EXPECT_EQ(r.meldung,
                  exportNurEinzelzeitenText(QStringLiteral("Anna_Messungen.csv"), ordner,
                                            grund(Dateifehler::KeineBerechtigung),
                                            ordner + QStringLiteral("/Anna_Einzelzeiten.csv")));
        EXPECT_EQ(dateiLesenAlsCsv(r.einzelzeitenPfad).zeilen, einzelzeitenDreiLaeufe);
        erwartet << QStringLiteral("Anna_Einzelzeiten.csv %1 Bytes")
                        .arg(QFileInfo(r.einzelzeitenPfad).size());
        erwartet.sort();
    } else {
        EXPECT_EQ(r.meldung, exportDateiFehlerText(QStringLiteral("Anna_Einzelzeiten.csv"), ordner,
                                                   grund(Dateifehler::KeineBerechtigung)));
    }
    EXPECT_EQ(bestand(ordner), erwartet);
    if (*f.gesperrt) {
        // The locked file keeps its old content, so nothing replaced it.
        EXPECT_EQ(inhalt(gesperrt), "alt");
    }
}

INSTANTIATE_TEST_SUITE_P(, OhneRechteWirdNichtsErsetzt,
                         ::testing::ValuesIn(std::vector<GesperrteDatei>{
                             {"Ordner ohne Schreibrecht", "", false},
                             {"Einzelzeiten ohne Leserecht", "Anna_Einzelzeiten.csv", false},
                             {"Messungen ohne Leserecht", "Anna_Messungen.csv", true},
                         }),
                         NachName());

// A full disk: an earlier export stays as it was, and the failure is reported.
TEST(CsvExport, VolleFestplatte) {
    // 200 runs of 500 times each (201 to 700) make an export far larger than the small earlier
    // one, so the disk fills while it is written.
    QTemporaryDir tmp;
    const QString ordner = tmp.path();
    Ergebnisse gross;
    gross.AnzahlMessungen = 200;
    for (int k = 1; k <= 200; ++k) {
        gross.AnzahlGueltigerReaktionen[k] = 500;
        for (int i = 1; i <= 500; ++i)
            gross.Reaktionszeiten(k, i) = static_cast<int16_t>(200 + i);
    }
    QByteArray altM;
    QByteArray altE;
    volle_festplatte::Art art = volle_festplatte::Art::Tmpfs;
    // The first function writes a small earlier export and keeps its bytes. The second exports the
    // large store and returns a text of faults, empty when every check holds. art receives which
    // kind of full disk was used and is recorded as a test property.
    const std::string bericht = volle_festplatte::ausfuehren(
        ordner, 0,
        [&] {
            const CsvExportErgebnis alt = csvExportieren(dreiLaeufe(), anna, ordner);
            altM = inhalt(alt.messungenPfad);
            altE = inhalt(alt.einzelzeitenPfad);
        },
        [&]() -> std::string {
            // Without a readable earlier export, the comparisons below would prove nothing.
            if (altM.isEmpty() || altE.isEmpty() || altM == "<unlesbar>")
                return "the earlier export was not written";
            const CsvExportErgebnis r = csvExportieren(gross, anna, ordner);
            std::string fehler;
            // The full disk must be reported at Einzelzeiten, the first file written.
            if (r.gelungen ||
                r.meldung != exportDateiFehlerText(QStringLiteral("Anna_Einzelzeiten.csv"), ordner,
                                                   grund(Dateifehler::DatentraegerVoll)))
                fehler += "reported: " + r.meldung.toStdString() + "; ";
            if (inhalt(ordner + QStringLiteral("/Anna_Messungen.csv")) != altM ||
                inhalt(ordner + QStringLiteral("/Anna_Einzelzeiten.csv")) != altE)
                fehler += "the earlier export changed; ";
            const QStringList namen =
                QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            // A ".fuellung" file may or may not remain and both are accepted; any other extra
            // entry, such as a leftover temporary file, is a fault.
            if (namen != QStringList{".fuellung", "Anna_Einzelzeiten.csv", "Anna_Messungen.csv"} &&
                namen != QStringList{"Anna_Einzelzeiten.csv", "Anna_Messungen.csv"})
                fehler += "files: " + namen.join(u',').toStdString();
            return fehler;
        },
        &art);
    EXPECT_EQ(bericht, "");
    RecordProperty("Art", art == volle_festplatte::Art::Tmpfs ? "tmpfs" : "RLIMIT_FSIZE");
}

}  // namespace
