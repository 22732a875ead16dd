#pragma once

#include <QObject>

#include "dienste/Dienste.h"

class QWidget;

// The main menu's beating heart: 900 ms at rest, 300 ms shrunken to 84 % and moved by 7.5 % of
// the new size to the right and down, over and over, on pumping waits. It stops for good at
// the first key or mouse button pressed anywhere in the program, or when the screen stops it;
// it then stays at its resting size.
class HerzAnimation : public QObject {
public:
    // `herz` is the picture; it belongs to the screen, which is also the waits' context.
    HerzAnimation(QWidget* herz, Dienste& d, QObject* kontext);
    ~HerzAnimation() override;

    // Starts beating from the resting place given in twips (relative to the parent).
    void starten(double links, double oben, double breite, double hoehe);
    void anhalten();

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    void ruhen();
    void zusammenziehen();
    void ruhelageZeigen();

    QWidget* herz_;
    Dienste& d_;
    QObject* kontext_;
    double links_ = 0, oben_ = 0, breite_ = 0, hoehe_ = 0;
    bool schlaegt_ = false;
    Warten::Kennung wartet_ = 0;
};
