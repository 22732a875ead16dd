#pragma once

#include <QString>
#include <QStringList>

#include "logik/drucken/Druckerwahl.h"
#include "logik/statistics/Statistikliste.h"

// The printout of the run list.

// Every line of the printout, in order.
QStringList druckzeilen(const Statistikliste& liste);

// The file name the PDF dialog proposes: <identifier>_Statistik.pdf in `ordner`.
QString pdfVorschlag(const QString& ordner, const QString& personenkennung);
