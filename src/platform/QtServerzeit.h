#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <deque>

#include "platform/Dienste.h"

class Uhr;

// The X server's time on the program's clock (xcb platform). Input events carry the server's
// stamp already. For a drawing, an empty change of a property of the window is queued right
// before it and leaves with it: the server handles the two requests in order and back to back,
// and the property's change event carries the server time at which it handled the first, so at
// the drawing and never after it. That stamp does not depend on when the program reads it. On any
// other platform (or an X server on another clock) nothing is mapped: input is timed when handled
// and drawings are never answered.
class QtServerzeit : public Serverzeit, public QAbstractNativeEventFilter {
public:
    explicit QtServerzeit(const Uhr& uhr);
    ~QtServerzeit() override;
    QtServerzeit(const QtServerzeit&) = delete;
    QtServerzeit& operator=(const QtServerzeit&) = delete;

    double eingabezeit(unsigned long zeitstempel, double behandelt) const override;
    void gezeichnetUm(QWidget* fenster, QObject* kontext,
                      std::function<void(double)> antwort) override;

    bool nativeEventFilter(const QByteArray& art, void* nachricht, qintptr* ergebnis) override;

private:
    struct Anfrage {
        uint32_t fenster;
        QPointer<QObject> kontext;
        std::function<void(double)> antwort;
    };

    const Uhr& uhr_;
    void* verbindung_ = nullptr;  // xcb_connection_t, kept out of this header
    uint32_t marke_ = 0;          // the property's atom
    std::deque<Anfrage> offen_;
};
