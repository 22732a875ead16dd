#pragma once

#include <QWidget>

#include "dienste/Dienste.h"
#include "werkzeug/Vollbildschirm.h"

class QLabel;
class QPushButton;

// Asks before the current person's data are deleted; "Ja" deletes, "Nein" keeps. Both lead back
// to the main menu.
class frmPatientenkennungLöschen : public Vollbildschirm {
public:
    explicit frmPatientenkennungLöschen(Dienste& d);

    void oeffnen();

private:
    void ja();
    void nein();
    void zumHauptmenue();

    Dienste& d_;
    QLabel* lblPatientenkennungLöschen;
    QPushButton* cmdJa;
    QPushButton* cmdNein;
    bool erledigt_ = false;  // answered: a second press does nothing
};
