#include "logik/training/Lauf.h"

#include <QTime>
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Dateinamen.h"
#include "core/Rundung.h"
#include "logik/training/LaufTexte.h"
#include "logik/training/SollzeitAnpassen.h"

namespace {
constexpr double Abschlusswartezeit = 1600;
constexpr double Warnungsdauer = 4000;
constexpr double ApplausZusatzpause = 4000;  // longer pause after a complete row
}  // namespace

Lauf::Lauf(ProgrammZustand& zustand, LaufAnzeige& anzeige, const Uhr& uhr,
           std::function<double()> zufall)
    : z_(zustand), anzeige_(anzeige), uhr_(uhr), zufall_(std::move(zufall)) {
    z_.lauf.GeschaffteZeilen = 0;
    z_.lauf.AnzahlGueltig = 0;
    z_.lauf.AnzahlFehlerrueckmeldungen = 0;
    z_.MausGesperrt = 0;
}

// ---- Inputs -------------------------------------------------------------------------------

void Lauf::druck(double zeit) {
    if (zustand_ == Zustand::Bereit) {
        // The run's own timeline starts when the press is handled.
        laufStarten(std::max(zeit, uhr_.Millisekunden()));
        return;
    }
    if (!laeuftUndPumpt())
        return;
    if (Reizbeginn_ > 0 && zeit < Reizbeginn_) {
        // Made before the current picture appeared: it belongs to the stimulus before, if this
        // page had one, as a press during that stimulus' pause.
        if (vorherigerReizbeginn_ <= 0)
            return;
        std::swap(Reizbeginn_, vorherigerReizbeginn_);
        std::swap(Tastendruecke_, vorherigeTastendruecke_);
        const int zelle = z_.lauf.AktuelleZelle;
        z_.lauf.AktuelleZelle = alsInt16(vorherigeZelle_);
        reaktionVerarbeiten(std::max(zeit, Reizbeginn_));
        z_.lauf.AktuelleZelle = alsInt16(zelle);
        std::swap(Reizbeginn_, vorherigerReizbeginn_);
        std::swap(Tastendruecke_, vorherigeTastendruecke_);
        return;
    }
    reaktionVerarbeiten(zeit);
}

void Lauf::reizbeginnBestaetigen(double beginn) {
    // Only for the stimulus on show, before anything was timed from it. A moment before the
    // program asked for the drawing is not this picture's; the server's stamp, cut to whole
    // milliseconds of a clock that may lag by up to one, may lie up to 2 ms before the moment it
    // stands for. Any moment after the request is, however far from the clock reading after
    // drawing: on a busy computer the program may be held up 100 ms and more between drawing and
    // that reading, and the display server may draw the picture as late, and the patient can only
    // react once it is there.
    constexpr double stempelFrueher = 3;
    if (zustand_ != Zustand::Darbietung || Tastendruecke_ > 0 || Reizbeginn_ <= 0 ||
        beginn < ReizGefragt_ - stempelFrueher)
        return;
    // The server's stamp is the moment it drew the picture. The clock reading after drawing is
    // late when the program was held up, and early when the server was: it drew only later.
    Reizbeginn_ = beginn;
}

void Lauf::starten(double jetzt) {
    if (zustand_ == Zustand::Bereit)
        laufStarten(jetzt);
}

void Lauf::abbruchknopfGedrueckt() {
    if (laeuftUndPumpt())
        z_.MausGesperrt = 1;
}

void Lauf::abbrechen() {
    // The end wait discards all input, and after the end nothing happens any more.
    if (zustand_ == Zustand::Abschluss || zustand_ == Zustand::Beendet)
        return;
    z_.MausGesperrt = 1;
    z_.lauf.LaufBeendet = 1;
    if (warnungAktiv())
        warnungBeenden();
    zustand_ = Zustand::Beendet;
    anzeige_.laufAbgebrochen(z_.lauf.AnzahlGueltig > 2);
}

void Lauf::tick(double jetzt) {
    if (zustand_ == Zustand::Bereit || zustand_ == Zustand::Beendet)
        return;
    if (warnungAktiv()) {
        // The run stands still while the warning is shown; deadlines that passed meanwhile
        // fire right after it.
        if (jetzt < warnungBis_)
            return;
        warnungBeenden();
    }
    while (jetzt >= naechsteFrist()) {
        if (zustand_ == Zustand::Abschluss) {
            zustand_ = Zustand::Beendet;
            anzeige_.laufFertig();
            return;
        }
        fristErreicht(jetzt);
    }
}

double Lauf::naechsteFrist() const {
    switch (zustand_) {
        case Zustand::Bereit:
        case Zustand::Beendet:
            return -1;
        case Zustand::Darbietung:
            // Read afresh: a reaction may have moved the target time of this presentation.
            if (warnungAktiv())
                return warnungBis_;
            return Reizbeginn_ + z_.lauf.AktuelleSollzeit;
        default:
            if (warnungAktiv())
                return warnungBis_;
            return frist_;
    }
}

