/*
 * Builds the two CSV exports of a person's runs and writes them into a chosen folder. The file
 * contents are built whole in memory: messungenAlsCsv goes through QStringList rows and csvFeld,
 * while einzelzeitenAlsCsv writes plain numbers straight into the bytes. csvExportieren checks the
 * identifier and the folder first. It then writes the single times before the measurements and
 * keeps the path of each file that was written. The export*Text functions build the German
 * messages that it and the screen show.
 */
#include "logik/statistics/CsvExport.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <charconv>

#include "core/Dateien.h"
#include "logik/statistics/Statistikliste.h"

namespace {

// Excel takes a file without it for the local 8-bit code page and garbles the umlauts.
constexpr char bytereihenfolge[] = "\xEF\xBB\xBF";
constexpr char zeilenende[] = "\r\n";

// The longest row of the single times: "1000;1000;-32768" and CRLF.
constexpr qsizetype laengsteEinzelzeile = 4 + 1 + 4 + 1 + 6 + 2;

// The stored count, clamped to 0..Kapazitaet, so a damaged count reads no slot outside the store:
// a negative count gives a file with only its heading row.
int anzahlLaeufe(const Ergebnisse& e) {
    return std::clamp<int>(e.AnzahlMessungen, 0, Ergebnisse::Kapazitaet);
}

// Same clamp per run k, to 0..MaxReaktionen, so Reaktionszeiten(k, i) is only asked within the
// store.
int anzahlZeiten(const Ergebnisse& e, int k) {
    return std::clamp<int>(e.AnzahlGueltigerReaktionen[k], 0, Ergebnisse::MaxReaktionen);
}

// Each field is quoted where needed, the fields are joined with ';' and encoded as UTF-8, and the
// row ends with CRLF.
void zeileAnhaengen(QByteArray& bytes, const QStringList& felder) {
    QStringList zeile;
    for (const QString& feld : felder)
        zeile << csvFeld(feld);
    bytes += zeile.join(u';').toUtf8();
    bytes += zeilenende;
}

// A million of them: straight into the buffer, without a text object per number.
void zahlAnhaengen(QByteArray& bytes, int zahl) {
    // A 32-bit int's longest text, "-2147483648", has 11 characters, so 12 always holds it.
    char puffer[12];
    const auto ergebnis = std::to_chars(puffer, puffer + sizeof puffer, zahl);
    // Only the characters to_chars wrote are appended; the buffer has no terminating NUL and none
    // goes into the file.
    bytes.append(puffer, ergebnis.ptr - puffer);
}

QString anzeigepfad(const QString& pfad) {
    return QDir::toNativeSeparators(pfad);
}

}  // namespace

QString messungenDateiname(const QString& personenkennung) {
    return personenkennung + QStringLiteral("_Messungen.csv");
}

QString einzelzeitenDateiname(const QString& personenkennung) {
    return personenkennung + QStringLiteral("_Einzelzeiten.csv");
}

bool kennungFuerExportBrauchbar(const QString& personenkennung) {
    // '\' separates nothing here, but would on a shared Windows drive; NUL would cut the name
    // short.
    return !personenkennung.isEmpty() && !personenkennung.contains(u'/') &&
           !personenkennung.contains(u'\\') && !personenkennung.contains(QChar(u'\0'));
}

// Example: a"b becomes "a""b", and x;y becomes "x;y"; a text without ';', '"', CR or LF comes back
// unchanged.
QString csvFeld(const QString& text) {
    const bool quoten =
        text.contains(u';') || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
    if (!quoten)
        return text;
    QString gequotet = text;
    gequotet.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + gequotet + u'"';
}

QByteArray messungenAlsCsv(const Ergebnisse& e) {
    // The byte order mark comes first, before the heading row.
    QByteArray bytes(bytereihenfolge);
    zeileAnhaengen(bytes, {
                              QStringLiteral("Messung"),
                              QStringLiteral("Datum"),
                              QStringLiteral("Uhrzeit"),
                              QStringLiteral("Median (msec)"),
                              QStringLiteral("Mittelwert (msec)"),
                              QStringLiteral("Standardabweichung (msec)"),
                              QStringLiteral("Gültige Reaktionen"),
                              QStringLiteral("Auslassungen"),
                              QStringLiteral("Fehlerrückmeldungen"),
                              QStringLiteral("Nächste Sollzeit (msec)"),
                          });
    // Runs are counted from 1; the run number in the first column is k itself.
    for (int k = 1; k <= anzahlLaeufe(e); ++k)
        zeileAnhaengen(bytes, {
                                  QString::number(k),
                                  datumAlsText(e.Datum[k]),
                                  uhrzeitAlsText(e.Uhrzeit[k]),
                                  QString::number(e.Median[k]),
                                  gleitzahlAlsText(e.Mittelwert[k]),
                                  gleitzahlAlsText(e.Standardabweichung[k]),
                                  QString::number(e.AnzahlGueltigerReaktionen[k]),
                                  QString::number(e.Auslassungen[k]),
                                  QString::number(e.Fehlerrueckmeldungen[k]),
                                  QString::number(e.NaechsteSollzeit[k]),
                              });
    return bytes;
}

