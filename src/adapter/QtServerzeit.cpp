#include "adapter/QtServerzeit.h"

#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Serverzeitrechnung.h"
#include "core/Uhr.h"

// After Qt: the X headers define names Qt uses.
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {
constexpr char markenName[] = "_GLITZERTUPFJAGEN_ZEITMARKE";

// The damage extension must be asked for its version before its first use on a connection.
bool schadenmeldungBereit(xcb_connection_t* verbindung, uint8_t& basis) {
    const xcb_query_extension_reply_t* erweiterung =
        xcb_get_extension_data(verbindung, &xcb_damage_id);
    if (!erweiterung || !erweiterung->present)
        return false;
    xcb_damage_query_version_reply_t* version = xcb_damage_query_version_reply(
        verbindung, xcb_damage_query_version(verbindung, 1, 1), nullptr);
    if (!version)
        return false;
    std::free(version);
    basis = erweiterung->first_event;
    return true;
}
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
    if (!schadenmeldungBereit(verbindung, schadenBasis_))
        return;
    verbindung_ = verbindung;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

QtServerzeit::~QtServerzeit() {
    if (!verbindung_)
        return;
    for (const Anfrage& a : offen_)
        schadenFreigeben(a.schaden);
    xcb_flush(static_cast<xcb_connection_t*>(verbindung_));
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

double QtServerzeit::eingabezeit(unsigned long zeitstempel, double behandelt) const {
    if (!verbindung_)
        return behandelt;
    return serverzeitAufUhr(static_cast<uint32_t>(zeitstempel), behandelt).value_or(behandelt);
}

void QtServerzeit::gezeichnetUm(QObject* objekt, QObject* kontext,
                                std::function<void(double)> antwort) {
    auto* fenster = qobject_cast<QWidget*>(objekt);
    if (!verbindung_ || !fenster)
        return;
    auto* verbindung = static_cast<xcb_connection_t*>(verbindung_);
    const auto id = static_cast<uint32_t>(fenster->window()->winId());
    const double pixel = fenster->devicePixelRatioF();
    const QRectF logisch(fenster->mapTo(fenster->window(), QPoint(0, 0)), fenster->size());
    const QRect flaeche(QPointF(logisch.topLeft() * pixel).toPoint(),
                        QSizeF(logisch.size() * pixel).toSize());

    const uint32_t schaden = xcb_generate_id(verbindung);
    xcb_damage_create(verbindung, schaden, id, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // Appending nothing changes nothing but still makes the server report the change. Qt's
    // windows listen to property changes. Neither request is sent on its own: they go out with
    // the drawing that follows; should nothing be drawn, they leave once the event loop runs.
    xcb_change_property(verbindung, XCB_PROP_MODE_APPEND, id, marke_, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [verbindung] { xcb_flush(verbindung); },
        Qt::QueuedConnection);
    offen_.push_back({schaden, flaeche, false, kontext, std::move(antwort)});
    ++anfragen_;
}

bool QtServerzeit::nativeEventFilter(const QByteArray& art, void* nachricht, qintptr*) {
    if (art != "xcb_generic_event_t" || offen_.empty())
        return false;
    const auto* ereignis = static_cast<const xcb_generic_event_t*>(nachricht);
    const uint8_t typ = ereignis->response_type & 0x7f;
    if (typ == XCB_PROPERTY_NOTIFY)
        return markeGesehen(reinterpret_cast<const xcb_property_notify_event_t*>(ereignis)->atom);
    if (typ == schadenBasis_ + XCB_DAMAGE_NOTIFY)
        return schadenGemeldet(ereignis);
    return false;
}

bool QtServerzeit::markeGesehen(uint32_t atom) {
    if (atom != marke_)
        return false;
    // Marks come in the order of the requests. A request whose mark came already and whose
    // drawing did not (nothing of the widget reached the screen) is over now: a later drawing
    // has begun.
    while (!offen_.empty() && offen_.front().markeGesehen) {
        schadenFreigeben(offen_.front().schaden);
        offen_.pop_front();
        ++ohneMeldung_;
    }
    if (!offen_.empty())
        offen_.front().markeGesehen = true;
    return true;
}

bool QtServerzeit::schadenGemeldet(const void* ereignis) {
    const auto* meldung = static_cast<const xcb_damage_notify_event_t*>(ereignis);
    const auto anfrage = std::find_if(offen_.begin(), offen_.end(), [meldung](const Anfrage& a) {
        return a.schaden == meldung->damage;
    });
    // Reports of objects already answered may still be on their way; none is Qt's.
    if (anfrage == offen_.end() || !anfrage->markeGesehen)
        return true;
    const QRect gemeldet(meldung->area.x, meldung->area.y, meldung->area.width,
                         meldung->area.height);
    if (!gemeldet.intersects(anfrage->flaeche))
        return true;
    Anfrage a = std::move(*anfrage);
    offen_.erase(anfrage);
    schadenFreigeben(a.schaden);
    const std::optional<double> zeit = serverzeitAufUhr(meldung->timestamp, uhr_.Millisekunden());
    if (zeit && a.kontext && a.antwort) {
        ++antworten_;
        a.antwort(*zeit);
    }
    return true;
}

void QtServerzeit::schadenFreigeben(uint32_t schaden) {
    auto* verbindung = static_cast<xcb_connection_t*>(verbindung_);
    // The server frees the object itself when the window goes; the error that destroying it
    // again brings is dropped instead of reaching Qt's error log.
    xcb_discard_reply(verbindung, xcb_damage_destroy_checked(verbindung, schaden).sequence);
}
