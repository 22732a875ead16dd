#include "bildschirme/navigation/frmHauptmenue.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <functional>

#include "bildschirme/navigation/HerzAnimation.h"
#include "bildschirme/navigation/Knopfereignisse.h"
#include "bildschirme/navigation/Symbolbilder.h"
#include "core/Dateinamen.h"
#include "core/ProgrammZustand.h"
#include "core/Rundung.h"
#include "core/Uhr.h"
#include "werkzeug/Bildschirmwerkzeug.h"

namespace {

using Aktion = HauptmenueAblauf::Aktion;
using Fokus = HauptmenueAblauf::Fokus;

// The four small pictures are squares of this size (twips).
constexpr double bildGroesse = 720;
constexpr double wegZurInstruktion = 200;

QLabel* bild(QWidget* eltern, const char* name, const QPixmap& pixmap) {
    auto* b = new QLabel(eltern);
    b->setObjectName(QString::fromUtf8(name));
    b->setScaledContents(true);
    b->setPixmap(pixmap);
    return b;
}

void faerben(QPushButton* k, const QColor& flaeche, const QColor& schriftfarbe) {
    hintergrundSetzen(k, flaeche);
    QPalette p = k->palette();
    p.setColor(QPalette::ButtonText, schriftfarbe);
    k->setPalette(p);
}

// The person box, which tells the screen before its list opens.
class Personenfeld : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> vorDemAufklappen;

    void showPopup() override {
        if (vorDemAufklappen)
            vorDemAufklappen();
        QComboBox::showPopup();
    }
};

// Focus changes the user makes inside the screen count as leaving the person box; opening its
// drop-down list, a message box or another window does not.
bool verlaesstPersonenfeld(const QFocusEvent* e) {
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

}  // namespace

