#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <vector>

#include "core/Optionen.h"
#include "core/ProgrammZustand.h"
#include "logik/training/Lauf.h"
#include "logik/training/LaufAnzeige.h"
#include "tests/support/Fakes.h"

// Records everything a run asks of its screen, each with the clock reading at the call.
class AufzeichnendeAnzeige : public LaufAnzeige {
public:
    struct Aufruf {
        double zeit;
        QString was;
        int zelle = 0;
        int zeile = 0;
        QString text;
    };

    explicit AufzeichnendeAnzeige(FakeUhr& uhr) : uhr_(uhr) {}

    void laufBeginnt() override { merken("laufBeginnt"); }
    void seiteLeeren() override { merken("seiteLeeren"); }
    void bildZeigen(int k) override {
        uhr_.ms += zeichendauer;  // drawing takes time; the onset is read afterwards
        merken("bild", k);
    }
    void bildVerbergenRahmenFuellen(int k) override {
        uhr_.ms += zeichendauer;
        merken("verbergen", k);
    }
    void zeilenRueckmeldung(int k, int r, const QString& text) override {
        merken("zeile", k, r, text);
    }
    void letzteIstzeitSetzen(const QString& text) override { merken("istzeit", 0, 0, text); }
    void naechsteSollzeitSetzen(const QString& text) override { merken("sollzeit", 0, 0, text); }
    void aktuellerMedianSetzen(const QString& text) override { merken("median", 0, 0, text); }
    void warnungZeigen(const QString& text) override {
        uhr_.ms += zeichendauer;
        merken("warnung", 0, 0, text);
    }
    void warnungVerbergen() override { merken("warnungEnde"); }
    void klangSpielen(const QString& datei) override { merken("klang", 0, 0, datei); }
    void laufFertig() override { merken("fertig"); }
    void laufAbgebrochen(bool mitSpeichern) override {
        merken("abgebrochen", 0, 0, mitSpeichern ? "speichern" : "hauptmenue");
    }

    int anzahl(const QString& was) const {
        return static_cast<int>(std::count_if(aufrufe.begin(), aufrufe.end(),
                                              [&](const Aufruf& a) { return a.was == was; }));
    }
    std::vector<double> zeitenVon(const QString& was) const {
        std::vector<double> zeiten;
        for (const Aufruf& a : aufrufe)
            if (a.was == was)
                zeiten.push_back(a.zeit);
        return zeiten;
    }
    std::vector<int> zellenVon(const QString& was) const {
        std::vector<int> zellen;
        for (const Aufruf& a : aufrufe)
            if (a.was == was)
                zellen.push_back(a.zelle);
        return zellen;
    }
    QStringList texteVon(const QString& was) const {
        QStringList texte;
        for (const Aufruf& a : aufrufe)
            if (a.was == was)
                texte << a.text;
        return texte;
    }
    QString letzterText(const QString& was) const {
        const QStringList texte = texteVon(was);
        return texte.isEmpty() ? QString() : texte.last();
    }

    std::vector<Aufruf> aufrufe;
    double zeichendauer = 0;  // each drawing at once (picture, empty frame, warning) takes this

private:
    void merken(const QString& was, int zelle = 0, int zeile = 0, const QString& text = {}) {
        aufrufe.push_back({uhr_.ms, was, zelle, zeile, text});
    }
    FakeUhr& uhr_;
};

// A run with default settings (7 x 4 cells, one page, pauses 1500 to 3000 ms, 2000 ms between
// rows, mode adaptiv, target 350 ms, tolerance 110 ms) on a fake clock, and a small driver that
// handles every deadline the way the training screen does: move the clock to the deadline, tick.
class LaufUmgebung {
public:
    LaufUmgebung() : z(QStringLiteral("/nicht-vorhanden")) {
        OptionenZuruecksetzen(z.optionen, Standardwerte{});
        z.lauf.AktuelleSollzeit = 350;
        z.lauf.ErfolgZuwachs = 45.0 / 28.0;
        z.lauf.LaufBeendet = 0;
    }

    // Mode fix with target 350 ms: the timeline does not depend on the reactions.
    void festeSollzeit() {
        z.optionen.SollzeitModus = ModusFix;
        z.optionen.Sollzeit = 350;
        z.lauf.AktuelleSollzeit = 350;
    }

    // Handles every deadline up to `zeit`, then leaves the clock at `zeit`.
    void bis(double zeit) {
        for (int i = 0; i < 100000; ++i) {
            const double frist = lauf.naechsteFrist();
            if (frist < 0 || frist > zeit)
                break;
            uhr.ms = std::max(uhr.ms, frist);
            lauf.tick(uhr.ms);
        }
        uhr.ms = std::max(uhr.ms, zeit);
    }

    void starten() { lauf.druck(uhr.ms); }

    // A press at `zeit`, after every deadline before it has been handled.
    void drueckenBei(double zeit) {
        bis(zeit);
        lauf.druck(zeit);
    }

    // Handles deadlines until the `nummer`-th picture of the run is shown; returns its onset.
    double bisBild(int nummer) {
        while (anzeige.anzahl("bild") < nummer) {
            const double frist = lauf.naechsteFrist();
            if (frist < 0) {
                ADD_FAILURE() << "run ended before picture " << nummer;
                return -1;
            }
            uhr.ms = std::max(uhr.ms, frist);
            lauf.tick(uhr.ms);
        }
        return anzeige.zeitenVon("bild")[static_cast<size_t>(nummer) - 1];
    }

    // Handles deadlines until the machine is in `zustand`.
    void bisZustand(Lauf::Zustand zustand) {
        while (lauf.zustand() != zustand) {
            const double frist = lauf.naechsteFrist();
            if (frist < 0) {
                ADD_FAILURE() << "run ended before the state was reached";
                return;
            }
            uhr.ms = std::max(uhr.ms, frist);
            lauf.tick(uhr.ms);
        }
    }

    // Starts the run and hits each of the first `treffer` pictures `nach` ms after its onset.
    void laufMitTreffern(int treffer, double nach = 200) {
        starten();
        for (int i = 1; i <= treffer; ++i)
            drueckenBei(bisBild(i) + nach);
    }

    void bisZumEnde() { bis(1e12); }

    ProgrammZustand z;
    FakeUhr uhr;
    AufzeichnendeAnzeige anzeige{uhr};
    double zufallszahl = 0.5;  // random pause 2250 ms with the default bounds
    Lauf lauf{z, anzeige, uhr, [this] { return zufallszahl; }};
};
