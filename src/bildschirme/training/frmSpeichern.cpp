/*
 * Shows the run's median and number of valid reactions after a run, asks whether to store the run,
 * and leads back to the main menu either way. On "Ja" the run is stored in three steps: the stored
 * results are reloaded, the run is appended at the cell noted when the screen opened, and the file
 * is written back. Every step reports its own messages. A one-shot flag keeps a second answer from
 * doing anything.
 */
#include "bildschirme/training/frmSpeichern.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/Ablage.h"
#include "core/ProgrammZustand.h"
#include "core/Rundung.h"
#include "core/Uhr.h"
#include "logik/training/Auswertung.h"
#include "werkzeug/Bildschirmwerkzeug.h"
#include "werkzeug/Textanpassung.h"

namespace {

// Shown in place of saving when the run has fewer valid reactions than
// MindestzahlGueltigerReaktionen.
const QString zuWenigGueltig = QStringLiteral(
    "Zum Abspeichern einer Trainingseinheit müssen mindestens 4 gültige Reaktionen vorliegen.");
// A result cached on this computer gets only its reason. Any other failure gets a fixed heading
// followed by the error's detail.
QString nichtGespeichert(const Dateiergebnis& fehler) {
    // Kept on this computer for a database out of reach: nothing is lost, the user learns where.
    if (fehler.fehler == Dateifehler::Zwischengespeichert)
        return dateifehlerGrund(fehler);
    return QStringLiteral("Das Ergebnis konnte nicht gespeichert werden.\r\n\r\n") +
           dateifehlerZusatz(fehler);
}

}  // namespace

frmSpeichern::frmSpeichern(Dienste& d)
    : d_(d),
      lblName_(neueBeschriftung(this, "lblName")),
      lblSpeichern_(neueBeschriftung(this, "lblSpeichern")),
      cmdSpeichernJa_(neuerKnopf(this, "cmdSpeichernJa", QStringLiteral("&Ja"))),
      cmdSpeichernNein_(neuerKnopf(this, "cmdSpeichernNein", QStringLiteral("&Nein"))) {
    // The screen is deleted when it closes, so zelle_ and beantwortet_ last for one question only.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmSpeichern"));

    lblName_->setFont(schrift(QStringLiteral("Arial"), 9.75, true, true));
    lblSpeichern_->setFont(schrift(QStringLiteral("MS Sans Serif"), 18, true));
    lblSpeichern_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblSpeichern_->setWordWrap(true);

    // Enter answers "Ja" unless "Nein" has the focus.
    cmdSpeichernJa_->setDefault(true);
    for (QPushButton* knopf : {cmdSpeichernJa_, cmdSpeichernNein_}) {
        knopf->setAutoDefault(true);
        knopf->installEventFilter(this);
    }
    connect(cmdSpeichernJa_, &QPushButton::clicked, this, [this] { ja(); });
    connect(cmdSpeichernNein_, &QPushButton::clicked, this, [this] { nein(); });
}

frmSpeichern::~frmSpeichern() = default;

