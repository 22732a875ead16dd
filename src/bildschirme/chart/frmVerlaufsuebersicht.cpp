#include "bildschirme/chart/frmVerlaufsuebersicht.h"

#include <sys/mman.h>
#include <unistd.h>
#include <QApplication>
#include <QBackingStore>
#include <QCheckBox>
#include <QComboBox>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <thread>

#include "core/Ablage.h"
#include "core/ProgrammZustand.h"
#include "core/Rundung.h"
#include "core/Uhr.h"
#include "werkzeug/Bildschirmwerkzeug.h"
#include "werkzeug/Druckerkasten.h"
#include "werkzeug/Textanpassung.h"

namespace {

const QColor dunkelrot(192, 0, 0);
const QColor blau(0, 0, 255);
// Each of the two waits of a printout: the print layout stands a second before it is captured
// and a second after it went to the printer.
constexpr double druckWartezeit = 1000;
// The page keeps this margin of device pixels around the picture.
constexpr int druckRand = 30;

QPen stift(const QColor& farbe, double breite, Qt::PenStyle art = Qt::SolidLine) {
    QPen p(farbe, breite, art, Qt::FlatCap);
    p.setCosmetic(true);
    return p;
}

// The heading keeps its text and place for the layout and for screen readers, but the chart
// paints it itself: means and deviations that lie above the plot stand in front of it.
class GemalteBeschriftung : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {}
};

// A short text as the glyphs of one font with their advances: a thousand run numbers each laid
// out by drawText on its own cost more than painting them, so they are painted as one run of
// glyphs placed from these.
struct Glyphentext {
    QList<quint32> glyphen;
    QList<QPointF> vorschuebe;
    double breite = 0;
};

Glyphentext glyphentext(const QRawFont& schrift, const QString& text) {
    Glyphentext t;
    t.glyphen = schrift.glyphIndexesForString(text);
    t.vorschuebe = schrift.advancesForGlyphIndexes(t.glyphen, QRawFont::KernedAdvances);
    for (const QPointF& v : t.vorschuebe)
        t.breite += v.x();
    return t;
}

QRectF pixelAusschnitt(const QRect& bereich, qreal dpr) {
    return {QPointF(bereich.topLeft()) * dpr, QSizeF(bereich.size()) * dpr};
}

// A picture of the chart made ready for painting, filled with `grund`; one of the same size is
// kept.
void bildVorbereiten(QPixmap& bild, QSize pixel, qreal dpr, const QColor& grund) {
    if (bild.size() != pixel)
        bild = QPixmap(pixel);
    bild.setDevicePixelRatio(dpr);
    bild.fill(grund);
}

