#include "bildschirme/statistics/UTestRahmen.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <algorithm>

#include "dienste/Dienste.h"
#include "werkzeug/Bildschirmwerkzeug.h"

UTestRahmen::UTestRahmen(const Ergebnisse& e, Meldungen& meldungen, QWidget* eltern)
    : QGroupBox(QStringLiteral("Mann-Whitney-U-Test"), eltern), e_(e), meldungen_(meldungen) {
    setObjectName(QStringLiteral("frameUTest"));
    lblMessungenAuswählen = neueBeschriftung(
        this, "lblMessungenAuswählen", QStringLiteral("Vergleich zwischen\n  Messungen (Nr):"));
    cboDatensatz1 = auswahlbox("cboDatensatz1");
    cboDatensatz2 = auswahlbox("cboDatensatz2");
    lblMessungenAuswählen->setBuddy(cboDatensatz1);
    // The first box is named by the label beside it.
    zugaenglichBenennen(cboDatensatz1, QStringLiteral("Erste Messung (Nr)"));
    zugaenglichBenennen(cboDatensatz2, QStringLiteral("Zweite Messung (Nr)"));
    lblStichprobenumfänge =
        neueBeschriftung(this, "lblStichprobenumfänge", QStringLiteral("Stichprobenumfänge:"));
    lblN1 = neueBeschriftung(this, "lblN1", QStringLiteral("N1 = "));
    lblN2 = neueBeschriftung(this, "lblN2", QStringLiteral("N2 = "));
    lblRangsummen = neueBeschriftung(this, "lblRangsummen", QStringLiteral("Rangsummen:"));
    lblT1 = neueBeschriftung(this, "lblT1", QStringLiteral("T1 = "));
    lblT2 = neueBeschriftung(this, "lblT2", QStringLiteral("T2 = "));
    lblUStatistik = neueBeschriftung(this, "lblUStatistik", QStringLiteral("U-Statistik:"));
    lblU = neueBeschriftung(this, "lblU", QString());
    lblZ = neueBeschriftung(this, "lblZ", QStringLiteral("z-Wert: _"));
    lblZWert = neueBeschriftung(this, "lblZWert", QString());
    lblErgebnis = neueBeschriftung(
        this, "lblErgebnis", QStringLiteral("Beurteilung: (5%-Irrtumsniveau, zweiseitigeTestung)"));
    lblErgebnis->setWordWrap(true);
    lblErgebnis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInterpretationsergebnis = neueBeschriftung(this, "lblInterpretationsergebnis", QString());
    lblInterpretationsergebnis->setWordWrap(true);
    lblInterpretationsergebnis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QComboBox* UTestRahmen::auswahlbox(const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromUtf8(name));
    box->setEditable(true);
    // The list holds the run numbers; typing chooses a number and never adds one, and no
    // completion may turn a typed 1 into 12.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    // Keys are filtered below; this also keeps pasted letters out.
    box->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    // The box has the focus and hands keys to its text field itself: its own events are the
    // ones to watch.
    box->installEventFilter(this);
    // On losing the focus the box would pick the entry equal to its text as if the user had
    // chosen it and so compute the test; only typing and choosing from the list compute it.
    QObject::disconnect(box->lineEdit(), &QLineEdit::editingFinished, box, nullptr);
    connect(box, &QComboBox::activated, this, [this] { UTestRechnen(); });
    // Text that came in without a key (pasted through the context menu, dropped, the middle
    // mouse button) is checked as if it had been typed: the range rule holds however the text
    // got in.
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box](const QString& text) {
        if (tasteUnten_ != box)
            folgeAusfuehren(box, nachTastendruck(text, e_.AnzahlMessungen));
    });
    return box;
}

