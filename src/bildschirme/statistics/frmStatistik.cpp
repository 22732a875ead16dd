#include "bildschirme/statistics/frmStatistik.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "bildschirme/statistics/UTestRahmen.h"
#include "core/Ablage.h"
#include "core/ProgrammZustand.h"
#include "logik/statistics/CsvExport.h"
#include "logik/statistics/Statistikdruck.h"
#include "logik/statistics/StatistiklistenModell.h"
#include "werkzeug/Bildschirmwerkzeug.h"
#include "werkzeug/Druckerkasten.h"
#include "werkzeug/Textanpassung.h"

namespace {

// The seven display switches: the check box, its caption and its field of the settings record,
// in the order the frame shows them.
struct Schalterbox {
    const char* name;
    const char* beschriftung;
    int16_t Optionen::*feld;
};
const std::array<Schalterbox, 7> schalterboxen = {{
    {"checkDatumUndUhrzeit", "Datum und Uhrzeit", &Optionen::ZeigeDatumUhrzeit},
    {"checkMittelwerte", "Mittelwerte (msec)", &Optionen::ZeigeMittelwerte},
    {"checkStandardabweichungen", "Standardabweichungen (msec)",
     &Optionen::ZeigeStandardabweichungen},
    {"checkAnzahlGültigerReaktionen", "Anzahl gültiger Reaktionen",
     &Optionen::ZeigeGueltigeReaktionen},
    {"checkAnzahlAuslassungen", "Anzahl an Auslassungen", &Optionen::ZeigeAuslassungen},
    {"checkAnzahlFehlerrückmeldungen", "Anzahl an Fehlerrückmeldungen",
     &Optionen::ZeigeFehlerrueckmeldungen},
    {"checkEinzelzeiten", "Einzelzeiten (msec)", &Optionen::ZeigeEinzelzeiten},
}};

QLabel* beschriftung(QWidget* eltern, const char* name, const QFont& f) {
    auto* l = neueBeschriftung(eltern, name);
    l->setFont(f);
    return l;
}

// The run list's box. A person may have a million lines: a one-column table whose rows all have
// one fixed height handles only the lines in sight, when it opens and when a check box builds
// the list anew (a list view lays every row out first). The column is as wide as the longest
// line, so that the view scrolls sideways to the end of a long line (a long identifier) instead
// of cutting it off with "…"; at least as wide as the view, so that a chosen line is marked
// across it. The keys do what they did in the list box: Home and End go to the first and the
// last line, Tab leaves the list.
class Laufliste : public QTableView {
public:
    Laufliste(StatistiklistenModell* modell, const QFont& schrift, QWidget* eltern)
        : QTableView(eltern), modell_(modell) {
        horizontalHeader()->hide();
        verticalHeader()->hide();
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        setShowGrid(false);
        setWordWrap(false);
        setTabKeyNavigation(false);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The line height before the lines: set later, it would be given to each of a million
        // rows one by one.
        setFont(schrift);
        setModel(modell_);
        // After the view's own handling of the new list.
        connect(modell_, &QAbstractItemModel::modelReset, this, [this] { masseSetzen(); });
    }

protected:
    void changeEvent(QEvent* ereignis) override {
        QTableView::changeEvent(ereignis);
        if (ereignis->type() == QEvent::FontChange)
            masseSetzen();
    }

    void updateGeometries() override {
        // The column follows the view's width; resizing it comes back here.
        if (!spalteAnpassen_) {
            spalteAnpassen_ = true;
            horizontalHeader()->resizeSection(0, std::max(textbreite_, viewport()->width()));
            spalteAnpassen_ = false;
        }
        QTableView::updateGeometries();
    }

    QModelIndex moveCursor(CursorAction aktion, Qt::KeyboardModifiers tasten) override {
        if (aktion == MoveHome || aktion == MoveEnd)
            tasten |= Qt::ControlModifier;  // a table's Home stays in the row
        return QTableView::moveCursor(aktion, tasten);
    }

private:
    // The line height and the longest line's width as the item painter needs them; the font is
    // monospaced, so every character is as wide as a digit.
    void masseSetzen() {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QModelIndex erste = modell_->index(0, 0);
        const QSize groesse = itemDelegate()->sizeHint(option, erste);
        const int rand =
            groesse.width() - option.fontMetrics.horizontalAdvance(erste.data().toString());
        textbreite_ =
            rand + option.fontMetrics.horizontalAdvance(QString(modell_->laengsteZeile(), u'0'));
        if (verticalHeader()->defaultSectionSize() != groesse.height()) {
            verticalHeader()->setMinimumSectionSize(1);
            verticalHeader()->setDefaultSectionSize(groesse.height());
        }
        updateGeometries();
    }

    StatistiklistenModell* modell_;
    int textbreite_ = 0;
    bool spalteAnpassen_ = false;
};

}  // namespace

