#pragma once

#include <QPixmap>
#include <QWidget>
#include <vector>

#include "dienste/Dienste.h"
#include "logik/training/Lauf.h"
#include "logik/training/LaufAnzeige.h"
#include "logik/training/LaufTreiber.h"
#include "werkzeug/Vollbildschirm.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The stimulus picture of one cell, stretched to the cell's picture size. Presses over it count
// as reactions (the screen decides that).
//
// During a run the widget stays shown and only paints the picture or nothing: showing or hiding a
// widget under the mouse pointer makes Qt ask the window system where the pointer is, a round
// trip that would lie between the deadline and the onset. Whether the picture is up is also
// readable as the property "sichtbar".
class Bildfeld : public QWidget {
public:
    Bildfeld(const QPixmap& bild, QWidget* eltern);
    void setzeSichtbar(bool sichtbar);
    bool sichtbar() const { return sichtbar_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QPixmap bild_;
    QPixmap skaliert_;  // bild_ at the cell's size: showing it is a plain copy, no scaling
    bool sichtbar_ = false;
};

// The rounded frame of one cell: open (dark purple outline over the button face) or filled
// (solid dark purple, a stimulus that was not hit). Takes no mouse input, so a press over a
// frame reaches the form. The look is also readable as the property "gefuellt".
class Rahmenfeld : public QWidget {
public:
    explicit Rahmenfeld(QWidget* eltern);
    void setzeGefuellt(bool gefuellt);
    bool gefuellt() const { return gefuellt_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool gefuellt_ = false;
};

// The training screen: the grid of cells, the start button naming the run and its estimated
// duration, the status line and the abort button. It shows what the run (Lauf) tells it and
// hands every press to the run through the driver.
class frmÜbung : public Vollbildschirm, public LaufAnzeige {
public:
    explicit frmÜbung(Dienste& d);
    ~frmÜbung() override;

    void oeffnen();

    // LaufAnzeige
    void laufBeginnt() override;
    void seiteLeeren() override;
    void bildZeigen(int k) override;
    void bildVerbergenRahmenFuellen(int k) override;
    void zeilenRueckmeldung(int k, int r, const QString& text) override;
    void letzteIstzeitSetzen(const QString& text) override;
    void naechsteSollzeitSetzen(const QString& text) override;
    void aktuellerMedianSetzen(const QString& text) override;
    void warnungZeigen(const QString& text) override;
    void warnungVerbergen() override;
    void klangSpielen(const QString& dateiname) override;
    void laufFertig() override;
    void laufAbgebrochen(bool mitSpeichern) override;

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    enum class Eingabeziel { Keines, Reaktion, Startknopf, Abbruchknopf };

    void bildLadenFuerZellen();
    void startknopfBeschriften();
    void statuszeileAnordnen();
    void zellenAnlegen();
    Eingabeziel zielDerMaus(QWidget* empfaenger) const;
    bool mausEreignis(QWidget* empfaenger, QEvent* ereignis, double jetzt, double behandelt);
    void weiterZu(Ziel ziel);

    Dienste& d_;
    Lauf lauf_;
    LaufTreiber treiber_;

    QPushButton* cmdStart_;
    QPushButton* cmdBreak_;
    QLabel* lblFeedbackTaste_;
    QLabel* lblLetzteIstzeit_;
    QLabel* lblNaechsteSollzeit_;
    QLabel* lblAktuellerMedian_;
    QLineEdit* txtLetzteIstzeit_;
    QLineEdit* txtNaechsteSollzeit_;
    QLineEdit* txtAktuellerMedian_;

    QPixmap zellenbild_;
    // Cells and rows from position 1; position 0 stays empty.
    std::vector<Bildfeld*> imgHeart_;
    std::vector<Rahmenfeld*> shpFrame_;
    std::vector<QLabel*> lblErfolgsrueckmeldung_;
};
