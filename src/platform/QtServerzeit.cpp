#include "platform/QtServerzeit.h"

#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>

#include "core/Uhr.h"
#include "platform/Serverzeitrechnung.h"

// After Qt: the X headers define names Qt uses.
#include <xcb/xcb.h>

namespace {
constexpr char markenName[] = "_GLITZERTUPFJAGEN_ZEITMARKE";
}  // namespace

QtServerzeit::QtServerzeit(const Uhr& uhr) : uhr_(uhr) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    auto* verbindung = x11->connection();
    const xcb_intern_atom_cookie_t anfrage =
        xcb_intern_atom(verbindung, 0, sizeof(markenName) - 1, markenName);
    xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(verbindung, anfrage, nullptr);
    if (!antwort)
        return;
    marke_ = antwort->atom;
    std::free(antwort);
    verbindung_ = verbindung;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

QtServerzeit::~QtServerzeit() {
    if (verbindung_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

double QtServerzeit::eingabezeit(unsigned long zeitstempel, double behandelt) const {
    if (!verbindung_)
        return behandelt;
    return serverzeitAufUhr(static_cast<uint32_t>(zeitstempel), behandelt).value_or(behandelt);
}

void QtServerzeit::gezeichnetUm(QWidget* fenster, QObject* kontext,
                                std::function<void(double)> antwort) {
    if (!verbindung_ || !fenster)
        return;
    auto* verbindung = static_cast<xcb_connection_t*>(verbindung_);
    const auto id = static_cast<uint32_t>(fenster->window()->winId());
    // Appending nothing changes nothing but still makes the server report the change, with
    // its time. Qt's windows listen to property changes. Not sent on its own: it goes out with
    // the drawing that follows; should nothing be drawn, it leaves once the event loop runs.
    xcb_change_property(verbindung, XCB_PROP_MODE_APPEND, id, marke_, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [verbindung] { xcb_flush(verbindung); },
        Qt::QueuedConnection);
    offen_.push_back({id, kontext, std::move(antwort)});
}

bool QtServerzeit::nativeEventFilter(const QByteArray& art, void* nachricht, qintptr*) {
    if (art != "xcb_generic_event_t" || offen_.empty())
        return false;
    const auto* ereignis = static_cast<const xcb_generic_event_t*>(nachricht);
    if ((ereignis->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* aenderung = reinterpret_cast<const xcb_property_notify_event_t*>(ereignis);
    if (aenderung->atom != marke_)
        return false;
    // Answers come in the order of the requests.
    Anfrage a = std::move(offen_.front());
    offen_.pop_front();
    const std::optional<double> zeit = serverzeitAufUhr(aenderung->time, uhr_.Millisekunden());
    if (zeit && a.kontext && a.antwort)
        a.antwort(*zeit);
    return true;
}
