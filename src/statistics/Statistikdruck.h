#pragma once

#include <QString>
#include <QStringList>

#include "statistics/Statistikliste.h"

// The printout of the run list: the printer box of the statistics screen and what "&Drucken"
// does with its text.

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

// Every line of the printout, in order.
QStringList druckzeilen(const Statistikliste& liste);

// The file name the PDF dialog proposes: <identifier>_Statistik.pdf in `ordner`.
QString pdfVorschlag(const QString& ordner, const QString& personenkennung);

// The messages around printing.
QString keinDruckerGewaehltText();                   // "Sie haben keinen Drucker ausgewählt!"
QString keinDruckerGewaehltTitel();                  // "Error"
QString nichtsGedrucktText(const QString& drucker);  // no printer, or it refused the job
QString pdfNichtGeschriebenText(const QString& pfad);
