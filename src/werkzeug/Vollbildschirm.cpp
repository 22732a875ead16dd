/*
 * Refuses every close except the one schliessen() makes by setting `schliessen_` before close(); a
 * show the program itself causes, not a spontaneous one, takes the keyboard focus.
 */
#include "werkzeug/Vollbildschirm.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "werkzeug/Fensterfokus.h"

void Vollbildschirm::schliessen() {
    schliessen_ = true;
    close();
}

void Vollbildschirm::closeEvent(QCloseEvent* ereignis) {
    if (schliessen_)
        ereignis->accept();
    else
        ereignis->ignore();
}

void Vollbildschirm::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    if (ereignis->spontaneous())
        return;
    dialogfokusEinrichten();
    fensterAktivieren(this);
}
