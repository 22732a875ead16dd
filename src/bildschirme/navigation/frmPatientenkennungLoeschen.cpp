/*
 * Shows the question whether the current person's data should be deleted and carries out the
 * answer. oeffnen fits the question text into 90 % of the width and 43 % of the height, centres
 * it, places "Ja" and "Nein" side by side and puts the focus on "Nein". ja deletes through
 * personLoeschen; nein stores the person list. Both show any error text and then ask the navigator
 * for the main menu. erledigt_ makes the first answer the only one acted on.
 */
#include "bildschirme/navigation/frmPatientenkennungLoeschen.h"

#include <QLabel>
#include <QPushButton>

#include "core/Ablage.h"
#include "core/ProgrammZustand.h"
#include "logik/navigation/PersonLoeschen.h"
#include "logik/navigation/Texte.h"
#include "werkzeug/Bildschirmwerkzeug.h"
#include "werkzeug/Textanpassung.h"

frmPatientenkennungLöschen::frmPatientenkennungLöschen(Dienste& d) : d_(d) {
    setObjectName(QStringLiteral("frmPatientenkennungLöschen"));
    setAttribute(Qt::WA_DeleteOnClose);

    lblPatientenkennungLöschen = neueBeschriftung(this, "lblPatientenkennungLöschen");
    lblPatientenkennungLöschen->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblPatientenkennungLöschen->setFont(schrift(QStringLiteral("MS Sans Serif"), 24));

    cmdJa = neuerKnopf(this, "cmdJa", QStringLiteral("Ja"));
    connect(cmdJa, &QPushButton::clicked, this, [this] { ja(); });
    cmdNein = neuerKnopf(this, "cmdNein", QStringLiteral("Nein"));
    connect(cmdNein, &QPushButton::clicked, this, [this] { nein(); });
}

void frmPatientenkennungLöschen::oeffnen() {
    const ProgrammZustand& z = *d_.zustand;
    const Bildschirmmass& m = *d_.bildschirm;
    const double W = m.breiteTwips();
    const double H = m.hoeheTwips();

    setzeTwips(this, m, 0, 0, W, H);
    // A long identifier wraps within the screen and above the buttons.
    beschriftungEinpassen(lblPatientenkennungLöschen, loeschfrage(z.personen.Personenkennung),
                          m.pixelX(0.9 * W), m.pixelY(0.43 * H));
    // The label is centred horizontally using its width after fitting, with its top at 20 % of the
    // screen height.
    verschiebeTwips(lblPatientenkennungLöschen, m,
                    W / 2 - breiteTwips(lblPatientenkennungLöschen, m) / 2, 0.2 * H);
    hintergrundSetzen(lblPatientenkennungLöschen, z.Hintergrundfarbe);
    // The button centres lie at 45 % and 55 % of the width. For example, with W = 15360 and
    // KnopfBreite = 1200, "Ja" starts at 6912 − 600 = 6312 and "Nein" at 8448 − 600 = 7848.
    setzeTwips(cmdJa, m, W / 100 * 45 - z.KnopfBreite / 2.0, 0.65 * H, z.KnopfBreite, z.KnopfHoehe);
    setzeTwips(cmdNein, m, W / 100 * 55 - z.KnopfBreite / 2.0, 0.65 * H, z.KnopfBreite,
               z.KnopfHoehe);
    hintergrundSetzen(cmdJa, z.Hintergrundfarbe);
    hintergrundSetzen(cmdNein, z.Hintergrundfarbe);

    alsVollbild(this, QStringLiteral("  Datensatz löschen"), z.Hintergrundfarbe);
    show();
    activateWindow();
    // A stray Enter or space must not delete anything.
    cmdNein->setFocus();
}

void frmPatientenkennungLöschen::ja() {
    if (erledigt_)
        return;
    // The flag is set before any work, so a press that arrives while an error message is showing
    // does not delete a second time.
    erledigt_ = true;
    // personLoeschen returns an error text, which is empty when all went well. The way to the main
    // menu is taken in both cases.
    const QString fehler = personLoeschen(*d_.zustand);
    if (!fehler.isEmpty())
        d_.meldungen->zeigen(fehler);
    zumHauptmenue();
}

void frmPatientenkennungLöschen::nein() {
    if (erledigt_)
        return;
    erledigt_ = true;
    // Even "Nein" writes the person list. A result that tests false is turned into a message by
    // speicherfehlerText, and the screen still moves on.
    if (const Dateiergebnis e = d_.zustand->ablage->personenlisteSpeichern(*d_.zustand); !e)
        d_.meldungen->zeigen(speicherfehlerText(e));
    zumHauptmenue();
}

void frmPatientenkennungLöschen::zumHauptmenue() {
    // The screen closes only if the main menu opened; otherwise it stays visible.
    if (d_.navigator->oeffnen(Ziel::Hauptmenue))
        schliessen();
}
