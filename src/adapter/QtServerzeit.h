#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QRect>
#include <deque>

#include "dienste/Dienste.h"

class Uhr;

// The X server's time on the program's clock (xcb platform). Input events carry the server's
// stamp already. A drawing is timed by the server itself: right before it, a damage report is
// asked for on the window and an empty change of one of its properties is queued as a mark. The
// server handles the requests in order and stamps its damage report with the moment it drew, so
// the first report over the widget after the mark's change event is the picture's moment; it
// does not depend on when the program reads it. On any other platform (or an X server on
// another clock) nothing is mapped: input is timed when handled and drawings are never answered.
class QtServerzeit : public Serverzeit, public QAbstractNativeEventFilter {
public:
    explicit QtServerzeit(const Uhr& uhr);
    ~QtServerzeit() override;
    QtServerzeit(const QtServerzeit&) = delete;
    QtServerzeit& operator=(const QtServerzeit&) = delete;

    double eingabezeit(unsigned long zeitstempel, double behandelt) const override;
    void gezeichnetUm(QObject* fenster, QObject* kontext,
                      std::function<void(double)> antwort) override;

    bool nativeEventFilter(const QByteArray& art, void* nachricht, qintptr* ergebnis) override;

    // Drawings asked for, those the server's report answered, and those given up because a later
    // drawing began before any report came (the benchmarks count them).
    int anfragen() const { return anfragen_; }
    int antworten() const { return antworten_; }
    int ohneMeldung() const { return ohneMeldung_; }

private:
    struct Anfrage {
        uint32_t schaden;  // the damage report object, one per request
        QRect flaeche;     // the widget in window pixels
        bool markeGesehen = false;
        QPointer<QObject> kontext;
        std::function<void(double)> antwort;
    };
    bool markeGesehen(uint32_t atom);
    bool schadenGemeldet(const void* ereignis);
    void schadenFreigeben(uint32_t schaden);

    const Uhr& uhr_;
    void* verbindung_ = nullptr;  // xcb_connection_t, kept out of this header
    uint32_t marke_ = 0;          // the property's atom
    uint8_t schadenBasis_ = 0;    // first event number of the damage extension
    std::deque<Anfrage> offen_;
    int anfragen_ = 0;
    int antworten_ = 0;
    int ohneMeldung_ = 0;
};
