#pragma once

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "core/Uhr.h"
#include "dienste/Dienste.h"

// A clock the test moves by hand.
class FakeUhr : public Uhr {
public:
    double Millisekunden() const override { return ms; }
    QDateTime jetzt() const override { return datumZeit; }

    double ms = 1000.0;
    QDateTime datumZeit{QDate(2024, 1, 15), QTime(14, 30, 0)};
};

// Records every message; can run an action while a message "is shown" (e.g. to answer).
class FakeMeldungen : public Meldungen {
public:
    void zeigen(const QString& text) override {
        texte << text;
        titel << QStringLiteral("Glitzertupfjagen");
        mitHinweissymbol.push_back(false);
        if (beimZeigen)
            beimZeigen(text);
    }
    void hinweisZeigen(const QString& text, const QString& t) override {
        texte << text;
        titel << t;
        mitHinweissymbol.push_back(true);
        if (beimZeigen)
            beimZeigen(text);
    }
    QStringList texte;
    QStringList titel;                   // parallel to texte
    std::vector<bool> mitHinweissymbol;  // parallel to texte
    std::function<void(const QString&)> beimZeigen;
};

// Records the files played.
class FakeKlang : public Klang {
public:
    void PlaySound(const QString& pfad) override { gespielt << pfad; }
    QStringList gespielt;
};

// A fixed screen: 15360 x 11520 twips (1024 x 768 pixels at 15 twips per pixel) by default.
class FakeBildschirm : public Bildschirmmass {
public:
    FakeBildschirm(double b = 15360, double h = 11520) : breite(b), hoehe(h) {}
    double breiteTwips() const override { return breite; }
    double hoeheTwips() const override { return hoehe; }
    double twipsProPixelX() const override { return 15; }
    double twipsProPixelY() const override { return 15; }
    double breite;
    double hoehe;
};

// Returns the path the test chose.
class FakeDateiauswahl : public Dateiauswahl {
public:
    QString DateiAuswaehlen(const QString& filter, const QString& startordner,
                            const QStringList& seitenleiste, QObject*) override {
        letzterFilter = filter;
        letzterStartordner = startordner;
        letzteSeitenleiste = seitenleiste;
        ++aufrufe;
        return naechsterPfad;
    }
    QString SpeicherortAuswaehlen(const QString& titel, const QString& filter,
                                  const QString& vorschlag, QObject*) override {
        letzterTitel = titel;
        letzterFilter = filter;
        letzterVorschlag = vorschlag;
        ++aufrufe;
        return naechsterPfad;
    }
    QString OrdnerAuswaehlen(const QString& titel, const QString& startordner, QObject*) override {
        letzterTitel = titel;
        letzterStartordner = startordner;
        ++aufrufe;
        return naechsterPfad;
    }
    QString naechsterPfad;
    QString letzterTitel;
    QString letzterFilter;
    QString letzterStartordner;
    QStringList letzteSeitenleiste;
    QString letzterVorschlag;
    int aufrufe = 0;
};

// A display server the test speaks for: an input stamp maps to `stempelNull` + stamp (as if the
// server's clock ran `stempelNull` behind the program's), or to the handling time when
// `stempelNull` is negative; drawings are answered by the test through `antworten`.
class FakeServerzeit : public Serverzeit {
public:
    double eingabezeit(unsigned long zeitstempel, double behandelt) const override {
        if (stempelNull < 0)
            return behandelt;
        return std::min(behandelt, stempelNull + static_cast<double>(zeitstempel));
    }
    void gezeichnetUm(QObject*, QObject* kontext, std::function<void(double)> antwort) override {
        offen.push_back({kontext, std::move(antwort)});
    }
    // Answers the oldest open request with the moment `zeit`.
    void antworten(double zeit) {
        if (offen.empty())
            return;
        auto [kontext, antwort] = std::move(offen.front());
        offen.erase(offen.begin());
        if (kontext)
            antwort(zeit);
    }
    double stempelNull = -1;
    std::vector<std::pair<QPointer<QObject>, std::function<void(double)>>> offen;
};

