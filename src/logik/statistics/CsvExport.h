#pragma once

#include <QByteArray>
#include <QString>

#include "core/Dateiergebnis.h"
#include "core/Ergebnisse.h"

// Export of a person's runs as two CSV files for a spreadsheet: "<Kennung>_Messungen.csv" with
// one row per run, and "<Kennung>_Einzelzeiten.csv" with one row per valid time. The files are
// written as German Excel and LibreOffice read them without asking: UTF-8 with a byte order
// mark, ';' between fields, a decimal comma, CRLF at every line end, and a field in double
// quotes (RFC 4180) when it holds ';', '"', CR or LF.

// The file names for a person: "Anna_Messungen.csv", "Anna_Einzelzeiten.csv".
QString messungenDateiname(const QString& personenkennung);
QString einzelzeitenDateiname(const QString& personenkennung);

// Whether the identifier can name files inside the chosen folder: not empty, and without a path
// separator ('/' or '\') or a NUL character, so that no file lands outside that folder.
bool kennungFuerExportBrauchbar(const QString& personenkennung);

// The contents of the two files. Messungen: a heading row, then runs 1..AnzahlMessungen with
// number, date, time of day, median, mean, standard deviation, valid reactions, omissions,
// feedbacks and the next target time. Einzelzeiten: a heading row, then per run k and position
// i = 1..AnzahlGueltigerReaktionen(k) the row k;i;time. Counts are clamped to the store's size.
QByteArray messungenAlsCsv(const Ergebnisse& e);
QByteArray einzelzeitenAlsCsv(const Ergebnisse& e);

// One field as it stands in a row: unchanged, or in double quotes with every '"' doubled when it
// holds ';', '"', CR or LF.
QString csvFeld(const QString& text);

// What an export did. `meldung` is the German text for the user either way.
struct CsvExportErgebnis {
    bool gelungen = false;
    QString messungenPfad;     // set once that file was written
    QString einzelzeitenPfad;  // set once that file was written
    QString meldung;
};

// Writes both files into `ordner`, each crash-safely (a temporary file, synced, renamed over
// the old one); an existing file of that name that cannot be read, or a link or folder in its
// place, is not replaced (nothing is written through a link to elsewhere). The folder
// must exist: a folder that vanished since it was chosen (a removed USB stick) is not made anew.
//
// The single times are written first: they are by far the larger file, so a full disk usually stops
// the export before anything changed. If the measurements file fails after them, the single
// times stay written (they are complete and correct on their own; removing them again would be
// one more write that can fail) and the message says which file was written and which was not.
CsvExportErgebnis csvExportieren(const Ergebnisse& e, const QString& personenkennung,
                                 const QString& ordner);

// The texts of the export, for the screen to show.
QString exportOrdnerTitel();  // caption of the folder dialog
QString exportGelungenText(const QString& messungenPfad, const QString& einzelzeitenPfad);
// A file that could not be written, with the cause ("Der Datenträger ist voll.").
QString exportDateiFehlerText(const QString& dateiname, const QString& ordner,
                              const Dateiergebnis& fehler);
QString exportNurEinzelzeitenText(const QString& messungenDateiname, const QString& ordner,
                                  const Dateiergebnis& fehler, const QString& einzelzeitenPfad);
QString exportOrdnerFehltText(const QString& ordner);
QString exportKennungFehlerText(const QString& personenkennung);