void frmSpeichern::oeffnen() {
    ProgrammZustand& z = *d_.zustand;
    const Bildschirmmass& m = *d_.bildschirm;
    const double W = m.breiteTwips();
    const double H = m.hoeheTwips();

    // The cell is kept for laufAnhaengen because the shared state's value is cleared here, as soon
    // as the screen opens.
    zelle_ = z.lauf.AktuelleZelle;
    z.lauf.AktuelleZelle = 0;
    alsVollbild(this, QStringLiteral("  Speichern ?"), z.Hintergrundfarbe);

    // Left of the question, however long the identifier.
    beschriftungEinpassen(
        lblName_, QStringLiteral("Name: \n") + z.personen.Personenkennung + QStringLiteral(" "),
        m.pixelX(0.25 * W) - 2 * m.pixelY(0.03 * H), m.pixelY(0.2 * H));
    verschiebeTwips(lblName_, m, H * 0.03, H * 0.03);
    hintergrundSetzen(lblName_, z.Hintergrundfarbe);

    const double breite = W * 0.5;
    setzeTwips(lblSpeichern_, m, W / 2 - breite / 2, H * 0.25, breite, H * 0.44);
    hintergrundSetzen(lblSpeichern_, z.Hintergrundfarbe);
    const auto median = static_cast<long long>(intAbrunden(z.lauf.AktuellerMedian));
    lblSpeichern_->setText(
        QStringLiteral("Mittlere Reaktionszeit (Median) bei %1 gültigen Reaktionen: \n\n%2 "
                       "msec\n\n\nErgebnis speichern?")
            .arg(z.lauf.AnzahlGueltig)
            .arg(median));

    // The buttons are centred at 45 % and 55 % of the width. With W = 15360 and KnopfBreite =
    // 1200, "Ja" starts at 6912 − 600 = 6312 and "Nein" at 8448 − 600 = 7848.
    setzeTwips(cmdSpeichernJa_, m, W * 45 / 100 - z.KnopfBreite / 2.0, H * 0.7, z.KnopfBreite,
               z.KnopfHoehe * 0.99);
    setzeTwips(cmdSpeichernNein_, m, W * 55 / 100 - z.KnopfBreite / 2.0, H * 0.7, z.KnopfBreite,
               z.KnopfHoehe * 0.99);
    hintergrundSetzen(cmdSpeichernJa_, z.Hintergrundfarbe);
    hintergrundSetzen(cmdSpeichernNein_, z.Hintergrundfarbe);

    show();
    repaint();
    activateWindow();
    cmdSpeichernJa_->setFocus();
}

// Reaches the form only for keys the buttons pass on. A held Enter is ignored here too, and ja()
// itself refuses a second answer.
void frmSpeichern::keyPressEvent(QKeyEvent* ereignis) {
    // Enter while no button has the focus answers with the default button.
    if (!ereignis->isAutoRepeat() &&
        (ereignis->key() == Qt::Key_Return || ereignis->key() == Qt::Key_Enter)) {
        cmdSpeichernJa_->click();
        return;
    }
    QWidget::keyPressEvent(ereignis);
}

bool frmSpeichern::eventFilter(QObject* ziel, QEvent* ereignis) {
    // A key still held down from the run (auto-repeat) is no answer to the question.
    if (ereignis->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ereignis)->isAutoRepeat())
        return true;
    return QWidget::eventFilter(ziel, ereignis);
}

void frmSpeichern::ja() {
    // Enter and a click can both arrive for the same question. Without this guard the run could be
    // appended twice.
    if (beantwortet_)
        return;
    beantwortet_ = true;
    // Too few valid reactions: the user is told, nothing is stored, and the screen still returns
    // to the main menu.
    if (d_.zustand->lauf.AnzahlGueltig < MindestzahlGueltigerReaktionen)
        d_.meldungen->zeigen(zuWenigGueltig);
    else
        laufSpeichern();
    zumHauptmenue();
}

void frmSpeichern::nein() {
    if (beantwortet_)
        return;
    beantwortet_ = true;
    zumHauptmenue();
}

void frmSpeichern::laufSpeichern() {
    ProgrammZustand& z = *d_.zustand;
    // Without the stored runs as they are on disk, writing the file would lose them.
    if (const Dateiergebnis e = z.ablage->ergebnisseLaden(z); !e) {
        d_.meldungen->zeigen(nichtGespeichert(e));
        return;
    }
    // Messages from appending are shown whether or not the run was appended. Only an appended run
    // is written.
    const Anhaengeergebnis ergebnis = laufAnhaengen(z, zelle_, d_.uhr->jetzt());
    for (const QString& meldung : ergebnis.meldungen)
        d_.meldungen->zeigen(meldung);
    if (!ergebnis.angehaengt)
        return;
    // A failed write is reported, and the notes are still fetched afterwards.
    if (const Dateiergebnis e = z.ablage->ergebnisseSpeichern(z); !e)
        d_.meldungen->zeigen(nichtGespeichert(e));
    // Runs that had waited on this computer may have gone along with this one.
    if (const QString hinweis = z.ablage->hinweiseAbholen(); !hinweis.isEmpty())
        d_.meldungen->zeigen(hinweis);
}

void frmSpeichern::zumHauptmenue() {
    // The screen closes only once the main menu has opened. Otherwise it stays, and the answer
    // flag stays set.
    if (!d_.navigator->oeffnen(Ziel::Hauptmenue))
        return;
    schliessen();
}