bool Lauf::mausGesperrt() const {
    return z_.MausGesperrt != 0;
}

// ---- Helpers ------------------------------------------------------------------------------

int Lauf::zellenProSeite() const {
    const Optionen& o = z_.optionen;
    if (o.AnzahlX < 1 || o.AnzahlY < 1)
        return 0;
    return o.AnzahlX * o.AnzahlY;
}

bool Lauf::laeuftUndPumpt() const {
    switch (zustand_) {
        case Zustand::Seitenpause:
        case Zustand::Vorlauf:
        case Zustand::Darbietung:
        case Zustand::Pause:
        case Zustand::Zeilenpause:
            return true;
        default:
            return false;
    }
}

bool Lauf::zeileKomplett() const {
    return z_.optionen.AnzahlX > 0 && ZeilenTreffer_ == z_.optionen.AnzahlX;
}

float Lauf::zufallsPause() {
    const Optionen& o = z_.optionen;
    const float u = static_cast<float>(zufall_());
    const float pause = (o.PauseMax - o.PauseMin) * u + o.PauseMin;
    // Damaged settings must not stop the run forever.
    return std::isfinite(pause) ? pause : 0.0f;
}

// ---- The states of the run ----------------------------------------------------------------

void Lauf::laufStarten(double jetzt) {
    anzeige_.laufBeginnt();
    z_.lauf.AnzahlGueltig = 0;
    ErfolgAnstieg_ = 0;
    z_.lauf.Seitenzaehler = 0;
    z_.lauf.LaufBeendet = 0;
    seitenstart(jetzt);
}

void Lauf::seitenstart(double jetzt) {
    Laufzustand& l = z_.lauf;
    Reizbeginn_ = -1;  // presses are no reactions until the page's first stimulus
    vorherigerReizbeginn_ = -1;
    const int seite = l.Seitenzaehler + 1;
    l.Seitenzaehler = alsInt16(seite);
    if (seite > z_.optionen.AnzahlSeiten) {
        abschlussBeginnen(jetzt);
        return;
    }
    anzeige_.seiteLeeren();
    l.AktuelleZelle = 0;
    // After a complete last row on the page before, the applause gets its time.
    const double t0 = rundenGerade(jetzt);
    frist_ = t0 + z_.optionen.PauseZwischenZeilen + (zeileKomplett() ? ApplausZusatzpause : 0);
    zustand_ = Zustand::Seitenpause;
}

void Lauf::vorlaufBeginnen(double jetzt) {
    if (zellenProSeite() == 0) {
        // A page without cells (damaged settings) has nothing to show.
        seitenstart(jetzt);
        return;
    }
    k_ = 1;
    z_.lauf.AktuelleZelle = 1;
    frist_ = rundenGerade(jetzt) + z_.optionen.PauseZwischenZeilen;
    zustand_ = Zustand::Vorlauf;
}

void Lauf::darbietungBeginnen() {
    vorherigerReizbeginn_ = Reizbeginn_;
    vorherigeTastendruecke_ = Tastendruecke_;
    vorherigeZelle_ = k_ - 1;
    Tastendruecke_ = 0;
    if ((k_ - 1) % z_.optionen.AnzahlX == 0)
        ZeilenTreffer_ = 0;
    zustand_ = Zustand::Darbietung;
    ReizGefragt_ = uhr_.Millisekunden();
    anzeige_.bildZeigen(k_);
    // Read after drawing, so that the reaction time does not include the drawing.
    Reizbeginn_ = uhr_.Millisekunden();
}

void Lauf::darbietungBeenden() {
    if (z_.optionen.ProzentFeedback == 1)
        zeilenRueckmeldung();
    if (!ReizGetroffen_) {
        anzeige_.klangSpielen(Dateinamen::Spaet);
        SpaetTonGespielt_ = true;
        anzeige_.bildVerbergenRahmenFuellen(k_);
    }
    ReizGetroffen_ = false;
    pauseBeginnen();
}

void Lauf::pauseBeginnen() {
    // Read after the feedback was drawn: the pause is not shortened by the drawing.
    PausenBeginn_ = uhr_.Millisekunden();
    Pausendauer_ = zufallsPause();
    frist_ = PausenBeginn_ + Pausendauer_;
    zustand_ = Zustand::Pause;
}

void Lauf::zeilenpauseBeginnen(double jetzt) {
    const double t0 = rundenGerade(jetzt);
    frist_ = t0 + z_.optionen.PauseZwischenZeilen + (zeileKomplett() ? ApplausZusatzpause : 0);
    zustand_ = Zustand::Zeilenpause;
}

