#pragma once

#include <QPointer>
#include <QWidget>

#include "dienste/Dienste.h"
#include "werkzeug/Vollbildschirm.h"

class QLabel;
class QPushButton;
class frmBegrüßung;

// The first screen: explains the task and leads on to the main menu. At program start it
// shows the welcome window for two seconds with a fanfare first.
class frmInstruktion : public Vollbildschirm {
public:
    explicit frmInstruktion(Dienste& d);
    ~frmInstruktion() override;

    // The start-up step, the layout and (once per program run) the welcome window; then shows
    // the screen.
    void oeffnen();

private:
    void anzeigen();
    void infosZeigen();
    void zumHauptmenue();

    Dienste& d_;
    QLabel* lblInstruktion;
    QPushButton* cmdInfos;
    QPushButton* cmdVonInstruktionZuHauptmenü;
    QPointer<frmBegrüßung> begruessung_;
    bool unterwegs_ = false;  // "&Weiter" pressed, the main menu is coming
};