void UTestRahmen::anordnen(const Bildschirmmass& m, double W2, double H2, double boxBreite) {
    const double links = 0.1 * W2;
    const double spalte1 = 0.5 * W2;
    const double spalte2 = 0.75 * W2;
    const auto zeile = [&](int achtel) { return achtel * H2 / 8; };

    for (QComboBox* box : {cboDatensatz1, cboDatensatz2})
        box->resize(m.pixelX(boxBreite), box->sizeHint().height());
    verschiebeTwips(cboDatensatz1, m, spalte1, zeile(1));
    verschiebeTwips(cboDatensatz2, m, spalte2, zeile(1));
    for (QLabel* l : {lblMessungenAuswählen, lblStichprobenumfänge, lblN1, lblN2, lblRangsummen,
                      lblT1, lblT2, lblUStatistik, lblU, lblZ, lblZWert})
        l->adjustSize();
    verschiebeTwips(lblMessungenAuswählen, m, links, zeile(1));
    // Its two lines end above the next row, on a small screen too.
    const int naechsteZeile = m.pixelY(zeile(2));
    if (lblMessungenAuswählen->geometry().bottom() >= naechsteZeile)
        lblMessungenAuswählen->move(lblMessungenAuswählen->x(),
                                    naechsteZeile - lblMessungenAuswählen->height());
    verschiebeTwips(lblStichprobenumfänge, m, links, zeile(2));
    verschiebeTwips(lblN1, m, spalte1, zeile(2));
    verschiebeTwips(lblN2, m, spalte2, zeile(2));
    verschiebeTwips(lblRangsummen, m, links, zeile(3));
    verschiebeTwips(lblT1, m, spalte1, zeile(3));
    verschiebeTwips(lblT2, m, spalte2, zeile(3));
    verschiebeTwips(lblUStatistik, m, links, zeile(4));
    verschiebeTwips(lblU, m, spalte1, zeile(4));
    verschiebeTwips(lblZ, m, links, zeile(5));
    verschiebeTwips(lblZWert, m, spalte1, zeile(5));
    setzeTwips(lblErgebnis, m, links, zeile(6), 0.35 * W2, 0.24 * H2);
    setzeTwips(lblInterpretationsergebnis, m, spalte1, zeile(6), 0.49 * W2, 0.24 * H2);

    // A value keeps the width of two blanks clear of the next column and of the frame's edge.
    const int abstand = 2 * fontMetrics().horizontalAdvance(u' ');
    const int rechterRand = contentsRect().right();
    spalte1Breite_ = m.pixelX(spalte2) - m.pixelX(spalte1) - abstand;
    spalte2Breite_ = rechterRand - m.pixelX(spalte2) - abstand;
    bisRandBreite_ = rechterRand - m.pixelX(spalte1) - abstand;
    zeilenHoehe_ = m.pixelY(zeile(3)) - m.pixelY(zeile(2));
}

void UTestRahmen::wertEinpassen(QLabel* l, const QString& text, int breitePx) const {
    // Whole on one line where it fits; else broken after its "=" ("T1 =", "992158,5"); where
    // even that is too wide or too tall for its row, in a smaller font.
    l->setFont(font());
    l->setText(text);
    l->adjustSize();
    if (breitePx <= 0 || l->width() <= breitePx)
        return;  // fits, or the frame is not laid out yet
    QString gebrochen = text;
    gebrochen.replace(QStringLiteral(" = "), QStringLiteral(" =\n"));
    QFont f = font();
    for (;;) {
        l->setFont(f);
        l->setText(gebrochen);
        l->adjustSize();
        if ((l->width() <= breitePx && l->height() <= zeilenHoehe_) || f.pointSizeF() <= 6)
            return;
        f.setPointSizeF(std::max(6.0, f.pointSizeF() - 0.5));
    }
}

void UTestRahmen::vorbereiten() {
    const Anfangsauswahl a = anfangsauswahl(e_.AnzahlMessungen);
    for (QComboBox* box : {cboDatensatz1, cboDatensatz2}) {
        box->clear();
        for (int k = 1; k <= e_.AnzahlMessungen; ++k)
            box->addItem(QString::number(k));
    }
    cboDatensatz1->setEditText(QString::number(a.messung1));
    cboDatensatz2->setEditText(QString::number(a.messung2));
    UTestRechnen();
}

