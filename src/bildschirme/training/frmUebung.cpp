#include "bildschirme/training/frmUebung.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>

#include "core/Dateinamen.h"
#include "core/ProgrammZustand.h"
#include "core/Zufall.h"
#include "logik/training/Gitter.h"
#include "werkzeug/Bildladen.h"
#include "werkzeug/Bildschirmwerkzeug.h"

namespace {

const QColor dunkelviolett(64, 0, 64);

// A heart drawn into `rahmen`, for when not even the default picture can be read: the run
// must still show a stimulus.
void herzZeichnen(QPainter& p, const QRectF& rahmen) {
    const double b = rahmen.width();
    const double h = rahmen.height();
    const double x = rahmen.left();
    const double y = rahmen.top();
    QPainterPath herz;
    herz.moveTo(x + b * 0.5, y + h * 0.9);
    herz.cubicTo(x + b * 0.05, y + h * 0.6, x, y + h * 0.2, x + b * 0.27, y + h * 0.12);
    herz.cubicTo(x + b * 0.4, y + h * 0.08, x + b * 0.5, y + h * 0.2, x + b * 0.5, y + h * 0.28);
    herz.cubicTo(x + b * 0.5, y + h * 0.2, x + b * 0.6, y + h * 0.08, x + b * 0.73, y + h * 0.12);
    herz.cubicTo(x + b, y + h * 0.2, x + b * 0.95, y + h * 0.6, x + b * 0.5, y + h * 0.9);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(herz, QColor(220, 20, 60));
}

}  // namespace

Bildfeld::Bildfeld(const QPixmap& bild, QWidget* eltern) : QWidget(eltern), bild_(bild) {
    setProperty("sichtbar", false);
}

void Bildfeld::setzeSichtbar(bool sichtbar) {
    sichtbar_ = sichtbar;
    setProperty("sichtbar", sichtbar);
    // A shown picture covers every pixel of the cell: nothing below it needs drawing when it
    // appears, which keeps the time from the deadline to the onset short.
    setAttribute(Qt::WA_OpaquePaintEvent, sichtbar && !bild_.isNull() && !bild_.hasAlphaChannel());
}

void Bildfeld::paintEvent(QPaintEvent*) {
    if (!sichtbar_)
        return;  // the frame below shows through
    QPainter p(this);
    if (bild_.isNull())
        herzZeichnen(p, rect());
    else
        p.drawPixmap(0, 0, skaliert_);
}

void Bildfeld::resizeEvent(QResizeEvent*) {
    // Scaled once when the grid is laid out, not at every onset.
    if (!bild_.isNull() && !size().isEmpty())
        skaliert_ = bild_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

Rahmenfeld::Rahmenfeld(QWidget* eltern) : QWidget(eltern) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setProperty("gefuellt", false);
}

void Rahmenfeld::setzeGefuellt(bool gefuellt) {
    gefuellt_ = gefuellt;
    setProperty("gefuellt", gefuellt);
    update();
}

void Rahmenfeld::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double stift = 2.0;
    const QRectF innen = QRectF(rect()).adjusted(stift / 2, stift / 2, -stift / 2, -stift / 2);
    const double radius = std::min(innen.width(), innen.height()) * 0.12;
    p.setPen(QPen(dunkelviolett, stift));
    p.setBrush(gefuellt_ ? dunkelviolett : QApplication::palette().color(QPalette::Button));
    p.drawRoundedRect(innen, radius, radius);
}

