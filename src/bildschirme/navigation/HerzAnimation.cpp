/*
 * Runs a heart picture through a loop of rest and contraction on pumping waits, and stops it at
 * the first key or mouse press reaching the application. starten stores the resting rectangle in
 * twips, installs an application-wide event filter, shows the rest size and schedules the first
 * contraction. ruhen and zusammenziehen then schedule each other through Warten::bis, and each
 * callback checks schlaegt_ so that a wait firing after anhalten changes nothing. anhalten clears
 * the flag, removes the filter, hands the stored wait id to abbrechen and restores the resting
 * size.
 */
#include "bildschirme/navigation/HerzAnimation.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "core/Rundung.h"
#include "core/Uhr.h"
#include "werkzeug/Bildschirmwerkzeug.h"

namespace {

constexpr double ruhezeit = 900;
constexpr double schlagzeit = 300;
constexpr double schrumpfung = 0.84;
constexpr double versatz = 0.5 * 0.15;  // of the shrunken size, to the right and down

// Key and mouse button presses, the input that stops the heart. A shortcut's key press is
// announced as ShortcutOverride and may never arrive as KeyPress.
bool istDruck(const QEvent* e) {
    switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
    }
}

}  // namespace

HerzAnimation::HerzAnimation(QWidget* herz, Dienste& d, QObject* kontext)
    : QObject(kontext), herz_(herz), d_(d), kontext_(kontext) {}

HerzAnimation::~HerzAnimation() {
    // Removing a filter that was never installed, or was already removed by anhalten, is ignored
    // by Qt.
    qApp->removeEventFilter(this);
}

void HerzAnimation::starten(double links, double oben, double breite, double hoehe) {
    links_ = links;
    oben_ = oben;
    breite_ = breite;
    hoehe_ = hoehe;
    schlaegt_ = true;
    // Filtering on qApp sees events for every object in the program, not only the heart.
    qApp->installEventFilter(this);
    ruhelageZeigen();
    ruhen();
}

void HerzAnimation::anhalten() {
    // Makes repeated calls harmless: the second press or the screen's own stop does nothing more.
    if (!schlaegt_)
        return;
    schlaegt_ = false;
    qApp->removeEventFilter(this);
    d_.warten->abbrechen(wartet_);
    ruhelageZeigen();
}

bool HerzAnimation::eventFilter(QObject*, QEvent* ereignis) {
    if (schlaegt_ && istDruck(ereignis))
        anhalten();
    return false;  // the input itself goes on to where it was meant
}

void HerzAnimation::ruhen() {
    const double t0 = rundenGerade(d_.uhr->Millisekunden());
    wartet_ = d_.warten->bis(t0 + ruhezeit, Warten::Art::Pumpend, kontext_, [this] {
        if (schlaegt_)
            zusammenziehen();
    });
}

void HerzAnimation::zusammenziehen() {
    const double breite = breite_ * schrumpfung;
    // Height copies the width, so the shrunken heart is square even when the resting height
    // differs.
    const double hoehe = breite;
    // With a 720 twip rest size the heart shrinks to 604.8 and moves 45.36 right and down.
    setzeTwips(herz_, *d_.bildschirm, links_ + breite * versatz, oben_ + hoehe * versatz, breite,
               hoehe);
    herz_->repaint();
    const double t1 = rundenGerade(d_.uhr->Millisekunden());
    wartet_ = d_.warten->bis(t1 + schlagzeit, Warten::Art::Pumpend, kontext_, [this] {
        if (!schlaegt_)
            return;
        ruhelageZeigen();
        ruhen();
    });
}

void HerzAnimation::ruhelageZeigen() {
    setzeTwips(herz_, *d_.bildschirm, links_, oben_, breite_, hoehe_);
    herz_->repaint();
}
