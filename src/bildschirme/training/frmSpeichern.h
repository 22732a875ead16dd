#pragma once

#include <QWidget>

#include "dienste/Dienste.h"
#include "werkzeug/Vollbildschirm.h"

class QLabel;
class QPushButton;

// The save screen after a run: shows the run's median and asks whether to store the run for
// the current person. "Ja" appends the run to the results file (when it has at least four valid
// reactions), "Nein" stores nothing; both lead back to the main menu.
class frmSpeichern : public Vollbildschirm {
public:
    explicit frmSpeichern(Dienste& d);
    ~frmSpeichern() override;

    void oeffnen();

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    void ja();
    void nein();
    // Appends the run and writes the results file; tells the user when that fails.
    void laufSpeichern();
    void zumHauptmenue();

    Dienste& d_;
    int zelle_ = 0;  // AktuelleZelle when the run ended
    bool beantwortet_ = false;

    QLabel* lblName_;
    QLabel* lblSpeichern_;
    QPushButton* cmdSpeichernJa_;
    QPushButton* cmdSpeichernNein_;
};
