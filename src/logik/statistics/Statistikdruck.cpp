/*
 * Asks the run list for each of its lines, in order, to build the printout.
 */
#include "logik/statistics/Statistikdruck.h"

QStringList druckzeilen(const Statistikliste& liste) {
    QStringList zeilen;
    zeilen.reserve(static_cast<qsizetype>(liste.anzahlZeilen()));
    for (int64_t i = 0; i < liste.anzahlZeilen(); ++i)
        zeilen << liste.zeile(i);
    return zeilen;
}
