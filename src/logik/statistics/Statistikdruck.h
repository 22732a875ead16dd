#pragma once

#include <QString>
#include <QStringList>

#include "logik/statistics/Statistikliste.h"

// The printout of the run list.

// Every line of the printout, in order.
QStringList druckzeilen(const Statistikliste& liste);
