#pragma once

#include <QGroupBox>

#include "logik/statistics/UTest.h"

class QComboBox;
class QLabel;
class Bildschirmmass;
class Meldungen;

// The frame of the statistics screen that compares two runs by the Mann-Whitney U test: two
// selection boxes for the run numbers and the labels of the result. The test is computed when
// the screen opens and again after every valid choice.
class UTestRahmen : public QGroupBox {
public:
    UTestRahmen(const Ergebnisse& e, Meldungen& meldungen, QWidget* eltern);

    // Places the controls for the frame's size in twips; `boxBreite` is the boxes' width.
    void anordnen(const Bildschirmmass& m, double W2, double H2, double boxBreite);

    // The boxes get the last but one and the last run and the list of every run; then the test
    // is computed.
    void vorbereiten();

    // Reads the two boxes and shows the test of the two runs.
    void UTestRechnen();

    const UTestErgebnis& ergebnis() const { return ergebnis_; }

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    QComboBox* auswahlbox(const char* name);
    void folgeAusfuehren(QComboBox* box, const Auswahlfolge& folge);
    void wertEinpassen(QLabel* l, const QString& text, int breitePx) const;

    const Ergebnisse& e_;
    Meldungen& meldungen_;
    UTestErgebnis ergebnis_;
    bool meldet_ = false;  // a message is open: the focus it takes is no choice of the user
    // The box in which a key went down and did not yet come up: its release checks the text.
    QComboBox* tasteUnten_ = nullptr;
    // Room for the values in pixels: up to the second column, from the second column to the
    // frame's edge, from the first column to the frame's edge; and the rows' distance.
    int spalte1Breite_ = 0;
    int spalte2Breite_ = 0;
    int bisRandBreite_ = 0;
    int zeilenHoehe_ = 0;

    QLabel* lblMessungenAuswählen;
    QComboBox* cboDatensatz1;
    QComboBox* cboDatensatz2;
    QLabel* lblStichprobenumfänge;
    QLabel* lblN1;
    QLabel* lblN2;
    QLabel* lblRangsummen;
    QLabel* lblT1;
    QLabel* lblT2;
    QLabel* lblUStatistik;
    QLabel* lblU;
    QLabel* lblZ;
    QLabel* lblZWert;
    QLabel* lblErgebnis;
    QLabel* lblInterpretationsergebnis;
};
