#pragma once

#include <QCloseEvent>
#include <QWidget>

// A full-screen screen of the program, left only through its own buttons. The program keeps
// running when its last window closes (screens replace each other), so a close by the window
// manager (Alt+F4) would leave it running without a window: such a close is refused. The
// screen's own close() still works.
class Vollbildschirm : public QWidget {
protected:
    void closeEvent(QCloseEvent* ereignis) override {
        if (ereignis->spontaneous())
            ereignis->ignore();
        else
            ereignis->accept();
    }
};
