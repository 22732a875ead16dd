#include "adapter/EreignisWarten.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <cmath>

namespace {
// How long before a deadline the precise timer should wake us: 2 ms plus the kernel's slack of
// about 0.1 % on long sleeps.
double vorlauf(double rest) {
    return 2.0 + rest / 500.0;
}
}  // namespace

bool istEingabe(const QEvent* e) {
    switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

EreignisWarten::EreignisWarten(const Uhr& uhr) : uhr_(uhr) {
    wecker_.setSingleShot(true);
    wecker_.setTimerType(Qt::PreciseTimer);
    connect(&wecker_, &QTimer::timeout, this, [this] { aufwachen(); });
}

EreignisWarten::~EreignisWarten() {
    if (sperreAktiv_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

Warten::Kennung EreignisWarten::bis(double frist, Art art, QObject* kontext,
                                    std::function<void()> danach) {
    const Kennung k = ++letzteKennung_;
    offen_[k] = Eintrag{frist, art, kontext, kontext != nullptr, std::move(danach)};
    sperreAnpassen();
    planen();
    return k;
}

void EreignisWarten::abbrechen(Kennung kennung) {
    offen_.erase(kennung);
    sperreAnpassen();
    planen();
}

void EreignisWarten::aufraeumen() {
    for (auto it = offen_.begin(); it != offen_.end();) {
        if (it->second.mitKontext && it->second.kontext.isNull())
            it = offen_.erase(it);
        else
            ++it;
    }
}

std::map<Warten::Kennung, EreignisWarten::Eintrag>::iterator EreignisWarten::fruehester() {
    return std::min_element(offen_.begin(), offen_.end(), [](const auto& a, const auto& b) {
        return a.second.frist < b.second.frist;
    });
}

void EreignisWarten::planen() {
    if (imSpin_)
        return;  // the spin looks at the pending waits on every pass
    aufraeumen();
    if (offen_.empty()) {
        wecker_.stop();
        return;
    }
    const double rest = fruehester()->second.frist - uhr_.Millisekunden();
    const double schlaf = rest - vorlauf(std::max(rest, 0.0));
    wecker_.start(schlaf > 1.0 ? static_cast<int>(std::floor(schlaf)) : 0);
}

void EreignisWarten::aufwachen() {
    if (imSpin_)
        return;
    aufraeumen();
    if (offen_.empty())
        return;
    // Woken too early (timer slack on a long sleep): sleep again for the rest.
    const double rest = fruehester()->second.frist - uhr_.Millisekunden();
    if (rest > vorlauf(rest) + 1.0) {
        planen();
        return;
    }
    imSpin_ = true;
    while (true) {
        aufraeumen();
        if (offen_.empty())
            break;
        auto it = fruehester();
        const double jetzt = uhr_.Millisekunden();
        if (jetzt >= it->second.frist) {
            std::function<void()> danach = std::move(it->second.danach);
            offen_.erase(it);
            sperreAnpassen();
            danach();
            continue;  // the callback may have added an earlier wait
        }
        // Only the last stretch is spun; a wait added meanwhile that lies further ahead goes
        // back to sleeping in the event loop.
        if (it->second.frist - jetzt > vorlauf(it->second.frist - jetzt) + 1.0)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    imSpin_ = false;
    planen();
}

void EreignisWarten::sperreAnpassen() {
    const bool blockiert = std::any_of(offen_.begin(), offen_.end(), [](const auto& e) {
        return e.second.art == Art::Blockierend &&
               (!e.second.mitKontext || !e.second.kontext.isNull());
    });
    if (blockiert == sperreAktiv_ || !QCoreApplication::instance())
        return;
    if (blockiert)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
    sperreAktiv_ = blockiert;
}

bool EreignisWarten::eventFilter(QObject* ziel, QEvent* ereignis) {
    // Mouse movements too: the chart over the farewell screen would follow them with its
    // read-out.
    if (sperreAktiv_ && (istEingabe(ereignis) || ereignis->type() == QEvent::MouseMove)) {
        sperreAnpassen();  // a blocking wait whose screen is gone blocks nothing
        if (!sperreAktiv_)
            return QObject::eventFilter(ziel, ereignis);
        ereignis->accept();
        return true;  // input during a blocking wait is dropped
    }
    return QObject::eventFilter(ziel, ereignis);
}
