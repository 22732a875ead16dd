#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "dienste/Dienste.h"
#include "logik/settings/Feldregeln.h"
#include "logik/settings/Optionsregeln.h"
#include "werkzeug/Vollbildschirm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Zahlenfeld;

// The settings screen: shows the current person's settings record, checks every entry
// (Optionsregeln), lets the user choose the target-time mode and the stimulus picture, and leads
// on to the training ("&Weiter"), back to the main menu ("&Zurück") or to the end ("&Beenden").
class frmOptionen : public Vollbildschirm, private Optionsformular {
public:
    explicit frmOptionen(Dienste& d);

    // Lays the screen out and runs the opening sequence (Optionsregeln::oeffnen), which shows it.
    void oeffnen();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    // Optionsformular
    QString text(Feld f) const override;
    void textSetzen(Feld f, const QString& text) override;
    void fokusSetzen(Feld f) override;
    void fokusAufWeiter() override;
    void modusAnzeigen(int16_t modus) override;
    void adaptiv2Setzen(const QString& text) override;
    void optionSetzen(Darstellungsoption option) override;
    void anzeigen() override;
    std::optional<QSize> bildLaden(const QString& pfad) override;
    void bildLeeren() override;
    bool trainingOeffnen() override;

    void bauen();
    void auslegen();
    void verbinden();

    void bildAuswaehlen();
    void weiter();
    void zurueck();
    void beenden();

    void feldVerlassen(Feld f);
    void fokusAnfordern(QWidget* ziel);
    void ausstehendenFokusSetzen();
    // Buttons act only when no rule is running and no failed check is waiting for its focus.
    bool bedienbar() const;
    // Runs a rule with the screen's guard up.
    void regelAusfuehren(const std::function<void()>& regel);

    QRadioButton* option(Darstellungsoption o) const;
    Zahlenfeld*& feld(Feld f) { return felder_[static_cast<size_t>(f)]; }
    Zahlenfeld* feld(Feld f) const { return felder_[static_cast<size_t>(f)]; }
    // The "***" stand-in of a box not in view in every mode; none for the others.
    QLineEdit*& maske(Feld f) { return masken_[static_cast<size_t>(f)]; }

    Dienste& d_;
    ProgrammZustand& z_;
    Optionsregeln regeln_;

    QLabel* lblUeberschrift_ = nullptr;
    QLabel* lblName_ = nullptr;
    QGroupBox* frameAnzahl_ = nullptr;
    QGroupBox* frameDarstellung_ = nullptr;
    QGroupBox* framePausen_ = nullptr;
    QGroupBox* frameSollzeit_ = nullptr;

    std::array<Zahlenfeld*, alleFelder.size()> felder_{};
    std::array<QLineEdit*, alleFelder.size()> masken_{};
    QLabel* lblAnzahlX_ = nullptr;
    QLabel* lblAnzahlY_ = nullptr;
    QLabel* lblSeiten_ = nullptr;
    QLabel* lblPausenMax_ = nullptr;
    QLabel* lblPausenMin_ = nullptr;
    QLabel* lblPauseZwischenZeilen_ = nullptr;
    QLabel* lblTol_ = nullptr;
    QLabel* lblStartwert_ = nullptr;
    QLabel* lblErfolgsentwicklung_ = nullptr;
    QLabel* lblErfolgBeginn_ = nullptr;
    QLabel* lblErfolgEnde_ = nullptr;

    QLabel* lblLaufrichtung_ = nullptr;
    QLabel* lblFehlerfeedback_ = nullptr;
    QLabel* lblProzentfeedback_ = nullptr;
    QLabel* lblBildauswahl_ = nullptr;
    QWidget* gruppeLaufrichtung_ = nullptr;
    QWidget* gruppeTastenkontrolle_ = nullptr;
    QWidget* gruppeProzentangaben_ = nullptr;
    QRadioButton* optLaufrichtungNachRechts_ = nullptr;
    QRadioButton* optLaufrichtungNachLinks_ = nullptr;
    QRadioButton* optAn_ = nullptr;
    QRadioButton* optAus_ = nullptr;
    QRadioButton* optProzentFeedbackAn_ = nullptr;
    QRadioButton* optProzentFeedbackAus_ = nullptr;
    QLabel* imgBildauswahl_ = nullptr;
    QPushButton* cmdBildAuswaehlen_ = nullptr;
    QLabel* picTemp_ = nullptr;

    QRadioButton* optFix_ = nullptr;
    QRadioButton* optAdaptiv1_ = nullptr;
    QRadioButton* optAdaptiv2_ = nullptr;
    QLineEdit* txtAdaptiv2_ = nullptr;
    QLineEdit* txtAdaptiv2Mask_ = nullptr;

    QPushButton* cmdStandardeinstellung_ = nullptr;
    QPushButton* cmdZurueck_ = nullptr;
    QPushButton* cmdWeiter_ = nullptr;
    QPushButton* cmdClose_ = nullptr;

    int regelTiefe_ = 0;      // rules running (nested)
    int imFokuswechsel_ = 0;  // leave rules running: focus moves must wait until they are done
    QWidget* ausstehenderFokus_ = nullptr;
    bool fokusRueckgabeLaeuft_ = false;
};