frmÜbung::frmÜbung(Dienste& d)
    : d_(d),
      lauf_(*d.zustand, *this, *d.uhr, [&zufall = *d.zufall] { return zufall.naechsteZahl(); }),
      treiber_(lauf_, *d.warten, *d.uhr, this),
      cmdStart_(neuerKnopf(this, "cmdStart", {})),
      cmdBreak_(neuerKnopf(this, "cmdBreak", QStringLiteral("&Abbrechen"))),
      lblFeedbackTaste_(neueBeschriftung(this, "lblFeedbackTaste")),
      lblLetzteIstzeit_(
          neueBeschriftung(this, "lblLetzteIstzeit", QStringLiteral("Letzte Istzeit:  "))),
      lblNaechsteSollzeit_(
          neueBeschriftung(this, "lblNächsteSollzeit", QStringLiteral("Nächste Sollzeit:  "))),
      lblAktuellerMedian_(
          neueBeschriftung(this, "lblAktuellerMedian", QStringLiteral("Akt. Median:  "))),
      txtLetzteIstzeit_(new QLineEdit(this)),
      txtNaechsteSollzeit_(new QLineEdit(this)),
      txtAktuellerMedian_(new QLineEdit(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmÜbung"));
    setFocusPolicy(Qt::StrongFocus);

    cmdStart_->setFont(schrift(QStringLiteral("MS Sans Serif"), 18));
    cmdStart_->setFocusPolicy(Qt::NoFocus);

    cmdBreak_->setFocusPolicy(Qt::NoFocus);
    // The abort button works with the mouse only: no access key either.
    cmdBreak_->setShortcut(QKeySequence());

    lblFeedbackTaste_->setFont(schrift(QStringLiteral("MS Sans Serif"), 18, true));
    lblFeedbackTaste_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblFeedbackTaste_->setWordWrap(true);
    lblFeedbackTaste_->setFrameShape(QFrame::Box);
    lblFeedbackTaste_->hide();

    const QFont statusschrift = schrift(QStringLiteral("MS Sans Serif"), 10);
    const struct {
        QLabel* label;
        QLineEdit* feld;
        const char* feldName;
    } status[] = {
        {lblLetzteIstzeit_, txtLetzteIstzeit_, "txtLetzteIstzeit"},
        {lblNaechsteSollzeit_, txtNaechsteSollzeit_, "txtNächsteSollzeit"},
        {lblAktuellerMedian_, txtAktuellerMedian_, "txtAktuellerMedian"},
    };
    for (const auto& s : status) {
        s.label->setFont(statusschrift);
        s.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        s.label->setBuddy(s.feld);
        s.feld->setObjectName(QString::fromUtf8(s.feldName));
        s.feld->setFont(statusschrift);
        s.feld->setReadOnly(true);
        s.feld->setFocusPolicy(Qt::NoFocus);
    }

    // Every key reaches this screen first, whatever has the focus.
    qApp->installEventFilter(this);
}

frmÜbung::~frmÜbung() {
    qApp->removeEventFilter(this);
    if (d_.vorrang)
        d_.vorrang->zuruecksetzen();
}

void frmÜbung::oeffnen() {
    ProgrammZustand& z = *d_.zustand;
    const Bildschirmmass& m = *d_.bildschirm;
    const double W = m.breiteTwips();
    const double H = m.hoeheTwips();

    z.lauf.GeschaffteZeilen = 0;
    if (z.Bildpfad.isEmpty())
        z.Bildpfad = z.bilddatei(Dateinamen::Herzchen);
    bildLadenFuerZellen();
    z.MausGesperrt = 0;
    alsVollbild(this, QStringLiteral("  Training: ") + z.personen.Personenkennung,
                z.Hintergrundfarbe);

    const double startBreite = W * 35 / 100;
    setzeTwips(cmdStart_, m, W / 2 - startBreite / 2, H * 0.25, startBreite, startBreite);
    hintergrundSetzen(cmdStart_, z.Hintergrundfarbe);
    startknopfBeschriften();
    z.lauf.AnzahlGueltig = 0;

    knopfspalteAnordnen(m, z, {{cmdBreak_}});
    hintergrundSetzen(cmdBreak_, z.Hintergrundfarbe);
    statuszeileAnordnen();

    show();
    repaint();

    setzeTwips(lblFeedbackTaste_, m, 0, 0, W, H);
    hintergrundSetzen(lblFeedbackTaste_, z.Hintergrundfarbe);
    zellenAnlegen();
    z.lauf.AnzahlFehlerrueckmeldungen = 0;

    // The warning covers the grid and the status line, but the abort button stays usable.
    lblFeedbackTaste_->raise();
    cmdBreak_->raise();
    activateWindow();
    setFocus();
    // For as long as this screen is open: pictures on time also on a busy computer.
    if (d_.vorrang)
        d_.vorrang->anheben();
}

void frmÜbung::bildLadenFuerZellen() {
    const ProgrammZustand& z = *d_.zustand;
    QImage bild = bildLaden(z.Bildpfad);
    // A chosen picture that cannot be read gives way to the default heart, so that the run
    // still shows a stimulus; if even that fails, the cells draw a heart themselves.
    if (bild.isNull())
        bild = bildLaden(z.bilddatei(Dateinamen::Herzchen));
    if (bild.isNull()) {
        zellenbild_ = QPixmap();
        return;
    }
    const Bildschirmmass& m = *d_.bildschirm;
    const QSize groesse(std::max(1, m.pixelX(bildBreite(z.optionen))),
                        std::max(1, m.pixelY(bildHoehe(z.optionen))));
    zellenbild_ =
        QPixmap::fromImage(bild.scaled(groesse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void frmÜbung::startknopfBeschriften() {
    const ProgrammZustand& z = *d_.zustand;
    const int lauf = z.ergebnisse.AnzahlMessungen + 1;
    cmdStart_->setText(QStringLiteral("Trainingseinheit %1\n\nSeiten: %2\nZeitdauer:\nca. %3 "
                                      "Sekunden\n\nZum Start bitte\nTaste drücken!")
                           .arg(lauf)
                           .arg(z.optionen.AnzahlSeiten)
                           .arg(Dauerschaetzung(z.optionen)));
}

void frmÜbung::statuszeileAnordnen() {
    const ProgrammZustand& z = *d_.zustand;
    const Bildschirmmass& m = *d_.bildschirm;
    const double W = m.breiteTwips();
    const double H = m.hoeheTwips();
    const struct {
        QLabel* label;
        QLineEdit* feld;
        double links;
    } status[] = {
        {lblLetzteIstzeit_, txtLetzteIstzeit_, W * 15 / 100},
        {lblNaechsteSollzeit_, txtNaechsteSollzeit_, W * 45 / 100},
        {lblAktuellerMedian_, txtAktuellerMedian_, W * 75 / 100},
    };
    for (const auto& s : status) {
        setzeTwips(s.feld, m, s.links, H * 90 / 100, W * 10 / 100, H * 3 / 100);
        hintergrundSetzen(s.feld, z.Hintergrundfarbe);
        QPalette p = s.feld->palette();
        p.setColor(QPalette::Base, z.Hintergrundfarbe);
        s.feld->setPalette(p);
        // The label is as wide as its text and ends where its box begins.
        const double labelBreite = m.twipsX(s.label->sizeHint().width());
        setzeTwips(s.label, m, s.links - labelBreite, H * 90 / 100, labelBreite, H * 3 / 100);
        hintergrundSetzen(s.label, z.Hintergrundfarbe);
    }
}

void frmÜbung::zellenAnlegen() {
    const ProgrammZustand& z = *d_.zustand;
    const Optionen& o = z.optionen;
    const Bildschirmmass& m = *d_.bildschirm;
    const double W = m.breiteTwips();
    const double H = m.hoeheTwips();
    const int n = o.AnzahlX * o.AnzahlY;

    lblErfolgsrueckmeldung_.assign(static_cast<size_t>(o.AnzahlY) + 1, nullptr);
    for (int r = 1; r <= o.AnzahlY; ++r) {
        auto* l = neueBeschriftung(this, "lblErfolgsrückmeldung");
        l->setObjectName(QStringLiteral("lblErfolgsrückmeldung_%1").arg(r));
        l->setFont(schrift(QStringLiteral("MS Sans Serif"), 18, true));
        hintergrundSetzen(l, z.Hintergrundfarbe);
        l->hide();
        lblErfolgsrueckmeldung_[static_cast<size_t>(r)] = l;
    }

    // Frames first, so that a shown picture lies over its frame.
    imgHeart_.assign(static_cast<size_t>(n) + 1, nullptr);
    shpFrame_.assign(static_cast<size_t>(n) + 1, nullptr);
    for (int k = 1; k <= n; ++k) {
        auto* rahmen = new Rahmenfeld(this);
        rahmen->setObjectName(QStringLiteral("shpFrame_%1").arg(k));
        shpFrame_[static_cast<size_t>(k)] = rahmen;
    }
    for (int k = 1; k <= n; ++k) {
        auto* bild = new Bildfeld(zellenbild_, this);
        bild->setObjectName(QStringLiteral("imgHeart_%1").arg(k));
        imgHeart_[static_cast<size_t>(k)] = bild;
    }
    for (int k = 1; k <= n; ++k) {
        const Zellenlage lage = zellenLage(k, o, W, H);
        for (QWidget* w : {static_cast<QWidget*>(shpFrame_[static_cast<size_t>(k)]),
                           static_cast<QWidget*>(imgHeart_[static_cast<size_t>(k)])}) {
            setzeTwips(w, m, lage.links, lage.oben, bildBreite(o), bildHoehe(o));
            w->hide();
        }
    }
}

// --- What the run asks of the screen ---

void frmÜbung::laufBeginnt() {
    cmdStart_->hide();
    for (size_t k = 1; k < shpFrame_.size(); ++k) {
        shpFrame_[k]->setzeGefuellt(false);
        shpFrame_[k]->show();
        // Shown for the whole run, but empty until its stimulus comes.
        imgHeart_[k]->setzeSichtbar(false);
        imgHeart_[k]->show();
    }
}

void frmÜbung::seiteLeeren() {
    for (size_t k = 1; k < imgHeart_.size(); ++k) {
        imgHeart_[k]->setzeSichtbar(false);
        shpFrame_[k]->setzeGefuellt(false);
    }
    for (size_t r = 1; r < lblErfolgsrueckmeldung_.size(); ++r)
        lblErfolgsrueckmeldung_[r]->hide();
    repaint();
}

void frmÜbung::bildZeigen(int k) {
    Bildfeld* bild = imgHeart_.at(static_cast<size_t>(k));
    bild->setzeSichtbar(true);
    // Asked for before drawing: the display server then reports the moment it drew the picture,
    // however late the program gets round to reading it.
    if (d_.serverzeit)
        d_.serverzeit->gezeichnetUm(bild, this,
                                    [this](double beginn) { treiber_.reizbeginn(beginn); });
    // Drawn now, so that the onset read right after this is the moment the picture appeared.
    bild->repaint();
}

void frmÜbung::bildVerbergenRahmenFuellen(int k) {
    imgHeart_.at(static_cast<size_t>(k))->setzeSichtbar(false);
    Rahmenfeld* rahmen = shpFrame_.at(static_cast<size_t>(k));
    rahmen->setzeGefuellt(true);
    // The picture's widget lies over the frame and is redrawn with it, now empty.
    rahmen->repaint();
}

void frmÜbung::zeilenRueckmeldung(int k, int r, const QString& text) {
    const Optionen& o = d_.zustand->optionen;
    const Bildschirmmass& m = *d_.bildschirm;
    const Bildfeld* bild = imgHeart_.at(static_cast<size_t>(k));
    QLabel* label = lblErfolgsrueckmeldung_.at(static_cast<size_t>(r));
    const Zellenlage bildLage{static_cast<float>(m.twipsX(bild->x())),
                              static_cast<float>(m.twipsY(bild->y()))};
    const Zeilenlabellage lage =
        zeilenlabelLage(bildLage, breiteTwips(bild, m), hoeheTwips(bild, m), o, m.breiteTwips());
    QFont f = label->font();
    f.setPointSizeF(std::max(1.0, lage.schriftPunkte));
    label->setFont(f);
    label->setText(text);
    // The label sizes itself to its text; its height follows from the font.
    label->adjustSize();
    verschiebeTwips(label, m, lage.links, lage.oben);
    label->show();
}

void frmÜbung::letzteIstzeitSetzen(const QString& text) {
    txtLetzteIstzeit_->setText(text);
}

void frmÜbung::naechsteSollzeitSetzen(const QString& text) {
    txtNaechsteSollzeit_->setText(text);
}

void frmÜbung::aktuellerMedianSetzen(const QString& text) {
    txtAktuellerMedian_->setText(text);
}

void frmÜbung::warnungZeigen(const QString& text) {
    lblFeedbackTaste_->setText(zeilenumbrueche(text));
    txtAktuellerMedian_->hide();
    txtLetzteIstzeit_->hide();
    txtNaechsteSollzeit_->hide();
    lblFeedbackTaste_->show();
    lblFeedbackTaste_->repaint();
}

void frmÜbung::warnungVerbergen() {
    lblFeedbackTaste_->hide();
    txtAktuellerMedian_->show();
    txtLetzteIstzeit_->show();
    txtNaechsteSollzeit_->show();
}

void frmÜbung::klangSpielen(const QString& dateiname) {
    d_.klang->PlaySound(d_.zustand->klangdatei(dateiname));
}

void frmÜbung::laufFertig() {
    weiterZu(Ziel::Speichern);
}

void frmÜbung::laufAbgebrochen(bool mitSpeichern) {
    weiterZu(mitSpeichern ? Ziel::Speichern : Ziel::Hauptmenue);
}

void frmÜbung::weiterZu(Ziel ziel) {
    if (!d_.navigator->oeffnen(ziel))
        return;
    // Called from inside the run: closing only hides the screen now and deletes it once control
    // is back in the event loop, so the run and the driver above us stay valid until they
    // return.
    schliessen();
}

// --- Input ---

bool frmÜbung::eventFilter(QObject* ziel, QEvent* ereignis) {
    const QEvent::Type typ = ereignis->type();
    if (typ != QEvent::KeyPress && typ != QEvent::ShortcutOverride &&
        typ != QEvent::MouseButtonPress && typ != QEvent::MouseButtonDblClick &&
        typ != QEvent::MouseButtonRelease)
        return false;
    // The clock first: the reaction time must not include the handling. Where the display
    // server stamped the event, its stamp is the moment of the press, however late the program
    // got round to it.
    const double behandelt = d_.uhr->Millisekunden();
    double jetzt = behandelt;
    if (d_.serverzeit)
        jetzt =
            d_.serverzeit->eingabezeit(static_cast<QInputEvent*>(ereignis)->timestamp(), behandelt);

    auto* empfaenger = qobject_cast<QWidget*>(ziel);
    if (empfaenger == nullptr || empfaenger->window() != this || !isVisible())
        return false;
    if (typ == QEvent::ShortcutOverride) {
        // Every key is a press here; none may work as a shortcut (e.g. an access key).
        ereignis->accept();
        return true;
    }
    if (treiber_.eingabeGesperrt())
        return true;  // the end of the run: input is discarded
    if (typ == QEvent::KeyPress) {
        // Auto-repeats of a held key count as further presses.
        treiber_.druck(jetzt);
        return true;
    }
    return mausEreignis(empfaenger, ereignis, jetzt, behandelt);
}

frmÜbung::Eingabeziel frmÜbung::zielDerMaus(QWidget* empfaenger) const {
    if (empfaenger == cmdStart_)
        return Eingabeziel::Startknopf;
    if (empfaenger == cmdBreak_)
        return Eingabeziel::Abbruchknopf;
    if (empfaenger == this || dynamic_cast<Bildfeld*>(empfaenger) != nullptr ||
        dynamic_cast<Rahmenfeld*>(empfaenger) != nullptr)
        return Eingabeziel::Reaktion;
    return Eingabeziel::Keines;  // labels and text boxes
}

bool frmÜbung::mausEreignis(QWidget* empfaenger, QEvent* ereignis, double jetzt, double behandelt) {
    // Qt delivers the second press of a double click as a double-click event only.
    const bool loslassen = ereignis->type() == QEvent::MouseButtonRelease;
    // The left button also works the buttons' pressed look; other buttons are not passed on,
    // or the press would travel on to the form and count as a reaction.
    const bool weitergeben = static_cast<QMouseEvent*>(ereignis)->button() == Qt::LeftButton;
    switch (zielDerMaus(empfaenger)) {
        case Eingabeziel::Startknopf:
            // The run's timeline starts when the release is handled.
            if (loslassen)
                treiber_.starten(behandelt);
            return !weitergeben;
        case Eingabeziel::Abbruchknopf:
            if (loslassen)
                treiber_.abbrechen();
            else if (lauf_.zustand() != Lauf::Zustand::Bereit)
                treiber_.abbruchknopfGedrueckt();
            return !weitergeben;
        case Eingabeziel::Reaktion:
            if (!loslassen && !lauf_.mausGesperrt())
                treiber_.druck(jetzt);
            return true;
        case Eingabeziel::Keines:
            return true;
    }
    return true;
}
