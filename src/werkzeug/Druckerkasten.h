#pragma once

#include <QString>
#include <optional>

#include "logik/drucken/Druckerwahl.h"

class QComboBox;
class QWidget;
struct Dienste;

// The printer box of a screen that prints (statistics, progress chart) and the steps of
// "&Drucken" before and after the printout itself, the same on both screens.
class Druckerkasten {
public:
    // Makes the box, "Combo1", in `eltern`: editable for the printer's name, adding nothing to its
    // list, named "Drucker" for screen readers.
    Druckerkasten(QWidget* eltern, const Dienste& d, Druckgegenstand was);

    QComboBox* box() const { return box_; }

    // The installed printers as they are now and the PDF entry; the current printer selected, an
    // empty box when no installed printer is current.
    void fuellen();

    // Where the printout goes by the box's text: tells the user when no printer is chosen, makes
    // a printer chosen in the box the current one, and asks for the file for the PDF entry
    // (proposing <identifier>_<Statistik|Verlauf>.pdf in the documents folder). Gives the PDF
    // file, empty for the current printer; nothing when the user cancelled the file dialog.
    std::optional<QString> zielWaehlen(QWidget* besitzer);

    // After a printout into `pdfDatei` (empty: to the current printer) that printed nothing:
    // tells the user why; the box then shows the printers as they are now.
    void nichtsGedruckt(const QString& pdfDatei);

private:
    QComboBox* box_;
    const Dienste& d_;
    Druckgegenstand was_;
};
