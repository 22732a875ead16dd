#include "logik/training/LaufTreiber.h"

LaufTreiber::LaufTreiber(Lauf& lauf, Warten& warten, const Uhr& uhr, QObject* kontext)
    : lauf_(lauf), warten_(warten), uhr_(uhr), kontext_(kontext) {}

LaufTreiber::~LaufTreiber() {
    if (offen_ != keine)
        warten_.abbrechen(offen_);
}

void LaufTreiber::druck(double jetzt) {
    ausfuehren({Art::Druck, jetzt});
}

void LaufTreiber::starten(double jetzt) {
    ausfuehren({Art::Starten, jetzt});
}

void LaufTreiber::reizbeginn(double beginn) {
    ausfuehren({Art::Reizbeginn, beginn});
}

void LaufTreiber::abbruchknopfGedrueckt() {
    ausfuehren({Art::AbbruchknopfGedrueckt, 0});
}

void LaufTreiber::abbrechen() {
    ausfuehren({Art::Abbrechen, 0});
}

void LaufTreiber::ausfuehren(Auftrag a) {
    ausstehend_.push_back(a);
    if (imAufruf_)
        return;  // the call in progress hands it on when it is done
    imAufruf_ = true;
    while (!ausstehend_.empty()) {
        const Auftrag naechster = ausstehend_.front();
        ausstehend_.pop_front();
        anLaufGeben(naechster);
    }
    imAufruf_ = false;
    wartenNeuAufsetzen();
}

void LaufTreiber::anLaufGeben(const Auftrag& a) {
    switch (a.art) {
        case Art::Druck:
            lauf_.druck(a.jetzt);
            break;
        case Art::Starten:
            lauf_.starten(a.jetzt);
            break;
        case Art::Reizbeginn:
            lauf_.reizbeginnBestaetigen(a.jetzt);
            break;
        case Art::AbbruchknopfGedrueckt:
            lauf_.abbruchknopfGedrueckt();
            break;
        case Art::Abbrechen:
            lauf_.abbrechen();
            break;
        case Art::Frist:
            lauf_.tick(a.jetzt);
            break;
    }
}

void LaufTreiber::wartenNeuAufsetzen() {
    if (offen_ != keine) {
        warten_.abbrechen(offen_);
        offen_ = keine;
    }
    const double frist = lauf_.naechsteFrist();
    if (frist < 0)
        return;  // nothing to wait for: before the start, or the run is over
    const Warten::Art art = lauf_.blockierend() ? Warten::Art::Blockierend : Warten::Art::Pumpend;
    // The id is known only after bis() returns, so the callback looks it up through a shared
    // cell; a stale callback of a cancelled wait is recognised and ignored.
    auto kennung = std::make_shared<Warten::Kennung>(keine);
    offen_ = warten_.bis(frist, art, kontext_, [this, kennung] { fristErreicht(*kennung); });
    *kennung = offen_;
}

void LaufTreiber::fristErreicht(Warten::Kennung kennung) {
    if (kennung != offen_)
        return;
    offen_ = keine;  // this wait is over; nothing to cancel any more
    ausfuehren({Art::Frist, uhr_.Millisekunden()});
}
