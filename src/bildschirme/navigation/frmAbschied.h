#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "dienste/Dienste.h"
#include "werkzeug/Vollbildschirm.h"

class QLabel;

// The last screen: saves the settings and the person list, says goodbye with a sound and ends
// the program. For its 10.5 seconds the program takes no input (blocking waits).
class frmAbschied : public Vollbildschirm {
public:
    explicit frmAbschied(Dienste& d);

    // Opens the progress chart over the farewell screen for a person with at least two stored
    // runs and returns its window, which the farewell screen closes after the first wait.
    // Set by whoever builds this screen once the program has a chart screen; while it is empty
    // the farewell shows no chart.
    std::function<QWidget*()> verlaufsgrafikOeffnen;

    void oeffnen();

private:
    void speichern();
    void nachErsterWartezeit();
    void ende();

    Dienste& d_;
    QLabel* lblAbschied;
    QPointer<QWidget> verlaufsgrafik_;
    bool fehlerGemeldet_ = false;
};
