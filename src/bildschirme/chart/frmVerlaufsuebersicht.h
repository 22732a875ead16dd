#pragma once

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include "dienste/Dienste.h"
#include "logik/chart/Verlaufsmodell.h"
#include "werkzeug/Druckerkasten.h"
#include "werkzeug/Vollbildschirm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The progress chart of the current person: the medians of all stored runs, with means and
// standard deviations on request, a read-out of the run under the mouse, a user-defined value
// range and a printout of the chart as a picture. One widget paints every element of the chart;
// only the texts above it and the side panel are child widgets.
class frmVerlaufsübersicht : public Vollbildschirm {
public:
    // `ueberAbschied`: opened over the farewell screen, which saves the settings itself; the
    // settings in memory are then not read again from the file (that would lose what was
    // changed since the last saving).
    explicit frmVerlaufsübersicht(Dienste& d, bool ueberAbschied = false);

    // Loads the runs and settings, builds the chart with its range and shows it.
    void oeffnen();

    // What is drawn now (for tests and the benchmark).
    const Verlaufsgrafik& grafik() const { return grafik_; }
    bool imDruckModus() const { return DruckModus != 0; }
    int ablesung() const { return ablesung_; }  // run of the read-out, 0 while none is shown
    // How often the chart itself was painted (not the labels or the read-out over it).
    int grafikGemalt() const { return grafikGemalt_; }

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;

private:
    void anordnen();
    void seitenleisteAnordnen();
    void GrafikZeichnen();
    void bereichUmschalten();
    void minGewaehlt(int index);
    void maxGewaehlt(int index);
    void mittelwertUmschalten();
    void ablesen(QPointF punkt);
    void drucken();
    void druckSchritt(const QString& pdfDatei);
    void druckEnde(bool gedruckt, const QString& pdfDatei);
    void zurueck();
    void beenden();
    void weiterZu(Ziel ziel);

    void grundMalen(QPainter& p) const;
    void mittelwerteMalen(QPainter& p, const QRegion& bereich) const;
    void beschriftungMalen();
    void zusammensetzen();
    void beschriftungLegen(QPainter& p, const QRegion& bereich) const;
    void ablesungMalen(QPainter& p) const;
    QRectF ablesungsKasten() const;  // pixels
    QRectF ringKasten() const;       // pixels, the circle
    double px(double twipsX) const;
    double py(double twipsY) const;

    Dienste& d_;
    bool ueberAbschied_;
    Druckerkasten druckerkasten_;
    Verlaufsmasse masse_{};
    int16_t YAchsenLaenge = 0;
    int16_t MaxMedian = 0;
    int16_t AnzahlGitterlinien = 0;
    int16_t DruckModus = 0;
    bool datumsModus_ = false;
    bool druckLaeuft_ = false;
    bool verlassen_ = false;
    Verlaufsgrafik grafik_;
    // The chart in three pictures, painted anew only when it changes: everything below the
    // run-number labels (when the range, the layout or the print layout changes), and the strip
    // of run-number or date labels below the x axis (also when the label mode changes). A third
    // puts them together with the means over them (also when the means are switched); the
    // read-out is painted over that. The pictures are kept and painted over: new memory of screen
    // size costs more than the painting.
    QImage grund_;
    QPixmap beschriftung_;        // transparent around the labels
    QRect beschriftungsBereich_;  // the strip, in pixels
    QImage zusammengesetzt_;
    QRegion zusammensetzungVeraltet_;  // pixels, where the third picture no longer matches
    bool bildVeraltet_ = true;
    bool beschriftungVeraltet_ = true;
    int grafikGemalt_ = 0;
    const void* vorbereiteterSpeicher_ = nullptr;  // the window's memory, faulted in already
    QTimer speicherFreigabe_;  // after a painting: the window's memory ready for the next one
    QRegion gemalterBereich_;

    int ablesung_ = 0;
    QPointF ablesungsPunkt_;  // pixels
    QString ablesungsText_;
    QSizeF ablesungsGroesse_;  // pixels, the box about the text

    QLabel* lblÜberschrift;
    QLabel* lblName;
    QLabel* lblZeitraum;
    QGroupBox* frameAnzeigeoptionen;
    QCheckBox* checkStandardabweichung;
    QRadioButton* optDatum;
    QRadioButton* optNummer;
    QLabel* lblAnzeigebereich;
    QCheckBox* checkDefiniert;
    QLabel* lblMin;
    QLabel* lblMax;
    QComboBox* cboMin;
    QComboBox* cboMax;
    QComboBox* Combo1;
    QPushButton* cmdDrucken;
    QPushButton* cmdVonGrafikZuHauptmenü;
    QPushButton* cmdClose;
};
