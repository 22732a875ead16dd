/*
 * Builds and runs the settings screen. bauen creates frames of digit-only boxes (Zahlenfeld), four
 * exclusive option groups, "***" masks for boxes the chosen mode does not use, and the buttons.
 * verbinden sends every user event to the rule object regeln_ through regelAusfuehren. The rules
 * call back through text, textSetzen, fokusSetzen, modusAnzeigen, bildLaden and the other setters,
 * since regeln_ holds this screen. oeffnen must follow construction: it lays the screen out and
 * then runs the opening rule. The counters regelTiefe_ and imFokuswechsel_ and the pending focus
 * decide when clicks are taken and when focus moves must be deferred.
 */
#include "bildschirme/settings/frmOptionen.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "bildschirme/settings/Zahlenfeld.h"
#include "werkzeug/Bildladen.h"
#include "werkzeug/Bildschirmwerkzeug.h"
#include "werkzeug/Textanpassung.h"

namespace {

// Filter passed to the file dialog when a picture is chosen; it lists the picture types the dialog
// offers.
const QString bildfilter =
    QStringLiteral("Bitmaps (*.bmp, *.gif, *.jpg, *.wmf) (*.bmp *.gif *.jpg *.wmf)");
// Tooltips that several controls share. zeitTipp, for instance, is used by all three mode options
// and by the Soll and adaptiv-plus boxes.
const QString zeitTipp = QStringLiteral(" Zeit, innerhalb der reagiert werden muss ");
const QString tastenTipp =
    QStringLiteral("Fehlerrückmeldung bei wiederholten Reaktionen bzw. Antizipationen");
const QString prozentTipp =
    QStringLiteral("Angabe am Zeilenende, wieviel % der Zeile erfolgreich bearbeitet wurden");

// A label wraps by default and sits left-aligned and vertically centred. An empty tip leaves it
// without a tooltip.
QLabel* neuesLabel(QWidget* eltern, const char* name, const QString& text,
                   const QString& tipp = {}) {
    auto* l = neueBeschriftung(eltern, name, text);
    l->setToolTip(tipp);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QRadioButton* neueOption(QWidget* eltern, const char* name, const QString& text,
                         const QString& tipp = {}) {
    auto* o = new QRadioButton(text, eltern);
    // Object names are converted from UTF-8 because several of them contain umlauts.
    o->setObjectName(QString::fromUtf8(name));
    o->setToolTip(tipp);
    return o;
}

// Enter on a focused button of this screen does not press it.
QPushButton* knopfOhneEingabetaste(QWidget* eltern, const char* name, const QString& text) {
    auto* k = neuerKnopf(eltern, name, text);
    k->setAutoDefault(false);
    return k;
}

// A disabled "***" box that stands in for a box the chosen mode does not use.
QLineEdit* neueMaske(QWidget* eltern, const char* name, const QString& wofuer) {
    // A mask shows "***" and cannot be used. Its accessible name adds that the box is not used in
    // this mode, so a screen reader does not present it as a real input.
    auto* m = new QLineEdit(QStringLiteral("***"), eltern);
    m->setObjectName(QString::fromUtf8(name));
    m->setEnabled(false);
    m->setAccessibleName(wofuer + QStringLiteral(" (in diesem Modus nicht verwendet)"));
    return m;
}

// The field and its mask take turns, so only one of the two is visible.
void sichtbar(QWidget* feld, QWidget* maske, bool zeigen) {
    feld->setVisible(zeigen);
    maske->setVisible(!zeigen);
}

// The mask copies the field's current geometry to cover the same spot. It must therefore run after
// the field has been placed, which is why auslegen calls it last in the Sollzeit frame.
void wieFeld(QWidget* maske, const QWidget* feld) {
    maske->setGeometry(feld->geometry());
}

}  // namespace

frmOptionen::frmOptionen(Dienste& d)
    : d_(d), z_(*d.zustand), regeln_(*d.zustand, *d.meldungen, *d.bildschirm, *this) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmOptionen"));
    setFont(schrift(QStringLiteral("MS Sans Serif"), 8.25));
    bauen();
    verbinden();
}