frmStatistik::frmStatistik(Dienste& d)
    : d_(d), druckerkasten_(this, d, Druckgegenstand::Statistik) {
    setObjectName(QStringLiteral("frmStatistik"));
    setAttribute(Qt::WA_DeleteOnClose);
    const ProgrammZustand& z = *d_.zustand;

    lblÜberschrift = beschriftung(this, "lblÜberschrift", schrift(QStringLiteral("Arial"), 15.75));
    lblName = beschriftung(this, "lblName", schrift(QStringLiteral("Arial"), 9.75, true, true));
    lblZeitraum =
        beschriftung(this, "lblZeitraum", schrift(QStringLiteral("Arial"), 9.75, true, true));
    lblZeitraum->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    modell_ = new StatistiklistenModell(z.ergebnisse, z.personen.Personenkennung,
                                        Anzeigeschalter::aus(z.optionen), this);
    lstEinzelstatistiken =
        new Laufliste(modell_, schrift(QStringLiteral("Courier New"), 9.75), this);
    lstEinzelstatistiken->setObjectName(QStringLiteral("lstEinzelstatistiken"));
    // A screen reader would name the list by nothing but its lines.
    lstEinzelstatistiken->setAccessibleName(QStringLiteral("Einzelstatistiken"));

    frameAnzeigeoptionen =
        new QGroupBox(QStringLiteral("Anzeigeoptionen (bitte anklicken: Mediane + ...)"), this);
    frameAnzeigeoptionen->setObjectName(QStringLiteral("frameAnzeigeoptionen"));
    for (size_t i = 0; i < schalterboxen.size(); ++i) {
        auto* box =
            new QCheckBox(QString::fromUtf8(schalterboxen[i].beschriftung), frameAnzeigeoptionen);
        box->setObjectName(QString::fromUtf8(schalterboxen[i].name));
        connect(box, &QCheckBox::clicked, this, [this] { schalterGeklickt(); });
        schalterboxen_[i] = box;
    }

    frameUTest = new UTestRahmen(z.ergebnisse, *d_.meldungen, this);

    Combo1 = druckerkasten_.box();
    cmdDrucken = neuerKnopf(this, "cmdDrucken", QStringLiteral("&Drucken"));
    connect(cmdDrucken, &QPushButton::clicked, this, [this] { drucken(); });
    cmdExport = neuerKnopf(this, "cmdExport", QStringLiteral("&Export (CSV)"));
    connect(cmdExport, &QPushButton::clicked, this, [this] { exportieren(); });
    cmdVonStatistikZuHauptmenü =
        neuerKnopf(this, "cmdVonStatistikZuHauptmenü", QStringLiteral("&Zurück"));
    connect(cmdVonStatistikZuHauptmenü, &QPushButton::clicked, this, [this] { zurueck(); });
    cmdClose = neuerKnopf(this, "cmdClose", QStringLiteral("&Beenden"));
    connect(cmdClose, &QPushButton::clicked, this, [this] { beenden(); });
}

void frmStatistik::oeffnen() {
    druckerkasten_.fuellen();
    anordnen();
    const Optionen& o = d_.zustand->optionen;
    for (size_t i = 0; i < schalterboxen.size(); ++i)
        schalterboxen_[i]->setChecked(o.*(schalterboxen[i].feld) != 0);
    alsVollbild(this, QStringLiteral("  Statistik"), d_.zustand->Hintergrundfarbe);
    show();
    activateWindow();
    ListeAufbauen();
    frameUTest->vorbereiten();
}