frmHauptmenü::frmHauptmenü(Dienste& d) : d_(d), ablauf_(*d.zustand, *d.meldungen) {
    setObjectName(QStringLiteral("frmHauptmenü"));
    setAttribute(Qt::WA_DeleteOnClose);

    lblPatientenauswählen = neueBeschriftung(this, "lblPatientenauswählen");
    lblPatientenauswählen->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblPatientenauswählen->setWordWrap(true);
    lblPatientenauswählen->setFont(schrift(QStringLiteral("Arial"), 15.75));

    auto* personenfeld = new Personenfeld(this);
    // A list that could not be read when the screen was built (data folder or database server
    // away) is read again when the user looks for the persons in it.
    personenfeld->vorDemAufklappen = [this] {
        if (Geladen == 1 && ablauf_.listeWiederLesen())
            kennungslisteFuellen();
    };
    cboPatientenkennungen = personenfeld;
    cboPatientenkennungen->setObjectName(QStringLiteral("cboPatientenkennungen"));
    cboPatientenkennungen->setEditable(true);
    // The list is the person list: typing never adds to it, and no completion may change what
    // was typed (anna must stay anna when Anna is listed).
    cboPatientenkennungen->setInsertPolicy(QComboBox::NoInsert);
    cboPatientenkennungen->setCompleter(nullptr);
    cboPatientenkennungen->setFont(schrift(QStringLiteral("MS Sans Serif"), 9.75, true));
    lblPatientenauswählen->setBuddy(cboPatientenkennungen);
    // The box has the focus and hands focus and keys to its text field itself, past any event
    // filter of the field: its own events are the ones to watch.
    cboPatientenkennungen->installEventFilter(this);
    // On losing the focus the box would pick an entry equal to the typed text as if the user had
    // chosen it: a typed identifier that is already listed must stay typed, so that the action
    // reports the duplicate.
    QObject::disconnect(cboPatientenkennungen->lineEdit(), &QLineEdit::editingFinished,
                        cboPatientenkennungen, nullptr);
    connect(cboPatientenkennungen->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) {
                if (Geladen == 1)
                    ablauf_.kennungGetippt(text);
            });
    connect(cboPatientenkennungen, &QComboBox::activated, this,
            [this](int index) { ablauf_.kennungGewaehlt(cboPatientenkennungen->itemText(index)); });

    frameAktionen = new QGroupBox(QStringLiteral("Aktionen (bitte wählen)"), this);
    frameAktionen->setObjectName(QStringLiteral("frameAktionen"));

    cmdVonHauptmenüZuTraining = neuerKnopf(frameAktionen, "cmdVonHauptmenüZuTraining",
                                           QStringLiteral("&Weiter zum Training"));
    cmdVonHauptmenüZuTraining->setFont(schrift(QStringLiteral("MS Sans Serif"), 12, true));
    cmdVonHauptmenüZuTraining->setToolTip(QStringLiteral(
        " Hier gelangen Sie zu den Einstellmöglichkeiten und anschließend zum Training"));
    cmdVonHauptmenüZuTraining->setDefault(true);
    faerben(cmdVonHauptmenüZuTraining, QColor(0, 192, 0), Qt::black);

    cmdVonHauptmenüZuStatistik =
        neuerKnopf(frameAktionen, "cmdVonHauptmenüZuStatistik", QStringLiteral("&Statistik"));
    faerben(cmdVonHauptmenüZuStatistik, QColor(80, 130, 255), Qt::black);
    cmdVonHauptmenüZuVerlaufsübersicht = neuerKnopf(
        frameAktionen, "cmdVonHauptmenüZuVerlaufsübersicht", QStringLiteral("&Verlaufsgrafik"));
    faerben(cmdVonHauptmenüZuVerlaufsübersicht, QColor(255, 255, 0), Qt::black);
    cmdVonHauptmenüZuLöschen =
        neuerKnopf(frameAktionen, "cmdVonHauptmenüZuLöschen", QStringLiteral("&Datensatz löschen"));
    faerben(cmdVonHauptmenüZuLöschen, QColor(160, 0, 0), Qt::white);
    for (QPushButton* k :
         {cmdVonHauptmenüZuStatistik, cmdVonHauptmenüZuVerlaufsübersicht, cmdVonHauptmenüZuLöschen})
        k->setFont(schrift(QStringLiteral("MS Sans Serif"), 9.75, true));

    cmdVonHauptmenüZuInstruktion =
        neuerKnopf(this, "cmdVonHauptmenüZuInstruktion", QStringLiteral("&Zurück"));
    cmdClose = neuerKnopf(this, "cmdClose", QStringLiteral("&Beenden"));

    const QImage herz(d_.zustand->bilddatei(Dateinamen::Herzchen));
    imgHerzchen = bild(frameAktionen, "imgHerzchen", QPixmap::fromImage(herz));
    const int symbolPixel = 2 * d_.bildschirm->pixelX(bildGroesse);
    imgErgebnisseGrafisch =
        bild(frameAktionen, "imgErgebnisseGrafisch", verlaufsgrafikSymbol(symbolPixel));
    imgStatistik = bild(frameAktionen, "imgStatistik", statistikSymbol(symbolPixel));
    imgLöschen = bild(frameAktionen, "imgLöschen", papierkorbSymbol(symbolPixel));

    herz_ = new HerzAnimation(imgHerzchen, d_, this);
    knopfReaktionenEinrichten();
}

