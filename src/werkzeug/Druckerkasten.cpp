/*
 * Wraps an editable printer combo box and the steps around a printout, all through the services in
 * `Dienste`. fuellen loads the box from the printer list, zielWaehlen reads its text before
 * printing, and nichtsGedruckt reports a failed printout and reloads the box. The box belongs to
 * its parent widget, but `d_` is only a reference, so the `Dienste` must outlive this object.
 */
#include "werkzeug/Druckerkasten.h"

#include <QComboBox>

#include "core/ProgrammZustand.h"
#include "dienste/Dienste.h"
#include "werkzeug/Bildschirmwerkzeug.h"

Druckerkasten::Druckerkasten(QWidget* eltern, const Dienste& d, Druckgegenstand was)
    : box_(new QComboBox(eltern)), d_(d), was_(was) {
    box_->setObjectName(QStringLiteral("Combo1"));
    box_->setEditable(true);
    // NoInsert keeps typed names out of the list, so it only ever holds what fuellen put there.
    box_->setInsertPolicy(QComboBox::NoInsert);
    box_->setCompleter(nullptr);
    zugaenglichBenennen(box_, QStringLiteral("Drucker"));
}

void Druckerkasten::fuellen() {
    const Druckerbox inhalt =
        druckerboxFuellen(d_.drucker->druckerListe(), d_.drucker->aktuellerDrucker());
    box_->clear();
    box_->addItems(inhalt.eintraege);
    box_->setCurrentIndex(inhalt.gewaehlt);
    if (inhalt.gewaehlt < 0)
        box_->setEditText(QString());
}

std::optional<QString> Druckerkasten::zielWaehlen(QWidget* besitzer) {
    Drucker& drucker = *d_.drucker;
    const Druckziel ziel = druckzielBestimmen(box_->currentText(), drucker.druckerListe());
    if (ziel.keinDruckerGewaehlt)
        d_.meldungen->hinweisZeigen(keinDruckerGewaehltText(), keinDruckerGewaehltTitel());
    if (!ziel.neuerDrucker.isEmpty())
        drucker.aktuellerDruckerSetzen(ziel.neuerDrucker);
    // An empty string means the current printer, which the caller must tell apart from nullopt
    // (cancelled).
    if (!ziel.pdfDatei)
        return QString();
    const QString pdfDatei = d_.dateiauswahl->SpeicherortAuswaehlen(
        pdfDialogTitel(was_), QStringLiteral("PDF-Dateien (*.pdf)"),
        pdfVorschlag(dokumentenordner(), d_.zustand->personen.Personenkennung, was_), besitzer);
    if (pdfDatei.isEmpty())
        return std::nullopt;
    return pdfDatei;
}

void Druckerkasten::nichtsGedruckt(const QString& pdfDatei) {
    // A PDF target does not depend on the printer list, so only the unwritten file is reported.
    if (!pdfDatei.isEmpty()) {
        d_.meldungen->zeigen(pdfNichtGeschriebenText(pdfDatei));
        return;
    }
    // One printer may have gone since the screen opened.
    fuellen();
    const Drucker& drucker = *d_.drucker;
    d_.meldungen->zeigen(nichtsGedrucktText(drucker.aktuellerDrucker(), drucker.druckerListe(),
                                            drucker.druckdienstErreichbar(), was_));
}