void frmStatistik::anordnen() {
    const ProgrammZustand& z = *d_.zustand;
    const Bildschirmmass& m = *d_.bildschirm;
    const double W = m.breiteTwips();
    const double H = m.hoeheTwips();
    const double KB = z.KnopfBreite;
    const double KH = z.KnopfHoehe;
    setzeTwips(this, m, 0, 0, W, H);

    lblÜberschrift->setText(statistikUeberschrift(z.ergebnisse));
    lblÜberschrift->adjustSize();
    verschiebeTwips(lblÜberschrift, m, W / 2 - breiteTwips(lblÜberschrift, m) / 2, 0.02 * H);
    // Left of the heading and above the list, however long the identifier.
    beschriftungEinpassen(lblName, zeilenumbrueche(statistikName(z.personen.Personenkennung)),
                          lblÜberschrift->x() - 2 * m.pixelY(0.02 * H), m.pixelY(0.075 * H));
    verschiebeTwips(lblName, m, 0.02 * H, 0.02 * H);
    lblZeitraum->setText(zeilenumbrueche(statistikZeitraum(z.ergebnisse)));
    setzeTwips(lblZeitraum, m, 0.85 * W, 0.02 * H, 1575, 975);

    const double listenLinks = 0.05 * W;
    const double listenBreite = 0.4 * W;
    const double listenHoehe = H - 2 * 0.1 * H;
    setzeTwips(lstEinzelstatistiken, m, listenLinks, 0.1 * H, listenBreite, listenHoehe);

    const double FW = 0.35 * W;
    const double FH = listenHoehe * 0.48;
    setzeTwips(frameAnzeigeoptionen, m, 0.5 * W, 0.1 * H, FW, FH);
    for (size_t i = 0; i < schalterboxen_.size(); ++i) {
        schalterboxen_[i]->adjustSize();
        verschiebeTwips(schalterboxen_[i], m, 0.1 * FW, static_cast<double>(i + 1) * FH / 8);
    }
    setzeTwips(frameUTest, m, 0.5 * W, 0.1 * H + 0.52 * listenHoehe, FW, FH);
    frameUTest->anordnen(m, FW, FH, 0.7 * KB);

    // The printer box centred under the list, "&Drucken" at the list's right edge; the export
    // at its left edge, where the row has room.
    Combo1->resize(m.pixelX(2 * KB), Combo1->sizeHint().height());
    verschiebeTwips(Combo1, m, listenLinks + listenBreite / 2 - KB, 0.9 * H);
    setzeTwips(cmdDrucken, m, listenLinks + listenBreite - KB, 0.9 * H, KB, KH);
    setzeTwips(cmdExport, m, listenLinks, 0.9 * H, KB, KH);
    // The row's longest caption: on a small screen its button grows towards the printer box
    // until the caption fits.
    if (!beschriftungPasst(cmdExport))
        cmdExport->resize(std::min(cmdExport->sizeHint().width(),
                                   Combo1->x() - cmdExport->x() - m.pixelX(0.01 * W)),
                          cmdExport->height());
    setzeTwips(cmdVonStatistikZuHauptmenü, m, 0.9 * W, 0.82 * H, KB, KH);
    setzeTwips(cmdClose, m, 0.9 * W, 0.9 * H, KB, KH);

    QList<QWidget*> flaechen = {lblÜberschrift, lblName,    lblZeitraum, frameAnzeigeoptionen,
                                frameUTest,     cmdDrucken, cmdExport,   cmdVonStatistikZuHauptmenü,
                                cmdClose};
    for (QCheckBox* box : schalterboxen_)
        flaechen << box;
    for (QWidget* w : flaechen)
        hintergrundSetzen(w, z.Hintergrundfarbe);
}

void frmStatistik::schalterGeklickt() {
    Optionen& o = d_.zustand->optionen;
    for (size_t i = 0; i < schalterboxen.size(); ++i)
        o.*(schalterboxen[i].feld) = schalterboxen_[i]->isChecked() ? 1 : 0;
    ListeAufbauen();
}

void frmStatistik::ListeAufbauen() {
    modell_->schalterSetzen(Anzeigeschalter::aus(d_.zustand->optionen));
}

void frmStatistik::drucken() {
    const ProgrammZustand& z = *d_.zustand;
    const std::optional<QString> pdfDatei = druckerkasten_.zielWaehlen(this);
    if (!pdfDatei)
        return;  // cancelled

    const Statistikliste liste(z.ergebnisse, z.personen.Personenkennung,
                               Anzeigeschalter::aus(z.optionen), Statistikliste::Form::Druck);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool gedruckt = d_.drucker->zeilenDrucken(
        druckzeilen(liste), schrift(QStringLiteral("Courier new"), 10), *pdfDatei);
    QApplication::restoreOverrideCursor();
    if (!gedruckt)
        druckerkasten_.nichtsGedruckt(*pdfDatei);
}

void frmStatistik::exportieren() {
    const ProgrammZustand& z = *d_.zustand;
    const QString ordner =
        d_.dateiauswahl->OrdnerAuswaehlen(exportOrdnerTitel(), dokumentenordner(), this);
    if (ordner.isEmpty())
        return;  // cancelled
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CsvExportErgebnis ergebnis =
        csvExportieren(z.ergebnisse, z.personen.Personenkennung, ordner);
    QApplication::restoreOverrideCursor();
    d_.meldungen->zeigen(ergebnis.meldung);
}

void frmStatistik::zurueck() {
    if (verlassen_)
        return;
    if (const Dateiergebnis e = d_.zustand->ablage->optionenSpeichern(*d_.zustand); !e)
        d_.meldungen->zeigen(speicherfehlerText(e));
    weiterZu(Ziel::Hauptmenue);
}

void frmStatistik::beenden() {
    if (verlassen_)
        return;
    weiterZu(Ziel::Abschied);
}

void frmStatistik::weiterZu(Ziel ziel) {
    if (d_.navigator->oeffnen(ziel)) {
        verlassen_ = true;
        schliessen();
    }
}
