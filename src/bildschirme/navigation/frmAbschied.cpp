#include "bildschirme/navigation/frmAbschied.h"

#include <QLabel>

#include "core/Ablage.h"
#include "core/Dateinamen.h"
#include "core/ProgrammZustand.h"
#include "core/Rundung.h"
#include "core/Uhr.h"
#include "logik/navigation/Texte.h"
#include "werkzeug/Bildschirmwerkzeug.h"

namespace {

constexpr double ersteWartezeit = 8000;   // with the chart over the screen, if any
constexpr double zweiteWartezeit = 2500;  // the farewell text alone

}  // namespace

frmAbschied::frmAbschied(Dienste& d) : d_(d) {
    setObjectName(QStringLiteral("frmAbschied"));
    setAttribute(Qt::WA_DeleteOnClose);

    lblAbschied =
        neueBeschriftung(this, "lblAbschied", QStringLiteral("Tschüss und bis zum nächsten mal!"));
    lblAbschied->setFont(schrift(QStringLiteral("MS Sans Serif"), 24));
    lblAbschied->adjustSize();
}

void frmAbschied::oeffnen() {
    ProgrammZustand& z = *d_.zustand;
    const Bildschirmmass& m = *d_.bildschirm;
    const double W = m.breiteTwips();
    const double H = m.hoeheTwips();

    setzeTwips(this, m, 0, 0, W, H);
    // Not in the task bar: the program is ending.
    alsVollbild(this, QStringLiteral(" Adieu"), z.Hintergrundfarbe, Taskleiste::ohne);
    show();

    if (z.ergebnisse.AnzahlMessungen > 1 && verlaufsgrafikOeffnen)
        verlaufsgrafik_ = verlaufsgrafikOeffnen();

    verschiebeTwips(lblAbschied, m, W / 2 - breiteTwips(lblAbschied, m) / 2,
                    H / 2 - hoeheTwips(lblAbschied, m) / 2);
    hintergrundSetzen(lblAbschied, z.Hintergrundfarbe);
    repaint();
    if (verlaufsgrafik_)
        verlaufsgrafik_->repaint();

    speichern();
    d_.klang->PlaySound(z.klangdatei(Dateinamen::Ciao));
    const double t0 = rundenGerade(d_.uhr->Millisekunden());
    d_.warten->bis(t0 + ersteWartezeit, Warten::Art::Blockierend, this,
                   [this] { nachErsterWartezeit(); });
}

void frmAbschied::nachErsterWartezeit() {
    speichern();
    // A screen refuses every close but its own.
    if (auto* grafik = dynamic_cast<Vollbildschirm*>(verlaufsgrafik_.data()))
        grafik->schliessen();
    else if (verlaufsgrafik_)
        verlaufsgrafik_->close();
    repaint();
    const double t0 = rundenGerade(d_.uhr->Millisekunden());
    d_.warten->bis(t0 + zweiteWartezeit, Warten::Art::Blockierend, this, [this] { ende(); });
}

void frmAbschied::ende() {
    // Keep the services: closing deletes this screen.
    Dienste& d = d_;
    schliessen();
    if (d.programmBeenden)
        d.programmBeenden();
}

void frmAbschied::speichern() {
    Dateiergebnis fehler = d_.zustand->ablage->optionenSpeichern(*d_.zustand);
    // An unreadable person list is never written; the main menu said so already.
    if (d_.zustand->personenlisteLesbar)
        if (const Dateiergebnis liste = d_.zustand->ablage->personenlisteSpeichern(*d_.zustand);
            fehler && !liste)
            fehler = liste;
    // Told once: the program ends anyway, but the therapist must know that changes are lost.
    if (!fehler && !fehlerGemeldet_) {
        fehlerGemeldet_ = true;
        d_.meldungen->zeigen(speicherfehlerText(fehler));
    }
}
