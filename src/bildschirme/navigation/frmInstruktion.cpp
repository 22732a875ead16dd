/*
 * Builds and runs the instruction screen. The constructor creates the text label and two buttons,
 * wired to infosZeigen and zumHauptmenue. oeffnen runs the start-up step and lays everything out
 * in twips relative to the screen size. On the first opening in a program run it plays a fanfare
 * and shows the welcome window, and shows this screen only after a pumping wait of two seconds;
 * later openings show it at once. zumHauptmenue waits briefly and then asks the navigator for the
 * main menu, with unterwegs_ keeping repeated presses from starting a second trip.
 */
#include "bildschirme/navigation/frmInstruktion.h"

#include <QLabel>
#include <QPushButton>

#include "bildschirme/navigation/frmBegruessung.h"
#include "core/Dateinamen.h"
#include "core/ProgrammZustand.h"
#include "core/Rundung.h"
#include "core/Uhr.h"
#include "logik/navigation/Texte.h"
#include "werkzeug/Bildschirmwerkzeug.h"
#include "werkzeug/Textanpassung.h"

namespace {

// Milliseconds the welcome window stays up; oeffnen adds this to the rounded start time to get the
// moment this screen appears.
constexpr double begruessungsdauer = 2000;
// Milliseconds between pressing "&Weiter" and the navigator being asked for the main menu.
constexpr double wegZumHauptmenue = 200;

QString instruktionsText() {
    return QStringLiteral(
        "Willkommen beim Glitzertupfjagen!\r\n\r\n"
        "Bei dieser Übung sollen Sie versuchen, möglichst schnell mit Maus- oder Tastendruck zu "
        "reagieren, sobald ein Herz (bzw. ein Bild Ihrer Wahl) auf dem Bildschirm erscheint."
        "\r\n\r\n"
        "Die Bilder werden relativ kurz dargeboten und sind in Reihen angeordnet. Ziel ist es, "
        "eine vollständige Reihe zu bilden.");
}

// The fixed paragraphs come first, then the address from herstelleradresse(), then the closing
// line. The text the caller passes is appended last; infosZeigen passes the storage's description
// of where the data lie.
QString infoText(const QString& datenort) {
    return QStringLiteral(
               "Lieber Nutzer dieses Programms!\r\n\r\n"
               "Bei dem vorliegenden Programm handelt es sich um ein adaptives "
               "Alertnesstraining, welches v.a. die Berücksichtigung motivationaler Aspekte wie "
               "unmittelbares Feedback, Konzept der 'Aufgaben mittlerer Schwierigkeit' etc. zum "
               "Ziel hat. Der Funktionsumfang beinhaltet u.a. eine fortlaufende "
               "Leistungsmessung, die Möglichkeit fixer oder adaptiver Sollwerteinstellung, "
               "deskriptive und interferenzstatistische Auswertungen, grafische Darstellungen des "
               "Leistungsverlaufes über mehrere Trainingssitzungen hinweg sowie Druckerausgabe."
               "\r\n\r\n"
               "Für genauere Information lesen Sie bitte die beigefügten Programmbeschreibungen. "
               "Für weitere Fragen oder Anregungen stehen wir Ihnen gerne zur Verfügung.\r\n\r\n"
               "Kontaktadresse: \r\n") +
           herstelleradresse() +
           QStringLiteral("\r\n\r\n\r\nDanke und viel Spaß beim Üben und Üben lassen!") +
           QStringLiteral("\r\n\r\n") + datenort;
}

}  // namespace

frmInstruktion::frmInstruktion(Dienste& d) : d_(d) {
    setObjectName(QStringLiteral("frmInstruktion"));
    // The screen is deleted when it closes, which also runs the destructor that closes a welcome
    // window still open.
    setAttribute(Qt::WA_DeleteOnClose);

    lblInstruktion = neueBeschriftung(this, "lblInstruktion");
    lblInstruktion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblInstruktion->setWordWrap(true);

    cmdInfos = neuerKnopf(this, "cmdInfos", QStringLiteral("&Info"));
    connect(cmdInfos, &QPushButton::clicked, this, [this] { infosZeigen(); });

    cmdVonInstruktionZuHauptmenü =
        neuerKnopf(this, "cmdVonInstruktionZuHauptmenü", QStringLiteral("&Weiter"));
    connect(cmdVonInstruktionZuHauptmenü, &QPushButton::clicked, this, [this] { zumHauptmenue(); });
}