void frmHauptmenü::knopfReaktionenEinrichten() {
    const auto beginnt = [this] { aktionBeginnt(); };
    const auto zumTraining = [this] { aktionAusfuehren(Aktion::Training, Ziel::Optionen); };
    new Knopfereignisse(cmdVonHauptmenüZuTraining, {.mausRunter = beginnt,
                                                    .mausHoch = zumTraining,
                                                    .tasteRunter = beginnt,
                                                    .tasteHoch = zumTraining});
    new Knopfereignisse(cmdVonHauptmenüZuStatistik, {.mausRunter = beginnt, .mausHoch = [this] {
                                                         aktionAusfuehren(Aktion::Statistik,
                                                                          Ziel::Statistik);
                                                     }});
    new Knopfereignisse(cmdVonHauptmenüZuVerlaufsübersicht,
                        {.mausRunter = beginnt, .mausHoch = [this] {
                             aktionAusfuehren(Aktion::Verlaufsgrafik, Ziel::Verlaufsuebersicht);
                         }});
    new Knopfereignisse(cmdVonHauptmenüZuLöschen,
                        {.mausRunter = beginnt, .mausHoch = [this] { zumLoeschen(); }});
    new Knopfereignisse(cmdVonHauptmenüZuInstruktion,
                        {.mausRunter = beginnt, .mausHoch = [this] { zurueck(); }});
    new Knopfereignisse(cmdClose, {.mausHoch = [this] { programmBeenden(); }});
    // The mouse is taken by the reactions above, so clicked() comes from the keyboard only.
    connect(cmdVonHauptmenüZuLöschen, &QPushButton::clicked, this, [this] { zumLoeschen(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { programmBeenden(); });
}

void frmHauptmenü::oeffnen() {
    ProgrammZustand& z = *d_.zustand;
    Geladen = 0;
    const QString lesefehler = ablauf_.laden();
    anordnen();
    lblPatientenauswählen->setText(QStringLiteral("Bitte Namen auswählen bzw. neu eingeben:"));
    beschriftungAnordnen();
    kennungslisteFuellen();
    z.NeueKennungEingegeben = 0;
    Geladen = 1;

    alsVollbild(this, QStringLiteral("  Hauptmenü"), z.Hintergrundfarbe);
    show();
    activateWindow();
    if (z.personen.Personenkennung.isEmpty())
        cboPatientenkennungen->setFocus();
    else
        cmdVonHauptmenüZuTraining->setFocus();
    if (!lesefehler.isEmpty())
        d_.meldungen->zeigen(lesefehler);

    const Bildschirmmass& m = *d_.bildschirm;
    herz_->starten(m.twipsX(imgHerzchen->x()), m.twipsY(imgHerzchen->y()), bildGroesse,
                   bildGroesse);
}

void frmHauptmenü::anordnen() {
    ProgrammZustand& z = *d_.zustand;
    const Bildschirmmass& m = *d_.bildschirm;
    const double W = m.breiteTwips();
    const double H = m.hoeheTwips();

    setzeTwips(this, m, 0, 0, W, H);
    z.KnopfBreite = alsInt16(rundenGerade(W * 0.08));
    z.KnopfHoehe = alsInt16(rundenGerade(H * 0.045));
    for (QWidget* w : std::initializer_list<QWidget*>{this, frameAktionen, lblPatientenauswählen,
                                                      cmdVonHauptmenüZuInstruktion, cmdClose})
        hintergrundSetzen(w, z.Hintergrundfarbe);

    const double FW = 0.7 * W;
    const double FH = 0.6 * H;
    setzeTwips(cboPatientenkennungen, m, (W - 0.25 * W) / 2, 0.15 * H, 0.25 * W,
               m.twipsY(cboPatientenkennungen->sizeHint().height()));
    setzeTwips(frameAktionen, m, (W - FW) / 2, 0.25 * H, FW, FH);

    const double knopfBreite = 0.35 * FW;
    const double trainingLinks = 2.0 / 7 * FW - knopfBreite / 2;
    setzeTwips(cmdVonHauptmenüZuTraining, m, trainingLinks, intAbrunden(0.4 * FH), knopfBreite,
               0.5 * FH * 0.99);
    setzeTwips(imgHerzchen, m, trainingLinks + knopfBreite / 2 - bildGroesse / 2,
               3.0 / 14 * FH - bildGroesse / 2, bildGroesse, bildGroesse);

    const double rechtsLinks = 5.0 / 7 * FW - knopfBreite / 2;
    const struct {
        QPushButton* knopf;
        QLabel* bild;
        double oben;
    } rechteSpalte[] = {{cmdVonHauptmenüZuVerlaufsübersicht, imgErgebnisseGrafisch, 0.1 * FH},
                        {cmdVonHauptmenüZuStatistik, imgStatistik, 0.4 * FH},
                        {cmdVonHauptmenüZuLöschen, imgLöschen, 0.7 * FH}};
    for (const auto& r : rechteSpalte) {
        setzeTwips(r.knopf, m, rechtsLinks, r.oben, knopfBreite, 0.2 * FH);
        setzeTwips(r.bild, m, rechtsLinks + knopfBreite + 0.3 * bildGroesse,
                   r.oben + 0.3 * bildGroesse, bildGroesse, bildGroesse);
    }

    knopfspalteAnordnen(m, z, {{cmdVonHauptmenüZuInstruktion, 0.99}, {cmdClose}});
}

void frmHauptmenü::beschriftungAnordnen() {
    // The label wraps within the width of the frame below it and is as high as its text.
    const Bildschirmmass& m = *d_.bildschirm;
    const double W = m.breiteTwips();
    const double breite = 0.7 * W;
    setzeTwips(lblPatientenauswählen, m, (W - breite) / 2, 0.06 * m.hoeheTwips(), breite,
               m.twipsY(lblPatientenauswählen->heightForWidth(m.pixelX(breite))));
}

void frmHauptmenü::kennungslisteFuellen() {
    const QString& kennung = d_.zustand->personen.Personenkennung;
    cboPatientenkennungen->clear();
    cboPatientenkennungen->addItems(ablauf_.sortierteKennungen());
    cboPatientenkennungen->setCurrentIndex(
        cboPatientenkennungen->findText(kennung, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Set by the program, not typed: textEdited is not emitted.
    cboPatientenkennungen->setEditText(kennung);
}

bool frmHauptmenü::eventFilter(QObject* ziel, QEvent* ereignis) {
    if (ziel != cboPatientenkennungen)
        return false;
    if (ereignis->type() == QEvent::FocusOut && Geladen == 1 &&
        verlaesstPersonenfeld(static_cast<QFocusEvent*>(ereignis))) {
        if (ablauf_.fokusVerloren())
            kennungslisteFuellen();
        return false;
    }
    if (ereignis->type() == QEvent::KeyPress) {
        // "&Weiter zum Training" is the default button: Enter in the person box starts it.
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            aktionBeginnt();
            aktionAusfuehren(Aktion::Training, Ziel::Optionen);
            return true;
        }
    }
    return false;
}

void frmHauptmenü::aktionBeginnt() {
    if (AktionGewaehlt == 1)
        return;
    AktionGewaehlt = 1;
    herz_->anhalten();
}

void frmHauptmenü::aktionAusfuehren(Aktion aktion, Ziel ziel) {
    if (verlassen_)
        return;
    aktionBeginnt();
    const HauptmenueAblauf::Ausgang ausgang = ablauf_.aktion(aktion);
    if (ausgang.listeNeuFuellen)
        kennungslisteFuellen();
    fokusSetzen(ausgang.fokus);
    if (ausgang.weiter)
        weiterZu(ziel);
}

void frmHauptmenü::fokusSetzen(Fokus fokus) {
    if (fokus == Fokus::Personenfeld)
        cboPatientenkennungen->setFocus();
    else if (fokus == Fokus::Trainingsknopf)
        cmdVonHauptmenüZuTraining->setFocus();
}

void frmHauptmenü::zumLoeschen() {
    if (verlassen_)
        return;
    aktionBeginnt();
    // Typed or chosen alike, but never for an identifier that cannot name files.
    // The list is read afresh by the checks: the box shows what other computers changed.
    if (ablauf_.loeschenMoeglich()) {
        weiterZu(Ziel::Loeschen);
    } else if (d_.zustand->personenlisteLesbar) {
        kennungslisteFuellen();
        cboPatientenkennungen->setFocus();
    }
}

void frmHauptmenü::zurueck() {
    if (verlassen_)
        return;
    aktionBeginnt();
    ablauf_.zurueck();
    verlassen_ = true;
    const double t0 = rundenGerade(d_.uhr->Millisekunden());
    d_.warten->bis(t0 + wegZurInstruktion, Warten::Art::Blockierend, this, [this] {
        verlassen_ = false;
        weiterZu(Ziel::Instruktion);
    });
}

void frmHauptmenü::programmBeenden() {
    if (verlassen_)
        return;
    aktionBeginnt();
    ablauf_.beenden();
    weiterZu(Ziel::Abschied);
}

void frmHauptmenü::weiterZu(Ziel ziel) {
    if (d_.navigator->oeffnen(ziel)) {
        verlassen_ = true;
        schliessen();
    }
}
