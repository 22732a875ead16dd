#include "werkzeug/Fensterfokus.h"

#include <QtGui/qguiapplication_platform.h>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace {

xcb_atom_t atomHolen(xcb_connection_t* verbindung, const char* name) {
    const xcb_intern_atom_cookie_t anfrage =
        xcb_intern_atom(verbindung, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(verbindung, anfrage, nullptr);
    if (!antwort)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = antwort->atom;
    std::free(antwort);
    return atom;
}

bool zustandEnthaelt(xcb_connection_t* verbindung, xcb_window_t id, xcb_atom_t zustand,
                     xcb_atom_t gesucht) {
    xcb_get_property_reply_t* antwort = xcb_get_property_reply(
        verbindung, xcb_get_property(verbindung, 0, id, zustand, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (!antwort)
        return false;
    bool gefunden = false;
    if (antwort->format == 32 && antwort->type == XCB_ATOM_ATOM) {
        const auto* atome = static_cast<const xcb_atom_t*>(xcb_get_property_value(antwort));
        const int anzahl = xcb_get_property_value_length(antwort) / 4;
        for (int i = 0; i < anzahl && !gefunden; ++i)
            gefunden = atome[i] == gesucht;
    }
    std::free(antwort);
    return gefunden;
}

bool istDialog(const QObject* objekt) {
    const auto* w = qobject_cast<const QWidget*>(objekt);
    return w && w->isWindow() && w->windowType() == Qt::Dialog;
}

// Watches the dialogs of the whole program.
class Dialogfokus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Show && istDialog(objekt)) {
            fensterAktivieren(static_cast<QWidget*>(objekt));
        } else if (ereignis->type() == QEvent::Hide && istDialog(objekt)) {
            auto* dialog = static_cast<QWidget*>(objekt);
            QPointer<QWidget> darunter =
                dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
            // After the dialog's own event loop has ended: a dialog still open below it (one
            // box over another) gets the keyboard first, else the window it belongs to.
            QMetaObject::invokeMethod(
                this,
                [darunter] {
                    QWidget* ziel = QApplication::activeModalWidget();
                    if (!ziel)
                        ziel = darunter.data();
                    if (ziel && ziel->isVisible())
                        fensterAktivieren(ziel);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

void fensterAktivieren(QWidget* fenster) {
    // On X the activation waits for the window to be mapped; without a window manager it sets the
    // X input focus, with one it asks the window manager.
    fenster->raise();
    fenster->activateWindow();
}

void dialogfokusEinrichten() {
    static QPointer<Dialogfokus> filter;
    if (filter || !qApp)
        return;
    filter = new Dialogfokus(qApp);
    qApp->installEventFilter(filter);
}

void ausDerTaskleiste(QWidget* fenster) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* verbindung = x11->connection();
    const auto id = static_cast<xcb_window_t>(fenster->winId());
    const xcb_atom_t zustand = atomHolen(verbindung, "_NET_WM_STATE");
    const xcb_atom_t ueberspringen = atomHolen(verbindung, "_NET_WM_STATE_SKIP_TASKBAR");
    if (zustand == XCB_ATOM_NONE || ueberspringen == XCB_ATOM_NONE)
        return;
    // Before mapping the window sets its own state (afterwards it belongs to the window manager);
    // Qt adds its own states (full screen) to it when it shows the window.
    if (!fenster->isVisible() && !zustandEnthaelt(verbindung, id, zustand, ueberspringen))
        xcb_change_property(verbindung, XCB_PROP_MODE_APPEND, id, zustand, XCB_ATOM_ATOM, 32, 1,
                            &ueberspringen);
    xcb_flush(verbindung);
}