frmInstruktion::~frmInstruktion() {
    // The welcome window belongs to this screen's opening; it never outlives it.
    if (begruessung_)
        begruessung_->close();
}

void frmInstruktion::oeffnen() {
    ProgrammZustand& z = *d_.zustand;
    const Bildschirmmass& m = *d_.bildschirm;
    const double W = m.breiteTwips();
    const double H = m.hoeheTwips();

    startschrittAusfuehren(z, W, H, farbe3DHell());
    setzeTwips(this, m, 0, 0, W, H);
    hintergrundSetzen(this, z.Hintergrundfarbe);

    // The label takes the middle 60 % of the width and runs from 20 % to 85 % of the height. For
    // example, W = 15360 twips gives x = 3072 and a width of 9216.
    setzeTwips(lblInstruktion, m, W * 20 / 100, H * 20 / 100, W * 60 / 100, H * 65 / 100);
    hintergrundSetzen(lblInstruktion, z.Hintergrundfarbe);
    // The font size is W / 666 rounded down. For example, W = 15360 gives 23.06 and so size 23.
    // schriftEinpassen below may reduce it further.
    lblInstruktion->setFont(schrift(QStringLiteral("MS Sans Serif"), intAbrunden(W / 666), true));
    knopfspalteAnordnen(m, z, {{cmdInfos}, {cmdVonInstruktionZuHauptmenü, 0.99}});
    hintergrundSetzen(cmdInfos, z.Hintergrundfarbe);
    hintergrundSetzen(cmdVonInstruktionZuHauptmenü, z.Hintergrundfarbe);
    lblInstruktion->setText(instruktionsText());
    // The font follows the screen's width; on a wide screen (16:9) the text would then be
    // taller than the label and lose its last line: it shrinks as little as needed.
    schriftEinpassen(lblInstruktion);

    // The flag lives in the shared program state, so it outlasts this screen. Each later opening
    // in the same run skips the fanfare and the wait.
    if (z.BegruessungGezeigt == 1) {
        anzeigen();
        return;
    }
    d_.klang->PlaySound(z.klangdatei(Dateinamen::Fanfare));
    begruessung_ = new frmBegrüßung(d_);
    begruessung_->oeffnen();
    // The flag is set before the wait starts. An opening that happens while the welcome is still
    // up therefore does not start a second welcome.
    z.BegruessungGezeigt = 1;
    // The deadline is the rounded current time plus 2000 ms. With t0 = 5000 the screen appears at
    // 7000.
    const double t0 = rundenGerade(d_.uhr->Millisekunden());
    // During the pumping wait events keep being processed. begruessung_ is a QPointer, so it is
    // null if the welcome window was destroyed meanwhile, and the check skips close() then.
    d_.warten->bis(t0 + begruessungsdauer, Warten::Art::Pumpend, this, [this] {
        anzeigen();
        if (begruessung_)
            begruessung_->close();
    });
}

void frmInstruktion::anzeigen() {
    // Shows the screen full size with its title and background, brings it to the front and gives
    // the focus to "&Weiter".
    alsVollbild(this, QStringLiteral("  Glitzertupfjagen"), d_.zustand->Hintergrundfarbe);
    show();
    activateWindow();
    cmdVonInstruktionZuHauptmenü->setFocus();
}

void frmInstruktion::infosZeigen() {
    // Each press builds the text anew, so the data location shown is the current one.
    d_.meldungen->zeigen(infoText(d_.zustand->ablage->datenortText(*d_.zustand)));
}

void frmInstruktion::zumHauptmenue() {
    // A second press during the 200 ms wait, or while the navigator works, does nothing.
    if (unterwegs_)
        return;
    unterwegs_ = true;
    const double t0 = rundenGerade(d_.uhr->Millisekunden());
    d_.warten->bis(t0 + wegZumHauptmenue, Warten::Art::Blockierend, this, [this] {
        // The screen closes only when the navigator reports that the main menu opened. On failure
        // unterwegs_ is cleared so "&Weiter" can be tried again.
        if (d_.navigator->oeffnen(Ziel::Hauptmenue))
            schliessen();
        else
            unterwegs_ = false;
    });
}