QByteArray einzelzeitenAlsCsv(const Ergebnisse& e) {
    // All times are counted first so the buffer can be reserved once. Example: 3 runs of 100 times
    // reserve 300 × 18 bytes, plus the mark and the heading.
    qsizetype zeiten = 0;
    for (int k = 1; k <= anzahlLaeufe(e); ++k)
        zeiten += anzahlZeiten(e, k);

    QByteArray bytes(bytereihenfolge);
    const QByteArray kopf = QStringLiteral("Messung;Position;Zeit (msec)").toUtf8() + zeilenende;
    bytes.reserve(bytes.size() + kopf.size() + zeiten * laengsteEinzelzeile);
    bytes += kopf;
    for (int k = 1; k <= anzahlLaeufe(e); ++k) {
        for (int i = 1; i <= anzahlZeiten(e, k); ++i) {
            zahlAnhaengen(bytes, k);
            bytes += ';';
            zahlAnhaengen(bytes, i);
            bytes += ';';
            // The time is written as a whole number, with no decimal comma.
            zahlAnhaengen(bytes, e.Reaktionszeiten(k, i));
            bytes += zeilenende;
        }
    }
    return bytes;
}

CsvExportErgebnis csvExportieren(const Ergebnisse& e, const QString& personenkennung,
                                 const QString& ordner) {
    CsvExportErgebnis ergebnis;
    // An unusable identifier stops the export before any file is touched; gelungen stays false and
    // both paths stay empty.
    if (!kennungFuerExportBrauchbar(personenkennung)) {
        ergebnis.meldung = exportKennungFehlerText(personenkennung);
        return ergebnis;
    }
    // The writer would make a missing folder; a chosen folder that is gone is an error instead.
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir()) {
        // An empty folder name takes this path too.
        ergebnis.meldung = exportOrdnerFehltText(ordner);
        return ergebnis;
    }

    const QDir verzeichnis(ordner);
    const QString einzelzeitenName = einzelzeitenDateiname(personenkennung);
    const QString messungenName = messungenDateiname(personenkennung);
    const QString einzelzeitenPfad = verzeichnis.filePath(einzelzeitenName);
    const QString messungenPfad = verzeichnis.filePath(messungenName);

    // On failure nothing was replaced, and no path is set.
    if (const Dateiergebnis f = dateiErsetzen(einzelzeitenPfad, einzelzeitenAlsCsv(e)); !f) {
        ergebnis.meldung = exportDateiFehlerText(einzelzeitenName, ordner, f);
        return ergebnis;
    }
    // Set before the second write, so a caller can see this file exists even when the measurements
    // file then fails.
    ergebnis.einzelzeitenPfad = einzelzeitenPfad;

    if (const Dateiergebnis f = dateiErsetzen(messungenPfad, messungenAlsCsv(e)); !f) {
        // gelungen stays false while einzelzeitenPfad stays set; the message names both files.
        ergebnis.meldung = exportNurEinzelzeitenText(messungenName, ordner, f, einzelzeitenPfad);
        return ergebnis;
    }
    ergebnis.messungenPfad = messungenPfad;
    // Only reached when both files were written.
    ergebnis.gelungen = true;
    ergebnis.meldung = exportGelungenText(messungenPfad, einzelzeitenPfad);
    return ergebnis;
}

QString exportOrdnerTitel() {
    return QStringLiteral("Ordner für den Export wählen");
}

QString exportGelungenText(const QString& messungenPfad, const QString& einzelzeitenPfad) {
    // anzeigepfad shows the paths with the platform's separators, for example "C:/Daten" as
    // "C:\Daten" on Windows.
    return QStringLiteral("Die Messungen wurden in „%1“ und „%2“ gespeichert.")
        .arg(anzeigepfad(messungenPfad), anzeigepfad(einzelzeitenPfad));
}

QString exportDateiFehlerText(const QString& dateiname, const QString& ordner,
                              const Dateiergebnis& fehler) {
    return QStringLiteral("Die Datei „%1“ konnte nicht im Ordner „%2“ gespeichert werden. %3")
        .arg(dateiname, anzeigepfad(ordner), dateifehlerGrund(fehler));
}

QString exportNurEinzelzeitenText(const QString& messungenDateiname, const QString& ordner,
                                  const Dateiergebnis& fehler, const QString& einzelzeitenPfad) {
    // The general failure text for the measurements file, followed by the sentence naming where
    // the single times were written.
    return exportDateiFehlerText(messungenDateiname, ordner, fehler) +
           QStringLiteral(" Gespeichert wurden nur die Einzelzeiten, in „%1“.")
               .arg(anzeigepfad(einzelzeitenPfad));
}

QString exportOrdnerFehltText(const QString& ordner) {
    return QStringLiteral(
               "Der Ordner „%1“ ist nicht vorhanden. Bitte wählen Sie einen anderen Ordner.")
        .arg(anzeigepfad(ordner));
}

QString exportKennungFehlerText(const QString& personenkennung) {
    // The identifier goes into the text unchanged, since it is not a path.
    return QStringLiteral(
               "Aus der Personenkennung „%1“ lässt sich kein Dateiname bilden: Sie ist leer oder "
               "enthält einen Schrägstrich („/“ oder „\\“) oder ein Nullzeichen. Die Messungen "
               "wurden nicht exportiert.")
        .arg(personenkennung);
}