void Lauf::weiter(double jetzt) {
    ++k_;
    if (k_ <= zellenProSeite()) {
        z_.lauf.AktuelleZelle = alsInt16(k_);
        darbietungBeginnen();
    } else {
        z_.lauf.AktuelleZelle = 0;
        seitenstart(jetzt);
    }
}

void Lauf::abschlussBeginnen(double jetzt) {
    z_.lauf.LaufBeendet = 1;
    frist_ = rundenGerade(jetzt) + Abschlusswartezeit;
    zustand_ = Zustand::Abschluss;
}

void Lauf::fristErreicht(double jetzt) {
    switch (zustand_) {
        case Zustand::Seitenpause:
            vorlaufBeginnen(jetzt);
            break;
        case Zustand::Vorlauf:
            darbietungBeginnen();
            break;
        case Zustand::Darbietung:
            darbietungBeenden();
            break;
        case Zustand::Pause: {
            const bool zeilenende = k_ % z_.optionen.AnzahlX == 0 && k_ != zellenProSeite();
            if (zeilenende)
                zeilenpauseBeginnen(jetzt);
            else
                weiter(jetzt);
            break;
        }
        case Zustand::Zeilenpause:
            weiter(jetzt);
            break;
        default:
            break;
    }
}

// ---- Reactions ----------------------------------------------------------------------------

void Lauf::reaktionVerarbeiten(double jetzt) {
    if (Reizbeginn_ <= 0)
        return;  // page started, its first stimulus not yet shown
    ++Tastendruecke_;
    // Only the second press of a stimulus is warned about, and never on the page's last cell,
    // where no stimulus follows that the warning could cover.
    if (z_.optionen.Tastenkontrolle == 1 && Tastendruecke_ == 2 &&
        z_.lauf.AktuelleZelle != zellenProSeite()) {
        warnungBeginnen();
    }
    if (Tastendruecke_ == 1)
        ersteReaktion(jetzt);
}

void Lauf::ersteReaktion(double jetzt) {
    Laufzustand& l = z_.lauf;
    const Optionen& o = z_.optionen;

    ErfolgAnstieg_ += l.ErfolgZuwachs;
    // A press long after its stimulus (very long pauses) is stored as the longest time the
    // results file can hold; it is classified by the time it really took.
    const double t = rundenGerade(jetzt - Reizbeginn_);
    if (l.AnzahlGueltig < Laufzustand::MaxZeiten) {
        ++l.AnzahlGueltig;
        l.Einzelzeiten[static_cast<size_t>(l.AnzahlGueltig)] = alsInt16(t);
    }
    anzeige_.letzteIstzeitSetzen(zahlAlsText(t));

    if (t > l.AktuelleSollzeit) {
        // Late. Once a stimulus has ended unhit, late presses stay silent.
        if (!SpaetTonGespielt_)
            anzeige_.klangSpielen(Dateinamen::Spaet);
        ReizGetroffen_ = false;
    } else if (t >= o.Toleranz) {
        ++ZeilenTreffer_;
        if (o.ProzentFeedback == 1)
            zeilenRueckmeldung();
        // The hit that completes its row gets the applause below instead.
        if (ZeilenTreffer_ != o.AnzahlX)
            anzeige_.klangSpielen(Dateinamen::Treffer);
        ReizGetroffen_ = true;
    }

    SollzeitAnpassen(z_, ErfolgAnstieg_);
    anzeige_.naechsteSollzeitSetzen(zahlAlsText(l.AktuelleSollzeit));
    // Before the run's first valid time there is no median to show.
    anzeige_.aktuellerMedianSetzen(l.AnzahlGueltig > 0 ? zahlAlsText(intAbrunden(l.AktuellerMedian))
                                                       : QString());

    if (zeileKomplett() && l.AktuelleZelle % o.AnzahlX == 0) {
        anzeige_.klangSpielen(Dateinamen::Applaus);
        ++l.GeschaffteZeilen;
    }
}

void Lauf::warnungBeginnen() {
    ++z_.lauf.AnzahlFehlerrueckmeldungen;
    anzeige_.warnungZeigen(tastenkontrollText());
    // From the moment the warning stands on the screen, not from the press.
    warnungBis_ = uhr_.Millisekunden() + Warnungsdauer;
}

void Lauf::warnungBeenden() {
    warnungBis_ = -1;
    anzeige_.warnungVerbergen();
}

void Lauf::zeilenRueckmeldung() {
    const int x = z_.optionen.AnzahlX;
    const int zelle = z_.lauf.AktuelleZelle;
    if (zelle < 1 || zelle % x != 0)
        return;
    anzeige_.zeilenRueckmeldung(zelle, zelle / x, zeilenProzentText(ZeilenTreffer_, x));
}
