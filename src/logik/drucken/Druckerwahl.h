#pragma once

#include <QString>
#include <QStringList>

// The printer box of the screens that print (statistics, progress chart) and what "&Drucken" does
// with its text.

// The box's entries: every installed printer in the platform's order, then the PDF entry. The
// entry of the current printer is selected (the last one when several have its name); none is
// selected (-1) when no installed printer has that name.
struct Druckerbox {
    QStringList eintraege;
    int gewaehlt = -1;
};
Druckerbox druckerboxFuellen(const QStringList& installiert, const QString& aktuell);

// The last entry of the printer box: the printout goes into a PDF file instead of a printer.
QString pdfEintrag();

// Where the printout goes for the text of the printer box.
struct Druckziel {
    bool keinDruckerGewaehlt = false;  // empty box: say so, then print on the current printer
    bool pdfDatei = false;             // the PDF entry: ask for a file, the printer stays
    QString neuerDrucker;              // the first installed printer with exactly that name
};
Druckziel druckzielBestimmen(const QString& boxtext, const QStringList& installiert);

// What was to be printed; the messages and the PDF dialog name it.
enum class Druckgegenstand { Statistik, Verlaufsgrafik };

// The file name a PDF dialog proposes: <identifier>_Statistik.pdf or <identifier>_Verlauf.pdf in
// `ordner`.
QString pdfVorschlag(const QString& ordner, const QString& personenkennung, Druckgegenstand was);

// The PDF dialog's title.
QString pdfDialogTitel(Druckgegenstand was);

// The printer that is current when the program starts: the system's default printer; where the
// system names none and exactly one printer is installed, that one (there is nothing to choose).
QString anfangsdrucker(const QString& standarddrucker, const QStringList& installiert);

// The messages around printing.
QString keinDruckerGewaehltText();   // "Sie haben keinen Drucker ausgewählt!"
QString keinDruckerGewaehltTitel();  // "Error"

// Why a printout to the printer `drucker` printed nothing, as the message after it says: the
// printing system does not answer, no printer is installed, no printer was chosen while the
// system has no default, the printer is no longer installed, or it refused the job.
// `installiert` is the list of installed printers as it is now, after the attempt.
QString nichtsGedrucktText(const QString& drucker, const QStringList& installiert,
                           bool druckdienstErreichbar, Druckgegenstand was);
QString pdfNichtGeschriebenText(const QString& pfad);
