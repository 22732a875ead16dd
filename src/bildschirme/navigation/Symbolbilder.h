#pragma once

#include <QPixmap>

// The small pictures beside the main menu's chart, statistics and delete buttons, drawn in
// code so that the program needs no extra files for them. Square, `groesse` pixels wide; the
// menu stretches them to its picture size.
QPixmap verlaufsgrafikSymbol(int groesse);
QPixmap statistikSymbol(int groesse);
QPixmap papierkorbSymbol(int groesse);