void frmOptionen::bauen() {
    lblUeberschrift_ =
        neuesLabel(this, "lblÜberschrift", QStringLiteral(" Aktuelle  Einstellungen "));
    lblUeberschrift_->setWordWrap(false);
    lblUeberschrift_->setAlignment(Qt::AlignCenter);
    lblUeberschrift_->setFont(schrift(QStringLiteral("Arial"), 15.75));
    lblName_ = neuesLabel(this, "lblName", QString());
    lblName_->setWordWrap(false);
    lblName_->setFont(schrift(QStringLiteral("Arial"), 9.75, true, true));

    // Creates a box for field f, names it from the field's description and ties the label to it as
    // buddy. It stores the box in feld(f), where the rest of the screen finds it by field.
    auto zahlenfeld = [this](QWidget* eltern, Feld f, QLabel* beschriftung, const QString& tipp) {
        auto* box = new Zahlenfeld(eltern);
        box->setObjectName(QString::fromUtf8(beschreibung(f).name));
        box->setToolTip(tipp);
        if (beschriftung)
            beschriftung->setBuddy(box);
        feld(f) = box;
        return box;
    };

    // Frame "Anzahl der Reize"
    frameAnzahl_ = new QGroupBox(QStringLiteral("Anzahl der Reize"), this);
    frameAnzahl_->setObjectName(QStringLiteral("frameAnzahlDerReize"));
    lblAnzahlX_ = neuesLabel(
        frameAnzahl_, "lblAnzahlX", QStringLiteral("Pro Reihe:"),
        QStringLiteral(
            " Wieviele Reize sollen in einer Reihe sein ? (möglichst nicht mehr als 25!) "));
    zahlenfeld(frameAnzahl_, Feld::AnzahlX, lblAnzahlX_,
               QStringLiteral(" Wieviele Herzchen sollen in einer Reihe sein ? (möglichst nicht "
                              "mehr als 25!) "));
    const QString reihenTipp =
        QStringLiteral(" Wieviele Reihen sollen auf eine Seite? (möglichst nicht mehr als 18!) ");
    lblAnzahlY_ =
        neuesLabel(frameAnzahl_, "lblAnzahlY", QStringLiteral("Wieviele Reihen?"), reihenTipp);
    zahlenfeld(frameAnzahl_, Feld::AnzahlY, lblAnzahlY_, reihenTipp);
    const QString seitenTipp = QStringLiteral(" Wieviele Seiten möchten Sie bearbeiten? ");
    lblSeiten_ = neuesLabel(frameAnzahl_, "lblSeiten", QStringLiteral("Seiten:"), seitenTipp);
    zahlenfeld(frameAnzahl_, Feld::AnzahlSeiten, lblSeiten_, seitenTipp);

    // Frame "Darstellung" with its three borderless option groups and the picture
    frameDarstellung_ = new QGroupBox(QStringLiteral("Darstellung"), this);
    frameDarstellung_->setObjectName(QStringLiteral("frameDarstellung"));
    lblLaufrichtung_ =
        neuesLabel(frameDarstellung_, "lblLaufrichtung", QStringLiteral("Lauf-\nrichtung:"),
                   QStringLiteral(" Laufrichtung 1 = von links nach rechts; "
                                  "Laufrichtung 2 = von rechts nach links "));
    // A plain widget that only positions the two options of a group. Their exclusivity comes from
    // the QButtonGroup created further down.
    gruppeLaufrichtung_ = new QWidget(frameDarstellung_);
    gruppeLaufrichtung_->setObjectName(QStringLiteral("grpLaufrichtung"));
    optLaufrichtungNachRechts_ =
        neueOption(gruppeLaufrichtung_, "optLaufrichtungNachRechts", QStringLiteral("nach rechts"));
    optLaufrichtungNachLinks_ =
        neueOption(gruppeLaufrichtung_, "optLaufrichtungNachLinks", QStringLiteral("nach links"));
    lblFehlerfeedback_ = neuesLabel(frameDarstellung_, "lblFehlerfeedback",
                                    QStringLiteral("Tasten-\nkontrolle:"), tastenTipp);
    gruppeTastenkontrolle_ = new QWidget(frameDarstellung_);
    gruppeTastenkontrolle_->setObjectName(QStringLiteral("grpTastenkontrolle"));
    optAn_ = neueOption(gruppeTastenkontrolle_, "optAn", QStringLiteral("An"), tastenTipp);
    optAus_ = neueOption(gruppeTastenkontrolle_, "optAus", QStringLiteral("Aus"), tastenTipp);
    lblProzentfeedback_ = neuesLabel(frameDarstellung_, "lblProzentfeedback",
                                     QStringLiteral("Prozent-\nangaben:"), prozentTipp);
    gruppeProzentangaben_ = new QWidget(frameDarstellung_);
    gruppeProzentangaben_->setObjectName(QStringLiteral("grpProzentangaben"));
    optProzentFeedbackAn_ = neueOption(gruppeProzentangaben_, "optProzentFeedbackAn",
                                       QStringLiteral("An"), prozentTipp);
    optProzentFeedbackAus_ = neueOption(gruppeProzentangaben_, "optProzentFeedbackAus",
                                        QStringLiteral("Aus"), prozentTipp);
    lblBildauswahl_ =
        neuesLabel(frameDarstellung_, "lblBildauswahl", QStringLiteral("Bild-\nauswahl:"));
    lblBildauswahl_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgBildauswahl_ = new QLabel(frameDarstellung_);
    imgBildauswahl_->setObjectName(QStringLiteral("imgBildauswahl"));
    // The picture is stretched to the square that auslegen gives this label (KH by KH). Its
    // natural size is measured separately on picTemp_.
    imgBildauswahl_->setScaledContents(true);
    cmdBildAuswaehlen_ =
        knopfOhneEingabetaste(frameDarstellung_, "cmdBildAuswählen", QStringLiteral("ändern ..."));

    // Frame "Pausenzeiten zwischen den Reizen (jeweils in msec)"
    framePausen_ =
        new QGroupBox(QStringLiteral("Pausenzeiten zwischen den Reizen (jeweils in msec)"), this);
    framePausen_->setObjectName(QStringLiteral("framePausenzeiten"));
    const QString maxTipp = QStringLiteral(
        " Oberste Grenze für die zufällige Pausendauer zwischen den Reizdarbietungen ");
    lblPausenMax_ =
        neuesLabel(framePausen_, "lblPausenMax", QStringLiteral("Pause max.:"), maxTipp);
    zahlenfeld(framePausen_, Feld::PausenMax, lblPausenMax_, maxTipp);
    const QString minTipp = QStringLiteral(
        " Unterste Grenze für die zufällige Pausendauer zwischen den Reizdarbietungen ");
    lblPausenMin_ =
        neuesLabel(framePausen_, "lblPausenMin", QStringLiteral("Pause min.:"), minTipp);
    zahlenfeld(framePausen_, Feld::PausenMin, lblPausenMin_, minTipp);
    const QString zeilenTipp = QStringLiteral("Zusätzliche Pausendauer vor Zeilenwechsel");
    lblPauseZwischenZeilen_ = neuesLabel(framePausen_, "lblPauseZwischenZeilen",
                                         QStringLiteral("Pause zwischen Zeilen:"), zeilenTipp);
    zahlenfeld(framePausen_, Feld::PauseZwischenZeilen, lblPauseZwischenZeilen_, zeilenTipp);

    // Frame "Sollzeit (msec)": the three modes. Labels come before the boxes that may overlap
    // their right end, so the boxes lie on top.
    frameSollzeit_ = new QGroupBox(QStringLiteral("Sollzeit (msec)"), this);
    frameSollzeit_->setObjectName(QStringLiteral("frameSollzeit"));
    optFix_ = neueOption(frameSollzeit_, "optFix", QStringLiteral("fix"), zeitTipp);
    // This box has no label of its own, because the "fix" option stands in front of it. The
    // accessible name does the label's job.
    Zahlenfeld* soll = zahlenfeld(frameSollzeit_, Feld::Soll, nullptr, zeitTipp);
    soll->setAccessibleName(QStringLiteral("Sollzeit fix"));
    const QString tolTipp =
        QStringLiteral(" Minimalwert, der als Reaktionszeit noch akzeptiert wird ");
    lblTol_ = neuesLabel(frameSollzeit_, "lblTol", QStringLiteral("Toleranz:"), tolTipp);
    zahlenfeld(frameSollzeit_, Feld::Tol, lblTol_, tolTipp);
    const QString startTipp = QStringLiteral(" Darbietungsdauer für den ersten Reiz ");
    lblStartwert_ =
        neuesLabel(frameSollzeit_, "lblStartwert", QStringLiteral("Startwert:"), startTipp);
    zahlenfeld(frameSollzeit_, Feld::Startwert, lblStartwert_, startTipp);
    optAdaptiv1_ = neueOption(frameSollzeit_, "optAdaptiv1", QStringLiteral("adaptiv"), zeitTipp);
    lblErfolgsentwicklung_ =
        neuesLabel(frameSollzeit_, "lblErfolgsentwicklung", QStringLiteral("Erfolgswahrsch.:"));
    const QString beginnTipp =
        QStringLiteral(" Ungefähre Erfolgswahrscheinlichkeit zu Beginn der Übung ");
    lblErfolgBeginn_ =
        neuesLabel(frameSollzeit_, "lblErfolgBeginn", QStringLiteral("zu Beginn:"), beginnTipp);
    zahlenfeld(frameSollzeit_, Feld::ErfolgBeginn, lblErfolgBeginn_, beginnTipp);
    const QString endeTipp =
        QStringLiteral(" Ungefähre Erfolgswahrscheinlichkeit gegen Ende der Übung ");
    lblErfolgEnde_ =
        neuesLabel(frameSollzeit_, "lblErfolgEnde", QStringLiteral("zu Ende:"), endeTipp);
    zahlenfeld(frameSollzeit_, Feld::ErfolgEnde, lblErfolgEnde_, endeTipp);
    optAdaptiv2_ = neueOption(frameSollzeit_, "optAdaptiv2", QStringLiteral("adaptiv +"), zeitTipp);
    // A plain QLineEdit rather than a Zahlenfeld, and not one of the fields. Only adaptiv2Setzen
    // writes it, and its clicks are caught by eventFilter.
    txtAdaptiv2_ = new QLineEdit(frameSollzeit_);
    txtAdaptiv2_->setObjectName(QStringLiteral("txtAdaptiv2"));
    txtAdaptiv2_->setToolTip(zeitTipp);
    txtAdaptiv2_->setAccessibleName(QStringLiteral("Sollzeit adaptiv +"));
    // It only shows the proposal of the last run; a click explains how to set a time oneself.
    txtAdaptiv2_->setReadOnly(true);
    txtAdaptiv2_->setFocusPolicy(Qt::NoFocus);
    // The filter sees mouse presses on the box before the box itself does, even though the box
    // cannot take the focus.
    txtAdaptiv2_->installEventFilter(this);
    // Each field whose description names a mask gets one. All masks are children of the Sollzeit
    // frame, so they can only cover boxes in that frame.
    for (Feld f : alleFelder) {
        const Feldbeschreibung& b = beschreibung(f);
        if (b.maske)
            maske(f) = neueMaske(frameSollzeit_, b.maske, QString::fromUtf8(b.maskenzweck));
    }
    txtAdaptiv2Mask_ =
        neueMaske(frameSollzeit_, "txtAdaptiv2Mask", QStringLiteral("Sollzeit adaptiv +"));

    // Exactly one option is selected in each group.
    for (const auto& gruppe :
         {std::vector<QRadioButton*>{optFix_, optAdaptiv1_, optAdaptiv2_},
          std::vector<QRadioButton*>{optLaufrichtungNachRechts_, optLaufrichtungNachLinks_},
          std::vector<QRadioButton*>{optAn_, optAus_},
          std::vector<QRadioButton*>{optProzentFeedbackAn_, optProzentFeedbackAus_}}) {
        // Each QButtonGroup is exclusive by default and owned by this screen. Checking one option
        // by program or by click unchecks the others in its group.
        auto* g = new QButtonGroup(this);
        for (QRadioButton* o : gruppe)
            g->addButton(o);
    }

    cmdStandardeinstellung_ =
        knopfOhneEingabetaste(this, "cmdStandardeinstellung",
                              QStringLiteral("Zurücksetzen\nauf Standard-\neinstellungen"));
    cmdZurueck_ =
        knopfOhneEingabetaste(this, "cmdVonOptionenZuHauptmenü", QStringLiteral("&Zurück"));
    cmdWeiter_ = knopfOhneEingabetaste(this, "cmdVonOptionenZuTraining", QStringLiteral("&Weiter"));
    cmdClose_ = knopfOhneEingabetaste(this, "cmdClose", QStringLiteral("&Beenden"));

    // Only measures the picture: it takes the picture's natural size.
    picTemp_ = new QLabel(this);
    picTemp_->setObjectName(QStringLiteral("picTemp"));
    picTemp_->hide();

    // Frames and buttons take the background colour; labels and options show it through, as
    // they lie on their frame (a filled option would stand out from the frame's panel).
    const QColor farbe = z_.Hintergrundfarbe;
    // Labels and options are left out on purpose: they show the frame's background through.
    for (QWidget* w : std::initializer_list<QWidget*>{
             frameAnzahl_, frameDarstellung_, framePausen_, frameSollzeit_, cmdBildAuswaehlen_,
             cmdStandardeinstellung_, cmdZurueck_, cmdWeiter_, cmdClose_})
        hintergrundSetzen(w, farbe);
}

