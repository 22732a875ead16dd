#pragma once

#include <QWidget>
#include <array>

#include "dienste/Dienste.h"
#include "werkzeug/Druckerkasten.h"
#include "werkzeug/Vollbildschirm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QTableView;
class QPushButton;
class StatistiklistenModell;
class UTestRahmen;

// The therapist's view of the current person's stored runs: the run list with the columns the
// seven check boxes switch on, the comparison of two runs by the U test, the printout of the
// list and its export as CSV files.
class frmStatistik : public Vollbildschirm {
public:
    explicit frmStatistik(Dienste& d);

    // Fills the printer box, lays the screen out, shows it with the run list and compares the
    // last two runs.
    void oeffnen();

private:
    void anordnen();
    void schalterGeklickt();
    void ListeAufbauen();
    void drucken();
    void exportieren();
    void zurueck();
    void beenden();
    void weiterZu(Ziel ziel);

    Dienste& d_;
    Druckerkasten druckerkasten_;
    StatistiklistenModell* modell_ = nullptr;
    bool verlassen_ = false;

    QLabel* lblÜberschrift;
    QLabel* lblName;
    QLabel* lblZeitraum;
    QTableView* lstEinzelstatistiken;
    QGroupBox* frameAnzeigeoptionen;
    std::array<QCheckBox*, 7> schalterboxen_{};
    UTestRahmen* frameUTest;
    QComboBox* Combo1;
    QPushButton* cmdDrucken;
    QPushButton* cmdExport;
    QPushButton* cmdVonStatistikZuHauptmenü;
    QPushButton* cmdClose;
};