// Printers the test installs; records every printout instead of printing it.
class FakeDrucker : public Drucker {
public:
    QStringList druckerListe() const override { return installiert; }
    QString aktuellerDrucker() const override { return aktuell; }
    bool druckdienstErreichbar() const override { return dienstErreichbar; }
    void aktuellerDruckerSetzen(const QString& name) override { aktuell = name; }
    bool zeilenDrucken(const QStringList& zeilen, const QFont& schrift,
                       const QString& pdfDatei) override {
        auftraege.push_back(Auftrag{pdfDatei.isEmpty() ? aktuell : QString(),
                                    pdfDatei,
                                    zeilen,
                                    schrift.family(),
                                    schrift.pointSizeF(),
                                    {},
                                    {}});
        return gelingt;
    }
    bool bildDrucken(const QImage& bild, const QString& titel, int,
                     const QString& pdfDatei) override {
        auftraege.push_back(
            Auftrag{pdfDatei.isEmpty() ? aktuell : QString(), pdfDatei, {}, {}, 0, bild, titel});
        return gelingt;
    }

    struct Auftrag {
        QString drucker;  // the current printer at the time; empty for a PDF file
        QString pdfDatei;
        QStringList zeilen;
        QString schriftart;
        double schriftgroesse;
        QImage bild;
        QString titel;
    };
    QStringList installiert;
    QString aktuell;
    bool gelingt = true;  // false: the printing system refuses every job
    bool dienstErreichbar = true;
    std::vector<Auftrag> auftraege;
};

// A discrete-event simulation of the waits: pending waits are kept until the test runs them;
// running one moves the fake clock to its deadline first.
class FakeWarten : public Warten {
public:
    explicit FakeWarten(FakeUhr& uhr) : uhr_(uhr) {}

    struct Eintrag {
        double frist;
        Art art;
        QPointer<QObject> kontext;
        bool mitKontext;
        std::function<void()> danach;
    };

    Kennung bis(double frist, Art art, QObject* kontext, std::function<void()> danach) override {
        const Kennung k = ++letzteKennung_;
        offen_[k] = Eintrag{frist, art, kontext, kontext != nullptr, std::move(danach)};
        arten.push_back(art);
        return k;
    }
    void abbrechen(Kennung k) override { offen_.erase(k); }

    // Number of waits still pending (whose context is alive).
    int anzahlOffen() {
        aufraeumen();
        return static_cast<int>(offen_.size());
    }
    // Deadline of the earliest pending wait, or -1.
    double naechsteFrist() {
        aufraeumen();
        double beste = -1;
        for (auto& [k, e] : offen_)
            if (beste < 0 || e.frist < beste)
                beste = e.frist;
        return beste;
    }
    // Runs the earliest pending wait: the clock moves to its deadline (never backwards).
    // Returns false when nothing is pending.
    bool naechsteAusfuehren() {
        aufraeumen();
        if (offen_.empty())
            return false;
        auto it = offen_.begin();
        for (auto j = offen_.begin(); j != offen_.end(); ++j)
            if (j->second.frist < it->second.frist)
                it = j;
        Eintrag e = std::move(it->second);
        offen_.erase(it);
        if (uhr_.ms < e.frist)
            uhr_.ms = e.frist;
        e.danach();
        return true;
    }
    // Runs pending waits until none is left or `grenze` waits have run.
    int alleAusfuehren(int grenze = 100000) {
        int n = 0;
        while (n < grenze && naechsteAusfuehren())
            ++n;
        return n;
    }
    // Runs every wait whose deadline is not after `zeit`, then sets the clock to `zeit`.
    void bisZeit(double zeit) {
        while (true) {
            double f = naechsteFrist();
            if (f < 0 || f > zeit)
                break;
            naechsteAusfuehren();
        }
        if (uhr_.ms < zeit)
            uhr_.ms = zeit;
    }

    std::vector<Art> arten;  // kinds of all waits requested, in order

private:
    void aufraeumen() {
        for (auto it = offen_.begin(); it != offen_.end();)
            if (it->second.mitKontext && it->second.kontext.isNull())
                it = offen_.erase(it);
            else
                ++it;
    }
    FakeUhr& uhr_;
    std::map<Kennung, Eintrag> offen_;
    Kennung letzteKennung_ = 0;
};

// Records the screens asked for; optionally really opens them through `weiter`.
class FakeNavigator : public Navigator {
public:
    bool oeffnen(Ziel ziel) override {
        ziele.push_back(ziel);
        if (weiter)
            return weiter(ziel);
        return true;
    }
    std::vector<Ziel> ziele;
    std::function<bool(Ziel)> weiter;
};