void frmOptionen::verbinden() {
    // textChanged fires for program-set text as well as typed text. A rule that calls textSetzen
    // therefore runs the change rule nested inside itself, with regelTiefe_ at 2.
    for (Feld f : alleFelder) {
        Zahlenfeld* box = feld(f);
        connect(box, &QLineEdit::textChanged, this,
                [this, f] { regelAusfuehren([this, f] { regeln_.textGeaendert(f); }); });
        // Leaving a box goes through feldVerlassen, which filters out focus moves the program
        // caused itself.
        box->beimVerlassen = [this, f] { feldVerlassen(f); };
    }
    // Only the Soll box has a rule for released keys.
    feld(Feld::Soll)->beimTasteLoslassen = [this] {
        regelAusfuehren([this] { regeln_.sollTasteLosgelassen(); });
    };

    // A click on an option runs its rule, also when it was selected already.
    auto optionsregel = [this](QRadioButton* option, std::function<void()> regel) {
        // clicked is emitted for user clicks, including on an option already checked, but not for
        // setChecked. The rules can therefore set options without triggering themselves.
        connect(option, &QAbstractButton::clicked, this,
                [this, regel = std::move(regel)] { regelAusfuehren(regel); });
    };
    for (Darstellungsoption o :
         {Darstellungsoption::NachRechts, Darstellungsoption::NachLinks,
          Darstellungsoption::TastenkontrolleAn, Darstellungsoption::TastenkontrolleAus,
          Darstellungsoption::ProzentAn, Darstellungsoption::ProzentAus})
        optionsregel(option(o), [this, o] { regeln_.optionGewaehlt(o); });
    optionsregel(optFix_, [this] { regeln_.fixWaehlen(); });
    optionsregel(optAdaptiv1_, [this] { regeln_.adaptivWaehlen(); });
    optionsregel(optAdaptiv2_, [this] { regeln_.adaptivPlusWaehlen(); });

    // Only this button and the picture and leave buttons check bedienbar. Option clicks go
    // straight to regelAusfuehren, which only refuses while the screen is closing.
    connect(cmdStandardeinstellung_, &QPushButton::clicked, this, [this] {
        if (bedienbar())
            regelAusfuehren([this] { regeln_.standardeinstellung(); });
    });
    connect(cmdBildAuswaehlen_, &QPushButton::clicked, this, [this] { bildAuswaehlen(); });
    connect(cmdWeiter_, &QPushButton::clicked, this, [this] { weiter(); });
    connect(cmdZurueck_, &QPushButton::clicked, this, [this] { zurueck(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { beenden(); });
}

// Places every control in twips relative to the screen. FW, 70 % of the width, is the common frame
// width.
void frmOptionen::auslegen() {
    const Bildschirmmass& m = *d_.bildschirm;
    const double W = m.breiteTwips();
    const double H = m.hoeheTwips();
    const double KB = z_.KnopfBreite;
    const double KH = z_.KnopfHoehe;
    const double FW = 0.70 * W;
    // The box height is 0.6 KH, or the box's minimum height if that is larger. For example, KH =
    // 500 gives 300; if the minimum height converts to 315 twips, 315 is used.
    const double feldH =
        std::max(0.6 * KH, m.twipsY(feld(Feld::AnzahlX)->minimumSizeHint().height()));

    // The heading is first sized to its text, so that the centring below uses its real width.
    lblUeberschrift_->adjustSize();
    verschiebeTwips(lblUeberschrift_, m, W / 2 - breiteTwips(lblUeberschrift_, m) / 2, 0.02 * H);
    // Left of the heading and above the frames, however long the identifier.
    beschriftungEinpassen(lblName_, QStringLiteral("Name: \n") + z_.personen.Personenkennung,
                          lblUeberschrift_->x() - 2 * m.pixelY(0.02 * H), m.pixelY(0.075 * H));
    verschiebeTwips(lblName_, m, 0.02 * H, 0.02 * H);

    // The four frames stack at 10–22 %, 25–47 %, 50–63 % and 66–88 % of the height. Each starts at
    // 15 % of the width.
    setzeTwips(frameAnzahl_, m, 0.15 * W, 0.10 * H, FW, 0.12 * H);
    setzeTwips(frameDarstellung_, m, 0.15 * W, 0.25 * H, FW, 0.22 * H);
    setzeTwips(framePausen_, m, 0.15 * W, 0.50 * H, FW, 0.13 * H);
    setzeTwips(frameSollzeit_, m, 0.15 * W, 0.66 * H, FW, 0.22 * H);

    // A label beside its box: as high as its wrapped text needs, centred on the box.
    auto labelAmFeld = [&m](QLabel* l, double links, double breite, double feldOben,
                            double feldHoehe) {
        const int pxBreite = m.pixelX(breite);
        const int pxHoehe = std::max(l->heightForWidth(pxBreite), m.pixelY(feldHoehe));
        const int pxMitte = m.pixelY(feldOben + feldHoehe / 2);
        l->setGeometry(m.pixelX(links), pxMitte - pxHoehe / 2, pxBreite, pxHoehe);
    };

    // Frames "Anzahl der Reize" and "Pausenzeiten ...": one row of three label-box pairs.
    auto paarreihe = [&](double FH, std::initializer_list<std::pair<QLabel*, QWidget*>> paare) {
        const double spalten[] = {0.1, 0.2, 0.4, 0.5, 0.7, 0.8};
        const double breite = FW / 12;
        const double oben = FH / 3;
        int i = 0;
        for (const auto& [label, box] : paare) {
            setzeTwips(box, m, spalten[2 * i + 1] * FW, oben, breite, feldH);
            labelAmFeld(label, spalten[2 * i] * FW, breite, oben, feldH);
            ++i;
        }
    };
    paarreihe(0.12 * H, {{lblAnzahlX_, feld(Feld::AnzahlX)},
                         {lblAnzahlY_, feld(Feld::AnzahlY)},
                         {lblSeiten_, feld(Feld::AnzahlSeiten)}});
    paarreihe(0.13 * H, {{lblPausenMax_, feld(Feld::PausenMax)},
                         {lblPausenMin_, feld(Feld::PausenMin)},
                         {lblPauseZwischenZeilen_, feld(Feld::PauseZwischenZeilen)}});

    // Frame "Darstellung"
    {
        // There are three label-and-group columns at 0.1, 0.4 and 0.7 of the frame width. Each
        // group lies 0.1 FW to the right of its label and is FH/2.5 tall; its two options share
        // that height half and half.
        const double FH = 0.22 * H;
        const double oben = 0.25 * FH;
        const double labelBreite = FW / 12;
        const double gruppeBreite = FW / 6;
        const double gruppeHoehe = FH / 2.5;
        const struct {
            QLabel* label;
            QWidget* gruppe;
            QRadioButton* erste;
            QRadioButton* zweite;
            double links;
        } reihe[] = {
            {lblLaufrichtung_, gruppeLaufrichtung_, optLaufrichtungNachRechts_,
             optLaufrichtungNachLinks_, 0.1},
            {lblFehlerfeedback_, gruppeTastenkontrolle_, optAn_, optAus_, 0.4},
            {lblProzentfeedback_, gruppeProzentangaben_, optProzentFeedbackAn_,
             optProzentFeedbackAus_, 0.7},
        };
        // A label of two lines ("Lauf-", "richtung:") is taller than a button on a small
        // screen: it gets the height its text needs.
        const auto labelHoehe = [&](const QLabel* l) {
            return std::max(KH, m.twipsY(l->sizeHint().height()));
        };
        for (const auto& r : reihe) {
            setzeTwips(r.label, m, r.links * FW, oben, labelBreite, labelHoehe(r.label));
            r.label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            setzeTwips(r.gruppe, m, (r.links + 0.1) * FW, oben, gruppeBreite, gruppeHoehe);
            // These coordinates are relative to the group widget, which is the options' parent.
            setzeTwips(r.erste, m, 0, 0, gruppeBreite, gruppeHoehe / 2);
            setzeTwips(r.zweite, m, 0, gruppeHoehe / 2, gruppeBreite, gruppeHoehe / 2);
        }
        // The picture row sits at 70 % of the frame height. The button is 1.5 KH to the right of
        // the picture's left edge and 0.2 KH lower than the picture, and 0.8 KH tall.
        const double bildOben = 0.7 * FH;
        setzeTwips(lblBildauswahl_, m, 0.1 * FW, bildOben, labelBreite,
                   labelHoehe(lblBildauswahl_));
        setzeTwips(imgBildauswahl_, m, 0.2 * FW, bildOben, KH, KH);
        setzeTwips(cmdBildAuswaehlen_, m, 0.2 * FW + 1.5 * KH, bildOben + 0.2 * KH, KB, 0.8 * KH);
    }

    // Frame "Sollzeit (msec)": three rows, six columns; boxes centred in their row.
    {
        // Rows 1 to 3 start at zeile × FH/4. Each column starts at its spalten fraction of FW and
        // is FW/8 wide. Options and labels take the full button height KH.
        const double FH = 0.22 * H;
        const double spalten[] = {0.06, 0.2, 0.4, 0.5, 0.7, 0.8};
        const double breite = FW / 8;
        auto platz = [&](QWidget* w, int zeile, int spalte) {
            setzeTwips(w, m, spalten[spalte] * FW, zeile * FH / 4, breite, KH);
        };
        auto feldPlatz = [&](QWidget* w, int zeile, int spalte) {
            // Boxes are shifted down by half the difference between KH and feldH, so they are
            // centred in the row. For example, KH = 500 and feldH = 315 give an offset of 92.5
            // twips.
            setzeTwips(w, m, spalten[spalte] * FW, zeile * FH / 4 + (KH - feldH) / 2, breite,
                       feldH);
        };
        platz(optFix_, 1, 0);
        feldPlatz(feld(Feld::Soll), 1, 1);
        platz(lblTol_, 1, 2);
        feldPlatz(feld(Feld::Tol), 1, 3);
        platz(lblStartwert_, 1, 4);
        feldPlatz(feld(Feld::Startwert), 1, 5);
        platz(optAdaptiv1_, 2, 0);
        platz(lblErfolgsentwicklung_, 2, 1);
        platz(lblErfolgBeginn_, 2, 2);
        feldPlatz(feld(Feld::ErfolgBeginn), 2, 3);
        platz(lblErfolgEnde_, 2, 4);
        feldPlatz(feld(Feld::ErfolgEnde), 2, 5);
        platz(optAdaptiv2_, 3, 0);
        feldPlatz(txtAdaptiv2_, 3, 1);
        // The masks are placed only after every field has its final geometry.
        for (Feld f : alleFelder)
            if (maske(f))
                wieFeld(maske(f), feld(f));
        wieFeld(txtAdaptiv2Mask_, txtAdaptiv2_);
    }

    setzeTwips(cmdStandardeinstellung_, m, 0.90 * W - 0.3 * KB, 0.10 * H, 1.3 * KB, 0.12 * H);
    // The return, next and quit buttons are laid out as a column in the same way as on the other
    // screens.
    knopfspalteAnordnen(m, z_, {{cmdZurueck_}, {cmdWeiter_}, {cmdClose_}});
}

void frmOptionen::oeffnen() {
    // The layout comes first. The opening rule runs through regelAusfuehren, so bedienbar is false
    // for its whole duration.
    auslegen();
    regelAusfuehren([this] { regeln_.oeffnen(); });
}

void frmOptionen::anzeigen() {
    alsVollbild(this, QStringLiteral("  Ihre Optionen"), z_.Hintergrundfarbe, Taskleiste::ohne);
    show();
}

void frmOptionen::optionSetzen(Darstellungsoption o) {
    option(o)->setChecked(true);
}

// Maps each of the six display options to its radio button. The nullptr is reached only for a
// value outside the six.
QRadioButton* frmOptionen::option(Darstellungsoption o) const {
    switch (o) {
        case Darstellungsoption::NachRechts:
            return optLaufrichtungNachRechts_;
        case Darstellungsoption::NachLinks:
            return optLaufrichtungNachLinks_;
        case Darstellungsoption::TastenkontrolleAn:
            return optAn_;
        case Darstellungsoption::TastenkontrolleAus:
            return optAus_;
        case Darstellungsoption::ProzentAn:
            return optProzentFeedbackAn_;
        case Darstellungsoption::ProzentAus:
            return optProzentFeedbackAus_;
    }
    return nullptr;
}

// --- Picture ---

std::optional<QSize> frmOptionen::bildLaden(const QString& pfad) {
    // The qualified call reaches the global loader, not this member. If the image cannot be
    // loaded, the result is empty and the picture shown so far stays.
    const QImage bild = ::bildLaden(pfad);
    if (bild.isNull())
        return std::nullopt;
    imgBildauswahl_->setPixmap(QPixmap::fromImage(bild));
    // picTemp takes the picture's natural size; it is measured there.
    picTemp_->resize(bild.size());
    return picTemp_->size();
}

void frmOptionen::bildLeeren() {
    imgBildauswahl_->clear();
    // The size is set to 0×0 so that a later measurement does not return the previous picture's
    // size.
    picTemp_->resize(0, 0);
}

void frmOptionen::bildAuswaehlen() {
    if (!bedienbar())
        return;
    // The dialog opens in the picture folder and offers both the picture folder and the user's own
    // pictures. Whatever DateiAuswaehlen returns is handed to the rule.
    regeln_.bildGewaehlt(d_.dateiauswahl->DateiAuswaehlen(
        bildfilter, z_.ordner.bilder, {z_.ordner.bilder, z_.ordner.eigeneBilder}, this));
}

// --- Leaving ---

void frmOptionen::weiter() {
    if (!bedienbar())
        return;
    // The rule decides whether the screen may leave; the screen closes only when it returns true.
    if (regeln_.weiter())
        schliessen();
}

// Returns whether the navigator opened the training; the screen itself does not close here.
bool frmOptionen::trainingOeffnen() {
    return d_.navigator->oeffnen(Ziel::Uebung);
}

void frmOptionen::zurueck() {
    if (!bedienbar())
        return;
    // Nothing is stored: the main menu loads the stored settings again.
    if (d_.navigator->oeffnen(Ziel::Hauptmenue))
        schliessen();
}

void frmOptionen::beenden() {
    if (!bedienbar())
        return;
    // The farewell screen stores the record as it is now.
    if (d_.navigator->oeffnen(Ziel::Abschied))
        schliessen();
}

// --- Rules and focus ---

QString frmOptionen::text(Feld f) const {
    return feld(f)->text();
}

void frmOptionen::textSetzen(Feld f, const QString& text) {
    feld(f)->setText(text);  // textChanged, and with it the change rule, only for a new text
}

void frmOptionen::fokusSetzen(Feld f) {
    fokusAnfordern(feld(f));
}

void frmOptionen::fokusAufWeiter() {
    fokusAnfordern(cmdWeiter_);
}

void frmOptionen::adaptiv2Setzen(const QString& text) {
    txtAdaptiv2_->setText(text);
}

void frmOptionen::modusAnzeigen(int16_t modus) {
    // Any mode that is neither fix nor adaptive checks the adaptiv-plus option. For each masked
    // field, imModusSichtbar decides whether the box or its mask is visible. For example, in fix
    // mode the four success and start labels are disabled and the adaptiv-plus box is masked.
    const bool fix = modus == ModusFix;
    const bool adaptiv = modus == ModusAdaptiv;
    const bool adaptivPlus = modus == ModusAdaptivPlus;
    (fix ? optFix_ : adaptiv ? optAdaptiv1_ : optAdaptiv2_)->setChecked(true);
    for (Feld f : alleFelder)
        if (maske(f))
            sichtbar(feld(f), maske(f), imModusSichtbar(f, modus));
    lblStartwert_->setEnabled(adaptiv);
    lblErfolgsentwicklung_->setEnabled(adaptiv);
    lblErfolgBeginn_->setEnabled(adaptiv);
    lblErfolgEnde_->setEnabled(adaptiv);
    sichtbar(txtAdaptiv2_, txtAdaptiv2Mask_, adaptivPlus);
}

bool frmOptionen::eventFilter(QObject* objekt, QEvent* ereignis) {
    // Presses and double clicks on the display box are consumed. Only the press runs the rule, so
    // a double click, which follows a press, runs it just once.
    if (objekt == txtAdaptiv2_ && (ereignis->type() == QEvent::MouseButtonPress ||
                                   ereignis->type() == QEvent::MouseButtonDblClick)) {
        if (ereignis->type() == QEvent::MouseButtonPress)
            regelAusfuehren([this] { regeln_.adaptiv2Angeklickt(); });
        return true;
    }
    return QWidget::eventFilter(objekt, ereignis);
}

// While the screen is closing no rule runs. regelTiefe_ counts the rules in progress, including
// nested ones, and any value above zero makes bedienbar false.
void frmOptionen::regelAusfuehren(const std::function<void()>& regel) {
    if (schliesstSich())
        return;
    ++regelTiefe_;
    regel();
    --regelTiefe_;
}

void frmOptionen::feldVerlassen(Feld f) {
    // Focus moves of the opening sequence and of the focus put back after a failed check are
    // not the user leaving a box.
    if (schliesstSich() || !regeln_.geladen() || fokusRueckgabeLaeuft_ || ausstehenderFokus_)
        return;
    // Marks that the leave rule runs inside Qt's focus change, so fokusAnfordern defers any focus
    // request.
    ++imFokuswechsel_;
    regelAusfuehren([this, f] { regeln_.verlassen(f); });
    --imFokuswechsel_;
}

void frmOptionen::fokusAnfordern(QWidget* ziel) {
    // Inside a focus change (a leave rule runs while Qt moves the focus) the focus cannot be
    // moved again at once: it follows right after, and the last request wins.
    if (imFokuswechsel_ > 0) {
        // Only one queued call is posted. Further requests just replace the target, so the last
        // one made is the one that wins.
        const bool schonGeplant = ausstehenderFokus_ != nullptr;
        ausstehenderFokus_ = ziel;
        if (!schonGeplant)
            QMetaObject::invokeMethod(
                this, [this] { ausstehendenFokusSetzen(); }, Qt::QueuedConnection);
        return;
    }
    // A box that has the focus keeps it as it is (the user may go on typing after a hint); a
    // box that gets it selects its whole text (Zahlenfeld).
    if (!ziel->hasFocus())
        ziel->setFocus(Qt::OtherFocusReason);
}

// Runs from the event queue once the focus change is over. Until then bedienbar stays false,
// because a target is pending.
void frmOptionen::ausstehendenFokusSetzen() {
    QWidget* ziel = ausstehenderFokus_;
    // A mode chosen meanwhile may have hidden the box.
    if (!ziel || schliesstSich() || !ziel->isVisible()) {
        ausstehenderFokus_ = nullptr;
        return;
    }
    // While the flag is set, the focus-out of the box the user had moved to does not run that
    // box's leave rule.
    fokusRueckgabeLaeuft_ = true;
    if (!ziel->hasFocus())
        ziel->setFocus(Qt::OtherFocusReason);
    fokusRueckgabeLaeuft_ = false;
    // With the pending target cleared, bedienbar can again return true.
    ausstehenderFokus_ = nullptr;
    // A button whose press took the focus from the refused box does not act: it must not stay
    // pressed either.
    for (QPushButton* knopf : findChildren<QPushButton*>())
        if (knopf->isDown())
            knopf->setDown(false);
}

bool frmOptionen::bedienbar() const {
    // Clicks are taken only when the screen is not closing, no rule is running and no focus move
    // is pending.
    return !schliesstSich() && regelTiefe_ == 0 && ausstehenderFokus_ == nullptr;
}
