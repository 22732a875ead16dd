/*
 * A full-screen widget that refuses every close request except the one schliessen() makes after
 * setting the flag closeEvent checks.
 */
#include "platform/Vollbildschirm.h"

#include <QCloseEvent>

#include "platform/Bildschirmwerkzeug.h"

void Vollbildschirm::schliessen() {
    schliessen_ = true;
    close();
}

void Vollbildschirm::vollbild(const QString& titel, const QColor& hintergrund) {
    alsVollbild(this, titel, hintergrund);
}

void Vollbildschirm::closeEvent(QCloseEvent* ereignis) {
    if (schliessen_)
        ereignis->accept();
    else
        ereignis->ignore();
}
