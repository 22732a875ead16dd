#pragma once

#include <QWidget>

#include "dienste/Dienste.h"

class QFrame;
class QLabel;

// The welcome window shown for two seconds at program start: a small borderless window in the
// middle of the screen with the product's name, a heart, version and the maker's address.
class frmBegrüßung : public QWidget {
public:
    explicit frmBegrüßung(Dienste& d);

    // Fills in the texts and shows the window centred on the screen.
    void oeffnen();

private:
    Dienste& d_;
    QFrame* Frame1;
    QLabel* lblCompanyProduct;
    QLabel* lblProductName;
    QLabel* imgHeart;
    QLabel* Label1;
    QLabel* lblVersion;
    QLabel* lblAdresse;
};
