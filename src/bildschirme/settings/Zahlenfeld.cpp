#include "bildschirme/settings/Zahlenfeld.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "logik/settings/Feldregeln.h"

Zahlenfeld::Zahlenfeld(QWidget* eltern) : QLineEdit(eltern) {
    // Every text that reaches the box through the user (typing, pasting, dropping) must be
    // digits only; [0-9] and not \d, which also takes digits of other scripts.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

void Zahlenfeld::keyPressEvent(QKeyEvent* ereignis) {
    if (!tastentextErlaubt(ereignis->text())) {
        ereignis->accept();  // dropped
        return;
    }
    QLineEdit::keyPressEvent(ereignis);
}

void Zahlenfeld::keyReleaseEvent(QKeyEvent* ereignis) {
    QLineEdit::keyReleaseEvent(ereignis);
    if (beimTasteLoslassen)
        beimTasteLoslassen();
}

void Zahlenfeld::focusInEvent(QFocusEvent* ereignis) {
    QLineEdit::focusInEvent(ereignis);
    selectAll();
    markierenNachKlick_ = ereignis->reason() == Qt::MouseFocusReason;
}

void Zahlenfeld::mouseReleaseEvent(QMouseEvent* ereignis) {
    QLineEdit::mouseReleaseEvent(ereignis);
    if (markierenNachKlick_ && !hasSelectedText())
        selectAll();
    markierenNachKlick_ = false;
}

void Zahlenfeld::focusOutEvent(QFocusEvent* ereignis) {
    QLineEdit::focusOutEvent(ereignis);
    markierenNachKlick_ = false;
    switch (ereignis->reason()) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            return;  // the window lost the focus, not this box
        default:
            if (beimVerlassen)
                beimVerlassen();
    }
}
