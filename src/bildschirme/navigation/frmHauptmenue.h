#pragma once

#include <QWidget>

#include "dienste/Dienste.h"
#include "logik/navigation/HauptmenueAblauf.h"
#include "werkzeug/Vollbildschirm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class HerzAnimation;

// The hub of the program: choose or type a person and start an action (training, statistics,
// progress chart, deleting the person's data), go back to the instruction or end the program.
// Built afresh every time it opens, so it always shows what is stored.
class frmHauptmenü : public Vollbildschirm {
public:
    explicit frmHauptmenü(Dienste& d);

    // Reads the person list and the current person's data, lays the screen out, shows it and
    // lets the heart beat.
    void oeffnen();

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    void knopfReaktionenEinrichten();
    void anordnen();
    void beschriftungAnordnen();
    void kennungslisteFuellen();
    void aktionBeginnt();
    void aktionAusfuehren(HauptmenueAblauf::Aktion aktion, Ziel ziel);
    void fokusSetzen(HauptmenueAblauf::Fokus fokus);
    void zumLoeschen();
    void zurueck();
    void programmBeenden();
    void weiterZu(Ziel ziel);

    Dienste& d_;
    HauptmenueAblauf ablauf_;

    QLabel* lblPatientenauswählen;
    QComboBox* cboPatientenkennungen;
    QGroupBox* frameAktionen;
    QPushButton* cmdVonHauptmenüZuTraining;
    QPushButton* cmdVonHauptmenüZuStatistik;
    QPushButton* cmdVonHauptmenüZuVerlaufsübersicht;
    QPushButton* cmdVonHauptmenüZuLöschen;
    QPushButton* cmdVonHauptmenüZuInstruktion;
    QPushButton* cmdClose;
    QLabel* imgHerzchen;
    QLabel* imgErgebnisseGrafisch;
    QLabel* imgStatistik;
    QLabel* imgLöschen;
    HerzAnimation* herz_;

    // Working values of one showing.
    int16_t AktionGewaehlt = 0;  // an action began: the heart stops for good
    int16_t Geladen = 0;         // the screen is built: the person box's reactions may run
    bool verlassen_ = false;     // on the way to another screen: no further action
};
