#pragma once

#include <QWidget>

class QCloseEvent;
class QShowEvent;

// The base of every screen: a top-level window filling the whole screen, left only through its
// own buttons. The program keeps running when its last window closes (screens replace each
// other), so a close by the window manager (Alt+F4, a close button) would leave it running
// without a window: every close is refused but the one the screen asks for with schliessen().
class Vollbildschirm : public QWidget {
public:
    explicit Vollbildschirm(QWidget* eltern = nullptr) : QWidget(eltern) {}

    // Closes the screen (which deletes it once control is back in the event loop).
    void schliessen();
    bool schliesstSich() const { return schliessen_; }

protected:
    void closeEvent(QCloseEvent* ereignis) override;
    // A shown screen takes the keyboard at once, with a window manager and without one.
    void showEvent(QShowEvent* ereignis) override;

private:
    bool schliessen_ = false;
};
