#include "bildschirme/navigation/Knopfereignisse.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {

// Tab moves the focus; modifier keys alone belong to shortcuts. Neither is a press of the button.
bool zaehltAlsTaste(const QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case 0:
            return false;
        default:
            return true;
    }
}

}  // namespace

Knopfereignisse::Knopfereignisse(QAbstractButton* knopf, Reaktionen reaktionen)
    : QObject(knopf), knopf_(knopf), reaktionen_(std::move(reaktionen)) {
    knopf_->installEventFilter(this);
}

bool Knopfereignisse::eventFilter(QObject* ziel, QEvent* ereignis) {
    if (ziel != knopf_)
        return false;
    switch (ereignis->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            return maus(ereignis);
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return taste(ereignis);
        default:
            return false;
    }
}

bool Knopfereignisse::maus(QEvent* ereignis) {
    if (ereignis->type() == QEvent::MouseButtonRelease) {
        knopf_->setDown(false);
        if (reaktionen_.mausHoch)
            reaktionen_.mausHoch();
    } else {
        knopf_->setDown(true);
        if (reaktionen_.mausRunter)
            reaktionen_.mausRunter();
    }
    return true;
}

bool Knopfereignisse::taste(QEvent* ereignis) {
    if (!reaktionen_.tasteRunter && !reaktionen_.tasteHoch)
        return false;
    auto* e = static_cast<QKeyEvent*>(ereignis);
    if (!zaehltAlsTaste(e))
        return false;
    if (e->isAutoRepeat())
        return true;  // holding a key down is one press
    if (ereignis->type() == QEvent::KeyPress) {
        gedrueckteTaste_ = e->key();
        if (reaktionen_.tasteRunter)
            reaktionen_.tasteRunter();
    } else if (e->key() == gedrueckteTaste_) {
        // Only a key that also went down here: a key pressed elsewhere, e.g. the one that
        // moved the focus onto the button, does not run the action when released.
        gedrueckteTaste_ = 0;
        if (reaktionen_.tasteHoch)
            reaktionen_.tasteHoch();
    }
    return true;
}