void UTestRahmen::UTestRechnen() {
    const auto nummer = [](const QComboBox* box) {
        const int64_t wert = auswahlwert(box->currentText());
        return wert > Ergebnisse::Kapazitaet ? 0 : static_cast<int>(wert);
    };
    ergebnis_ = ::UTestRechnen(e_, nummer(cboDatensatz1), nummer(cboDatensatz2));
    const UTestErgebnis& r = ergebnis_;
    // With a thousand values against a thousand the rank sums have nine characters: each value
    // must still end before the next column and inside the frame.
    const struct {
        QLabel* label;
        QString text;
        int breite;
    } werte[] = {
        {lblN1, r.lblN1, spalte1Breite_}, {lblN2, r.lblN2, spalte2Breite_},
        {lblT1, r.lblT1, spalte1Breite_}, {lblT2, r.lblT2, spalte2Breite_},
        {lblU, r.lblU, bisRandBreite_},
    };
    for (const auto& w : werte)
        wertEinpassen(w.label, w.text, w.breite);
    for (QLabel* l : {lblZ, lblZWert}) {
        l->setText(l == lblZ ? r.lblZ : r.lblZWert);
        l->adjustSize();
    }
    lblInterpretationsergebnis->setText(zeilenumbrueche(r.lblInterpretationsergebnis));
}

void UTestRahmen::folgeAusfuehren(QComboBox* box, const Auswahlfolge& folge) {
    if (!folge.meldung.isEmpty()) {
        meldet_ = true;
        meldungen_.zeigen(folge.meldung);
        meldet_ = false;
    }
    if (folge.textErsetzen)
        box->setEditText(folge.neuerText);
    if (folge.fokusZurueck) {
        // Once the focus change under way is complete; taking the focus back in the middle of
        // it would leave the other control believing it has the focus.
        QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
    }
    if (folge.rechnen)
        UTestRechnen();
}

bool UTestRahmen::eventFilter(QObject* ziel, QEvent* ereignis) {
    auto* box = qobject_cast<QComboBox*>(ziel);
    if (!box || (box != cboDatensatz1 && box != cboDatensatz2))
        return QGroupBox::eventFilter(ziel, ereignis);
    const int anzahl = e_.AnzahlMessungen;
    switch (ereignis->type()) {
        case QEvent::KeyPress: {
            // Of the typed characters only digits reach the box. Keys that type nothing
            // (Backspace, Delete, arrows, Tab, Enter) and shortcuts with Ctrl or Alt keep their
            // usual effect, so the screen can still be used with the keyboard alone.
            const auto* taste = static_cast<QKeyEvent*>(ereignis);
            const QString text = taste->text();
            const bool kuerzel =
                taste->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if (!kuerzel && !text.isEmpty() && text.front().isPrint() &&
                !auswahlzeichenErlaubt(text.front()))
                return true;
            tasteUnten_ = box;
            break;
        }
        case QEvent::KeyRelease:
            if (!static_cast<QKeyEvent*>(ereignis)->isAutoRepeat()) {
                tasteUnten_ = nullptr;
                folgeAusfuehren(box, nachTastendruck(box->currentText(), anzahl));
            }
            break;
        case QEvent::FocusOut: {
            // A key that went down here comes up in another control (Tab).
            if (tasteUnten_ == box)
                tasteUnten_ = nullptr;
            // Opening the drop-down list, a message box or another window is no leaving.
            const Qt::FocusReason grund = static_cast<QFocusEvent*>(ereignis)->reason();
            if (!meldet_ && grund != Qt::PopupFocusReason && grund != Qt::ActiveWindowFocusReason)
                folgeAusfuehren(box, nachFokusverlust(box->currentText(), anzahl));
            break;
        }
        default:
            break;
    }
    return QGroupBox::eventFilter(ziel, ereignis);
}