// A screen-sized picture in memory of its own, in huge pages where the system gives them on
// request: its first painting then faults in four pages of 2 MiB instead of two thousand of
// 4 KiB, which took 12-28 ms of processor time at 1920 x 1080. Elsewhere it is ordinary memory.
QImage grossesBild(QSize pixel, QImage::Format format) {
    constexpr size_t grosseSeite = size_t{2} << 20;
    const qsizetype zeile = qsizetype{pixel.width()} * 4;
    const size_t noetig = static_cast<size_t>(zeile) * static_cast<size_t>(pixel.height());
    if (noetig == 0 || QImage::toPixelFormat(format).bitsPerPixel() != 32)
        return QImage(pixel, format);
    const size_t laenge = (noetig + grosseSeite - 1) / grosseSeite * grosseSeite;
    // One huge page more, so that the picture can start on a huge page's boundary.
    void* roh = mmap(nullptr, laenge + grosseSeite, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (roh == MAP_FAILED)
        return QImage(pixel, format);
    const auto rohAnfang = reinterpret_cast<uintptr_t>(roh);
    const uintptr_t anfang = (rohAnfang + grosseSeite - 1) / grosseSeite * grosseSeite;
    if (anfang > rohAnfang)
        munmap(roh, anfang - rohAnfang);
    if (const size_t rest = grosseSeite - (anfang - rohAnfang); rest > 0)
        munmap(reinterpret_cast<void*>(anfang + laenge), rest);
    auto* daten = reinterpret_cast<uchar*>(anfang);
    madvise(daten, laenge, MADV_HUGEPAGE);
    struct Flaeche {
        void* anfang;
        size_t laenge;
    };
    return QImage(
        daten, pixel.width(), pixel.height(), zeile, format,
        [](void* info) {
            const auto* f = static_cast<Flaeche*>(info);
            munmap(f->anfang, f->laenge);
            delete f;
        },
        new Flaeche{daten, laenge});
}

// The memory of a new window's backing store, faulted in at once on another thread. Each new
// window gets new shared memory from the X server; written page by page as it is painted, its
// two thousand page faults took 12-18 ms of processor time at 1920 x 1080, all at once a few.
// Returns the thread, which the caller joins before it paints into the window.
std::thread fensterspeicherVorbereiten(QWidget* fenster, const void*& schonVorbereitet) {
    QBackingStore* speicher = fenster->backingStore();
    if (speicher == nullptr || speicher->paintDevice() == nullptr ||
        speicher->paintDevice()->devType() != QInternal::Image)
        return {};
    const auto* bild = static_cast<const QImage*>(speicher->paintDevice());
    if (bild->constBits() == nullptr || bild->constBits() == schonVorbereitet)
        return {};
    schonVorbereitet = bild->constBits();
#ifdef MADV_POPULATE_WRITE
    const auto seite = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto anfang = reinterpret_cast<uintptr_t>(bild->constBits()) / seite * seite;
    const uintptr_t ende = (reinterpret_cast<uintptr_t>(bild->constBits()) +
                            static_cast<uintptr_t>(bild->sizeInBytes()) + seite - 1) /
                           seite * seite;
    // Where the kernel cannot do this, the pages come as they are painted.
    return std::thread([anfang, ende] {
        madvise(reinterpret_cast<void*>(anfang), ende - anfang, MADV_POPULATE_WRITE);
    });
#else
    return {};
#endif
}

// Qt's X11 backing store sends what was painted to the X server through shared memory, and
// before it paints over such a place again it waits for a round trip to the server (which may
// still be reading it). A read-out paints over the places the one before sent, so every movement
// waited for the server before its own painting: two more wake-ups on the way to the screen, and
// on a busy computer the wait for the server's turn. Beginning and ending a painting without
// painting anything takes that wait at once; called when the screen is idle after a painting,
// the next read-out paints straight away. Only under X11 with an opaque window: elsewhere a
// begun painting may mean more, and on a window with alpha it clears the place.
void fensterspeicherFreigeben(QWidget* fenster, const QRegion& bereich) {
    QBackingStore* speicher = fenster->backingStore();
    const QWindow* fensterGriff = fenster->windowHandle();
    if (speicher == nullptr || fensterGriff == nullptr || fensterGriff->format().hasAlpha() ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    speicher->beginPaint(bereich);
    speicher->endPaint();
}

}  // namespace

frmVerlaufsübersicht::frmVerlaufsübersicht(Dienste& d, bool ueberAbschied)
    : d_(d),
      ueberAbschied_(ueberAbschied),
      druckerkasten_(this, d, Druckgegenstand::Verlaufsgrafik) {
    setObjectName(QStringLiteral("frmVerlaufsübersicht"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Right after the painting has been sent, as soon as the event loop is idle.
    speicherFreigabe_.setSingleShot(true);
    speicherFreigabe_.setInterval(0);
    connect(&speicherFreigabe_, &QTimer::timeout, this,
            [this] { fensterspeicherFreigeben(this, gemalterBereich_); });

    lblÜberschrift = new GemalteBeschriftung(this);
    lblÜberschrift->setObjectName(QStringLiteral("lblÜberschrift"));
    lblÜberschrift->setTextFormat(Qt::PlainText);
    lblÜberschrift->setFont(schrift(QStringLiteral("Arial"), 15.75));
    lblÜberschrift->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblName = neueBeschriftung(this, "lblName");
    lblName->setFont(schrift(QStringLiteral("Arial"), 9.75, true, true));
    lblZeitraum = neueBeschriftung(this, "lblZeitraum");
    lblZeitraum->setFont(schrift(QStringLiteral("Arial"), 9.75, true, true));
    for (QLabel* l : {lblÜberschrift, lblName, lblZeitraum}) {
        // The read-out follows the mouse over them as over the chart.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    frameAnzeigeoptionen = new QGroupBox(QStringLiteral("Anzeigeoptionen"), this);
    frameAnzeigeoptionen->setObjectName(QStringLiteral("frameAnzeigeoptionen"));
    // The screen's standard font, which the date labels use too: the panel is narrow.
    frameAnzeigeoptionen->setFont(schrift(QStringLiteral("MS Sans Serif"), 8));
    checkStandardabweichung =
        new QCheckBox(QStringLiteral("Mittelwert + Standard-\nabweichung"), frameAnzeigeoptionen);
    checkStandardabweichung->setObjectName(QStringLiteral("checkStandardabweichung"));
    connect(checkStandardabweichung, &QCheckBox::clicked, this, [this] { mittelwertUmschalten(); });
    optDatum = new QRadioButton(QStringLiteral("Datum"), frameAnzeigeoptionen);
    optDatum->setObjectName(QStringLiteral("optDatum"));
    optNummer = new QRadioButton(QStringLiteral("Nr. der Messg."), frameAnzeigeoptionen);
    optNummer->setObjectName(QStringLiteral("optNummer"));
    optNummer->setChecked(true);
    const auto beschriftungsart = [this](bool datum) {
        // Only the labels change; the chart stays as it is painted.
        datumsModus_ = datum;
        beschriftungsartSetzen(grafik_, d_.zustand->ergebnisse, datum);
        beschriftungVeraltet_ = true;
        update(beschriftungsBereich_.isEmpty() ? rect() : beschriftungsBereich_);
    };
    connect(optDatum, &QRadioButton::clicked, this, [beschriftungsart] { beschriftungsart(true); });
    connect(optNummer, &QRadioButton::clicked, this,
            [beschriftungsart] { beschriftungsart(false); });
    lblAnzeigebereich = neueBeschriftung(frameAnzeigeoptionen, "lblAnzeigebereich",
                                         QStringLiteral("Anzeigebereich"));
    checkDefiniert = new QCheckBox(QStringLiteral("benutzerdef.:"), frameAnzeigeoptionen);
    checkDefiniert->setObjectName(QStringLiteral("checkDefiniert"));
    connect(checkDefiniert, &QCheckBox::clicked, this, [this] { bereichUmschalten(); });
    lblMin = neueBeschriftung(frameAnzeigeoptionen, "lblMin", QStringLiteral("Min:"));
    lblMax = neueBeschriftung(frameAnzeigeoptionen, "lblMax", QStringLiteral("Max:"));
    cboMin = new QComboBox(frameAnzeigeoptionen);
    cboMin->setObjectName(QStringLiteral("cboMin"));
    connect(cboMin, &QComboBox::activated, this, [this](int i) { minGewaehlt(i); });
    cboMax = new QComboBox(frameAnzeigeoptionen);
    cboMax->setObjectName(QStringLiteral("cboMax"));
    connect(cboMax, &QComboBox::activated, this, [this](int i) { maxGewaehlt(i); });
    // Named by "Min:" and "Max:" beside them; a screen reader would read only their values.
    lblMin->setBuddy(cboMin);
    lblMax->setBuddy(cboMax);
    zugaenglichBenennen(cboMin, QStringLiteral("Anzeigebereich Min"));
    zugaenglichBenennen(cboMax, QStringLiteral("Anzeigebereich Max"));

    Combo1 = druckerkasten_.box();
    Combo1->setFont(schrift(QStringLiteral("MS Sans Serif"), 8.25));
    cmdDrucken = neuerKnopf(this, "cmdDrucken", QStringLiteral("&Drucken"));
    connect(cmdDrucken, &QPushButton::clicked, this, [this] { drucken(); });
    cmdVonGrafikZuHauptmenü =
        neuerKnopf(this, "cmdVonGrafikZuHauptmenü", QStringLiteral("&Zurück"));
    connect(cmdVonGrafikZuHauptmenü, &QPushButton::clicked, this, [this] { zurueck(); });
    cmdClose = neuerKnopf(this, "cmdClose", QStringLiteral("&Beenden"));
    connect(cmdClose, &QPushButton::clicked, this, [this] { beenden(); });
}

double frmVerlaufsübersicht::px(double twipsX) const {
    return twipsX / d_.bildschirm->twipsProPixelX();
}

double frmVerlaufsübersicht::py(double twipsY) const {
    return twipsY / d_.bildschirm->twipsProPixelY();
}

void frmVerlaufsübersicht::oeffnen() {
    ProgrammZustand& z = *d_.zustand;
    if (!ueberAbschied_) {
        // What the main menu loaded, read again: the files are what the chart shows.
        z.ablage->ergebnisseLaden(z);
        z.ablage->optionenLaden(z);
    }
    const Ergebnisse& e = z.ergebnisse;
    anordnen();
    YAchsenLaenge = yAchsenLaenge(masse_);
    druckerkasten_.fuellen();

    MaxMedian = maxMedian(e);
    AnzahlGitterlinien = anzahlGitterlinien(MaxMedian);
    const QStringList bereich = bereichsliste(AnzahlGitterlinien);
    for (QComboBox* box : {cboMin, cboMax}) {
        box->clear();
        box->addItems(bereich);
    }
    // A stored range that no longer fits the lists falls back to the automatic one.
    bereichBeimOeffnen(z.optionen, AnzahlGitterlinien);
    checkDefiniert->setChecked(z.optionen.GrafikBenutzerdefiniert != 0);
    checkStandardabweichung->setChecked(z.optionen.ZeigeMittelwertSD != 0);
    seitenleisteAnordnen();
    alsVollbild(this, verlaufsTitel(), z.Hintergrundfarbe, Taskleiste::ohne);
    bereichUmschalten();
    show();
    activateWindow();
}

void frmVerlaufsübersicht::anordnen() {
    const ProgrammZustand& z = *d_.zustand;
    const Bildschirmmass& m = *d_.bildschirm;
    const double W = m.breiteTwips();
    const double H = m.hoeheTwips();
    setzeTwips(this, m, 0, 0, W, H);

    lblÜberschrift->setText(zeilenumbrueche(verlaufsUeberschrift(z.ergebnisse.AnzahlMessungen)));
    lblÜberschrift->adjustSize();
    verschiebeTwips(lblÜberschrift, m, W / 2 - breiteTwips(lblÜberschrift, m) / 2, 0.02 * H);
    // Left of the heading, however long the identifier.
    beschriftungEinpassen(lblName, zeilenumbrueche(verlaufsName(z.personen.Personenkennung)),
                          lblÜberschrift->x() - 2 * m.pixelY(0.02 * H), m.pixelY(0.075 * H));
    verschiebeTwips(lblName, m, 0.02 * H, 0.02 * H);
    lblZeitraum->setText(zeilenumbrueche(verlaufsZeitraum(z.ergebnisse)));
    lblZeitraum->adjustSize();
    verschiebeTwips(lblZeitraum, m, 0.85 * W, 0.02 * H);

    masse_ = Verlaufsmasse{W, H, static_cast<double>(z.KnopfBreite),
                           static_cast<double>(z.KnopfHoehe), hoeheTwips(lblÜberschrift, m)};
}

void frmVerlaufsübersicht::seitenleisteAnordnen() {
    const ProgrammZustand& z = *d_.zustand;
    const Bildschirmmass& m = *d_.bildschirm;
    const double W = masse_.W;
    const double H = masse_.H;
    const double oben = achseY(masse_) - YAchsenLaenge;
    const double fW = 0.05 * W + z.KnopfBreite;
    const double fH = YAchsenLaenge / 2.0;
    setzeTwips(frameAnzeigeoptionen, m, 0.85 * W, oben, fW, fH);
    const auto setzen = [&](QWidget* w, double links, double obenAnteil) {
        w->adjustSize();
        verschiebeTwips(w, m, links * fW, obenAnteil * fH);
    };
    // The caption's two lines are wider than the frame on a small screen: there they break once
    // more, at the blank, rather than run past the frame's edge.
    // Where the lines are then more than fit above "Datum", the caption's font shrinks.
    const QString mittelwertText = QStringLiteral("Mittelwert + Standard-\nabweichung");
    const int frei = frameAnzeigeoptionen->width() - m.pixelX(0.1 * fW);
    const int unterkante = m.pixelY(0.3 * fH);
    QFont mittelwertSchrift = frameAnzeigeoptionen->font();
    for (;;) {
        checkStandardabweichung->setFont(mittelwertSchrift);
        checkStandardabweichung->setText(mittelwertText);
        setzen(checkStandardabweichung, 0.1, 0.1);
        if (checkStandardabweichung->width() > frei) {
            const int textbreite = checkStandardabweichung->fontMetrics()
                                       .boundingRect(QRect(), 0, mittelwertText)
                                       .width();
            const int kaestchen = checkStandardabweichung->width() - textbreite;
            checkStandardabweichung->setText(
                zeilenEinpassen(mittelwertText, mittelwertSchrift, frei - kaestchen));
            checkStandardabweichung->adjustSize();
        }
        if (checkStandardabweichung->geometry().bottom() < unterkante ||
            mittelwertSchrift.pointSizeF() <= 6)
            break;
        mittelwertSchrift.setPointSizeF(std::max(6.0, mittelwertSchrift.pointSizeF() - 0.5));
    }
    setzen(optDatum, 0.1, 0.3);
    setzen(optNummer, 0.1, 0.4);
    setzen(lblAnzeigebereich, 0.1, 0.55);
    setzen(checkDefiniert, 0.1, 0.65);
    setzen(lblMin, 0.1, 0.75);
    setzen(lblMax, 0.5, 0.75);
    for (QComboBox* box : {cboMin, cboMax})
        box->resize(m.pixelX(0.7 * z.KnopfBreite), box->sizeHint().height());
    verschiebeTwips(cboMin, m, 0.1 * fW, 0.85 * fH);
    verschiebeTwips(cboMax, m, 0.5 * fW, 0.85 * fH);

    const double comboHoehe = m.twipsY(Combo1->sizeHint().height());
    const double comboOben = oben + fH + comboHoehe;
    setzeTwips(Combo1, m, 0.85 * W, comboOben, fW, comboHoehe);
    setzeTwips(cmdDrucken, m, 0.9 * W, comboOben + 1.5 * comboHoehe, z.KnopfBreite, z.KnopfHoehe);
    setzeTwips(cmdVonGrafikZuHauptmenü, m, 0.9 * W, 0.82 * H, z.KnopfBreite, z.KnopfHoehe);
    setzeTwips(cmdClose, m, 0.9 * W, 0.9 * H, z.KnopfBreite, z.KnopfHoehe);
}

void frmVerlaufsübersicht::GrafikZeichnen() {
    ProgrammZustand& z = *d_.zustand;
    const bool druck = DruckModus != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{
             lblName, lblZeitraum, frameAnzeigeoptionen, checkStandardabweichung, optDatum,
             optNummer, checkDefiniert, cmdDrucken, cmdVonGrafikZuHauptmenü, cmdClose})
        hintergrundSetzen(w, z.Hintergrundfarbe);
    setWindowTitle(druck ? druckTitel() : verlaufsTitel());
    setCursor(druck ? Qt::IBeamCursor : Qt::ArrowCursor);
    for (QWidget* w : std::initializer_list<QWidget*>{frameAnzeigeoptionen, Combo1, cmdDrucken,
                                                      cmdVonGrafikZuHauptmenü, cmdClose})
        w->setVisible(!druck);
    checkDefiniert->setChecked(z.optionen.GrafikBenutzerdefiniert != 0);
    cboMin->setEnabled(z.optionen.GrafikBenutzerdefiniert != 0);
    cboMax->setEnabled(z.optionen.GrafikBenutzerdefiniert != 0);
    checkStandardabweichung->setChecked(z.optionen.ZeigeMittelwertSD != 0);

    grafik_ = verlaufsgrafikBerechnen(z.ergebnisse, z.optionen, masse_, YAchsenLaenge,
                                      AnzahlGitterlinien, druck, datumsModus_);
    if (druck || ablesung_ > z.ergebnisse.AnzahlMessungen)
        ablesung_ = 0;
    bildVeraltet_ = true;
    update();
}

void frmVerlaufsübersicht::bereichUmschalten() {
    Optionen& o = d_.zustand->optionen;
    if (!checkDefiniert->isChecked())
        AnzahlGitterlinien = anzahlGitterlinien(MaxMedian);
    bereichSchalten(o, checkDefiniert->isChecked(), AnzahlGitterlinien);
    cboMax->setCurrentIndex(o.GrafikMax);
    cboMin->setCurrentIndex(o.GrafikMin);
    GrafikZeichnen();
}

void frmVerlaufsübersicht::minGewaehlt(int index) {
    Optionen& o = d_.zustand->optionen;
    const Bereichswahl wahl = minWaehlen(o, cboMin->itemText(index).toInt());
    if (!wahl.angenommen) {
        d_.meldungen->zeigen(wahl.meldung);
        cboMin->setCurrentIndex(o.GrafikMin);
        return;
    }
    GrafikZeichnen();
}

void frmVerlaufsübersicht::maxGewaehlt(int index) {
    Optionen& o = d_.zustand->optionen;
    const Bereichswahl wahl = maxWaehlen(o, cboMax->itemText(index).toInt());
    if (!wahl.angenommen) {
        d_.meldungen->zeigen(wahl.meldung);
        cboMax->setCurrentIndex(o.GrafikMax);
        return;
    }
    GrafikZeichnen();
}

void frmVerlaufsübersicht::mittelwertUmschalten() {
    // The marks are shown or hidden over the chart as it is painted.
    d_.zustand->optionen.ZeigeMittelwertSD = checkStandardabweichung->isChecked() ? 1 : 0;
    zusammensetzungVeraltet_ = rect();
    update();
}

// ---- Painting ----

void frmVerlaufsübersicht::resizeEvent(QResizeEvent* ereignis) {
    bildVeraltet_ = true;
    Vollbildschirm::resizeEvent(ereignis);
}

void frmVerlaufsübersicht::paintEvent(QPaintEvent* ereignis) {
    // The layers, from back to front: the chart, the run-number labels, the means, the read-out,
    // the band above the heading, the date labels. The first three are kept together in one
    // picture, from which a read-out copies the places it leaves.
    const ProgrammZustand& z = *d_.zustand;
    const qreal dpr = devicePixelRatio();
    const QSize pixel = size() * dpr;
    std::thread fensterspeicher = fensterspeicherVorbereiten(this, vorbereiteterSpeicher_);
    if (bildVeraltet_ || grund_.size() != pixel) {
        if (grund_.size() != pixel)
            grund_ = grossesBild(pixel, QImage::Format_RGB32);
        grund_.setDevicePixelRatio(dpr);
        grund_.fill(z.Hintergrundfarbe);
        QPainter maler(&grund_);
        grundMalen(maler);
        bildVeraltet_ = false;
        beschriftungVeraltet_ = true;
        zusammensetzungVeraltet_ = rect();
        ++grafikGemalt_;
    }
    if (beschriftungVeraltet_) {
        zusammensetzungVeraltet_ |= beschriftungsBereich_;
        beschriftungMalen();
        zusammensetzungVeraltet_ |= beschriftungsBereich_;
        beschriftungVeraltet_ = false;
    }
    if (!zusammensetzungVeraltet_.isEmpty())
        zusammensetzen();

    // A read-out repaints the places the box and the ring leave and reach, which may lie far
    // apart: only the region's own rectangles are painted, not the area between them.
    const QRegion bereich = ereignis->region();
    if (fensterspeicher.joinable())
        fensterspeicher.join();
    QPainter p(this);
    for (const QRect& r : bereich)
        p.drawImage(r, zusammengesetzt_, pixelAusschnitt(r, dpr));
    ablesungMalen(p);
    p.fillRect(QRectF(0, 0, width(), py(0.02 * masse_.H)), z.Hintergrundfarbe);
    if (datumsModus_)
        beschriftungLegen(p, bereich);
    gemalterBereich_ = bereich;
    speicherFreigabe_.start();
}

void frmVerlaufsübersicht::zusammensetzen() {
    const qreal dpr = devicePixelRatio();
    if (zusammengesetzt_.size() != grund_.size()) {
        zusammengesetzt_ = grossesBild(grund_.size(), QImage::Format_RGB32);
        zusammensetzungVeraltet_ = rect();
    }
    zusammengesetzt_.setDevicePixelRatio(dpr);
    const QRegion bereich = zusammensetzungVeraltet_;
    QPainter p(&zusammengesetzt_);
    // Labels and means are laid over what lies below them only here: where they were already
    // laid, a second layer would darken their soft edges.
    p.setClipRegion(bereich);
    for (const QRect& r : bereich)
        p.drawImage(r, grund_, pixelAusschnitt(r, dpr));
    if (!datumsModus_)
        beschriftungLegen(p, bereich);
    if (d_.zustand->optionen.ZeigeMittelwertSD != 0)
        mittelwerteMalen(p, bereich);
    zusammensetzungVeraltet_ = QRegion();
}

void frmVerlaufsübersicht::beschriftungLegen(QPainter& p, const QRegion& bereich) const {
    const qreal dpr = devicePixelRatio();
    for (const QRect& r : bereich) {
        const QRect streifen = r & beschriftungsBereich_;
        if (!streifen.isEmpty())
            p.drawPixmap(
                streifen, beschriftung_,
                pixelAusschnitt(streifen.translated(-beschriftungsBereich_.topLeft()), dpr));
    }
}

void frmVerlaufsübersicht::grundMalen(QPainter& p) const {
    // A person may have 1000 runs: elements of one kind are drawn in one call each.
    const ProgrammZustand& z = *d_.zustand;
    const Verlaufsgrafik& g = grafik_;
    const QColor text = palette().color(QPalette::WindowText);
    const QColor fenster = palette().color(QPalette::Base);

    // Axes, ticks, grid.
    p.setPen(stift(text, 4));
    p.drawLine(QPointF(px(g.X1), py(g.achseY)), QPointF(px(g.X2), py(g.achseY)));
    p.drawLine(QPointF(px(g.X1), py(g.Y1)), QPointF(px(g.X1), py(g.achseY)));
    p.setPen(stift(text, 3));
    QList<QLineF> striche;
    striche.reserve(static_cast<qsizetype>(g.laeufe.size()));
    for (const Laufpunkt& l : g.laeufe)
        striche << QLineF(px(l.x), py(l.strichOben), px(l.x), py(l.strichUnten));
    p.drawLines(striche);
    for (const Gitterlinie& k : g.gitter) {
        p.setPen(stift(text, 1, k.durchgezogen ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(QPointF(px(g.X1), py(k.y)), QPointF(px(g.X2), py(k.y)));
    }

    // Medians: the line, then the markers. The line goes as separate segments: each is then
    // rasterised on its own, at a cost that follows its length, where one long polyline that
    // crosses itself up and down the plot costs many times more. The joints lie under the
    // markers.
    QList<QLineF> verlauf;
    verlauf.reserve(static_cast<qsizetype>(g.medianverlauf.size()));
    for (const QLineF& s : g.medianverlauf)
        verlauf << QLineF(px(s.x1()), py(s.y1()), px(s.x2()), py(s.y2()));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(stift(dunkelrot, 2));
    p.drawLines(verlauf);
    p.setRenderHint(QPainter::Antialiasing, false);
    const double seite = px(MedianmarkeSeite);
    QList<QRectF> marken;
    marken.reserve(static_cast<qsizetype>(g.laeufe.size()));
    for (const Laufpunkt& l : g.laeufe)
        marken << QRectF(px(l.median.x()) - seite / 2, py(l.median.y()) - seite / 2, seite, seite);
    p.setPen(stift(fenster, 1));
    p.setBrush(dunkelrot);
    p.drawRects(marken);
    p.setBrush(Qt::NoBrush);

    // The heading, in front of the medians (see GemalteBeschriftung).
    const QRect kopf = lblÜberschrift->geometry();
    p.fillRect(kopf, z.Hintergrundfarbe);
    p.setPen(lblÜberschrift->palette().color(QPalette::WindowText));
    p.setFont(lblÜberschrift->font());
    p.drawText(kopf, static_cast<int>(lblÜberschrift->alignment()), lblÜberschrift->text());

    // Value labels: left of the y axis, where no run-number label can lie, so they may lie in
    // this picture below those.
    p.setPen(text);
    const QFont arial = schrift(QStringLiteral("Arial"), 8.25);
    const QFont arialFett = schrift(QStringLiteral("Arial"), 8.25, true);
    for (const Gitterlinie& k : g.gitter) {
        if (!k.beschriftet)
            continue;
        p.setFont(k.fett ? arialFett : arial);
        const QFontMetricsF m(p.font());
        p.drawText(QPointF(px(k.beschriftungRechts) - m.horizontalAdvance(k.text),
                           py(k.y) - m.height() / 2 + m.ascent()),
                   k.text);
    }
}

void frmVerlaufsübersicht::beschriftungMalen() {
    // The labels of all runs in one strip below the x axis: the run numbers centred on their
    // runs, or the date labels left-aligned with the run numbers they stand for, on the
    // background colour. The run numbers go as one run of glyphs (see Glyphentext).
    const QFont arial = schrift(QStringLiteral("Arial"), 8.25);
    const QFont standard = schrift(QStringLiteral("MS Sans Serif"), 8.25);
    const QFontMetricsF nummer(arial);
    const QFontMetricsF datum(standard);
    const QRawFont nummernGlyphen = QRawFont::fromFont(arial);
    const bool gebuendelt = nummernGlyphen.isValid();
    const double oben = grafik_.laeufe.empty() ? 0 : py(grafik_.laeufe.front().beschriftungOben);
    beschriftungsBereich_ =
        QRect(0, qFloor(oben), width(), qCeil(qMax(nummer.height(), datum.height())) + 2);
    const qreal dpr = devicePixelRatio();
    bildVorbereiten(beschriftung_, beschriftungsBereich_.size() * dpr, dpr, Qt::transparent);
    QPainter p(&beschriftung_);
    p.translate(-beschriftungsBereich_.topLeft());
    p.setPen(palette().color(QPalette::WindowText));
    QList<quint32> glyphen;
    QList<QPointF> orte;
    for (const Laufpunkt& l : grafik_.laeufe) {
        if (!l.nummerSichtbar && !l.datumSichtbar)
            continue;
        const Glyphentext text =
            gebuendelt ? glyphentext(nummernGlyphen, l.nummerText) : Glyphentext{};
        const double nummerBreite =
            gebuendelt ? text.breite : nummer.horizontalAdvance(l.nummerText);
        const double links = px(l.x) - nummerBreite / 2;
        const double y = py(l.beschriftungOben);
        if (l.nummerSichtbar && gebuendelt) {
            QPointF ort(links, y + nummer.ascent());
            for (qsizetype j = 0; j < text.glyphen.size(); ++j) {
                glyphen << text.glyphen[j];
                orte << ort;
                ort += text.vorschuebe[j];
            }
        } else if (l.nummerSichtbar) {
            p.setFont(arial);
            p.drawText(QPointF(links, y + nummer.ascent()), l.nummerText);
        }
        if (l.datumSichtbar) {
            const QRectF r(links, y, datum.horizontalAdvance(l.datumText), datum.height());
            p.setFont(standard);
            p.fillRect(r, d_.zustand->Hintergrundfarbe);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, l.datumText);
        }
    }
    if (!glyphen.isEmpty()) {
        QGlyphRun nummern;
        nummern.setRawFont(nummernGlyphen);
        nummern.setGlyphIndexes(glyphen);
        nummern.setPositions(orte);
        p.drawGlyphRun(QPointF(0, 0), nummern);
    }
}

void frmVerlaufsübersicht::mittelwerteMalen(QPainter& p, const QRegion& bereich) const {
    // Means and deviations, in front of the medians and every label of the chart, of the runs
    // whose marks reach one of `bereich`'s rectangles (a label mode switch renews the strip); the
    // rounded mean marker is drawn once and then stamped.
    const Verlaufsgrafik& g = grafik_;
    const double mittelSeite = px(MittelwertmarkeSeite);
    const double halbeBreite = qMax(mittelSeite, px(MedianmarkeSeite)) / 2 + 2;
    // Where a run's marks lie: its bar with both caps and its mean marker, with room to spare.
    // A run whose marks reach none of them is not drawn at all (a dotted bar costs its whole
    // length however little of it is repainted).
    const QRect umfang = bereich.boundingRect();
    const auto imBereich = [&](const Laufpunkt& l) {
        const double x = px(l.x);
        if (x + halbeBreite < umfang.left() || x - halbeBreite > umfang.right() + 1)
            return false;
        const double oben = std::min({py(l.sdEndeMinus), py(l.sdEndePlus), py(l.mittelwert.y())});
        const double unten = std::max({py(l.sdEndeMinus), py(l.sdEndePlus), py(l.mittelwert.y())});
        const QRectF marken(x - halbeBreite, oben - halbeBreite, 2 * halbeBreite,
                            unten - oben + 2 * halbeBreite);
        for (const QRect& r : bereich)
            if (marken.intersects(QRectF(r)))
                return true;
        return false;
    };
    std::vector<const Laufpunkt*> laeufe;
    laeufe.reserve(g.laeufe.size());
    for (const Laufpunkt& l : g.laeufe)
        if (imBereich(l))
            laeufe.push_back(&l);
    if (laeufe.empty())
        return;
    const auto linien = [&laeufe](auto vonBis) {
        QList<QLineF> l;
        l.reserve(static_cast<qsizetype>(laeufe.size()));
        for (const Laufpunkt* lauf : laeufe)
            l << vonBis(*lauf);
        return l;
    };

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(stift(blau, 1, Qt::DotLine));
    p.drawLines(linien([&](const Laufpunkt& l) {
        return QLineF(px(l.x), py(l.sdEndeMinus), px(l.x), py(l.sdEndePlus));
    }));
    const qreal dpr = p.device()->devicePixelRatioF();
    QPixmap stempel(QSize(qCeil((mittelSeite + 2) * dpr), qCeil((mittelSeite + 2) * dpr)));
    stempel.setDevicePixelRatio(dpr);
    stempel.fill(Qt::transparent);
    {
        QPainter s(&stempel);
        s.setRenderHint(QPainter::Antialiasing, true);
        s.setPen(stift(palette().color(QPalette::Base), 1));
        s.setBrush(blau);
        s.drawRoundedRect(QRectF(1, 1, mittelSeite, mittelSeite), 25, 25, Qt::RelativeSize);
    }
    for (const Laufpunkt* l : laeufe)
        p.drawPixmap(
            QPointF(px(l->x) - mittelSeite / 2 - 1, py(l->mittelwert.y()) - mittelSeite / 2 - 1),
            stempel);
    p.setPen(stift(blau, 1));
    for (const double Laufpunkt::*ende : {&Laufpunkt::sdEndeMinus, &Laufpunkt::sdEndePlus})
        p.drawLines(linien([&](const Laufpunkt& l) {
            return QLineF(px(l.kappeLinks), py(l.*ende), px(l.kappeRechts), py(l.*ende));
        }));
    p.restore();
}

QRectF frmVerlaufsübersicht::ablesungsKasten() const {
    const double h = ablesungsGroesse_.height();
    return QRectF(ablesungsPunkt_ + QPointF(0.4 * h, 0.4 * h), ablesungsGroesse_);
}

QRectF frmVerlaufsübersicht::ringKasten() const {
    const Laufpunkt& l = grafik_.laeufe[static_cast<size_t>(ablesung_ - 1)];
    const QRectF ring = ringKreis(l.median);
    return QRectF(px(ring.left()), py(ring.top()), px(ring.width()), py(ring.height()));
}

void frmVerlaufsübersicht::ablesungMalen(QPainter& p) const {
    if (ablesung_ == 0)
        return;
    p.save();
    const QRectF kasten = ablesungsKasten();
    p.setPen(stift(Qt::black, 1));
    p.setBrush(palette().color(QPalette::Base));
    p.drawRect(kasten.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setFont(schrift(QStringLiteral("Courier New"), 9.75));
    p.drawText(kasten, Qt::AlignCenter, ablesungsText_);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(stift(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ringKasten());
    p.restore();
}

// ---- Read-out ----

void frmVerlaufsübersicht::mouseMoveEvent(QMouseEvent* ereignis) {
    ablesen(ereignis->position());
    Vollbildschirm::mouseMoveEvent(ereignis);
}

void frmVerlaufsübersicht::ablesen(QPointF punkt) {
    if (DruckModus != 0)
        return;
    const Bildschirmmass& m = *d_.bildschirm;
    const double x = m.twipsX(1) * punkt.x();
    const double y = m.twipsY(1) * punkt.y();
    const int n = d_.zustand->ergebnisse.AnzahlMessungen;
    // The box and the ring where they were and where they go, each with the margin of the
    // ring's pen: the area between them stays as it is.
    const auto stellen = [this] {
        QRegion r;
        if (ablesung_ > 0)
            for (const QRectF& teil : {ablesungsKasten(), ringKasten()})
                r |= teil.toAlignedRect().adjusted(-2, -2, 2, 2);
        return r;
    };
    const QRegion alt = stellen();
    if (!ablesungSichtbar(x, y, grafik_, n)) {
        ablesung_ = 0;
    } else {
        ablesung_ = ablesungsIndex(x, grafik_.X1, grafik_.XAchsenLaenge, n);
        ablesungsPunkt_ = punkt;
        const QString text = zeilenumbrueche(ablesungstext(d_.zustand->ergebnisse, ablesung_));
        if (text != ablesungsText_) {
            // Laid out once per run shown, not for every movement over it.
            ablesungsText_ = text;
            const QFontMetricsF masse(schrift(QStringLiteral("Courier New"), 9.75));
            const QRectF umriss =
                masse.boundingRect(QRectF(0, 0, 10000, 10000), Qt::AlignCenter, ablesungsText_);
            ablesungsGroesse_ = umriss.size() + QSizeF(4, 4);
        }
    }
    const QRegion geaendert = alt | stellen();
    if (!geaendert.isEmpty())
        update(geaendert);
}

// ---- Printout ----

void frmVerlaufsübersicht::drucken() {
    if (druckLaeuft_ || verlassen_)
        return;
    const std::optional<QString> ziel = druckerkasten_.zielWaehlen(this);
    if (!ziel)
        return;  // cancelled
    const QString pdfDatei = *ziel;

    druckLaeuft_ = true;
    DruckModus = 1;
    d_.zustand->Hintergrundfarbe = Qt::white;
    GrafikZeichnen();
    repaint();
    const double t0 = rundenGerade(d_.uhr->Millisekunden());
    d_.warten->bis(t0 + druckWartezeit, Warten::Art::Blockierend, this,
                   [this, pdfDatei] { druckSchritt(pdfDatei); });
}

void frmVerlaufsübersicht::druckSchritt(const QString& pdfDatei) {
    // The window itself, not the screen: nothing of other windows and nothing through the
    // clipboard. Full-screen windows on Linux have no title bar to capture, so the maker's line
    // goes above the picture as its title.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QImage bild = grab().toImage();
    const bool gedruckt =
        d_.drucker->bildDrucken(bild, druckTitel().trimmed(), druckRand, pdfDatei);
    QApplication::restoreOverrideCursor();
    const double t0 = rundenGerade(d_.uhr->Millisekunden());
    d_.warten->bis(t0 + druckWartezeit, Warten::Art::Blockierend, this,
                   [this, gedruckt, pdfDatei] { druckEnde(gedruckt, pdfDatei); });
}

void frmVerlaufsübersicht::druckEnde(bool gedruckt, const QString& pdfDatei) {
    DruckModus = 0;
    d_.zustand->Hintergrundfarbe = farbe3DHell();
    GrafikZeichnen();
    druckLaeuft_ = false;
    if (!gedruckt)
        druckerkasten_.nichtsGedruckt(pdfDatei);
}

// ---- Leaving ----

void frmVerlaufsübersicht::zurueck() {
    if (verlassen_ || druckLaeuft_)
        return;
    if (const Dateiergebnis e = d_.zustand->ablage->optionenSpeichern(*d_.zustand); !e)
        d_.meldungen->zeigen(speicherfehlerText(e));
    weiterZu(Ziel::Hauptmenue);
}

void frmVerlaufsübersicht::beenden() {
    if (verlassen_ || druckLaeuft_)
        return;
    weiterZu(Ziel::Abschied);
}

void frmVerlaufsübersicht::weiterZu(Ziel ziel) {
    if (d_.navigator->oeffnen(ziel)) {
        verlassen_ = true;
        schliessen();
    }
}
