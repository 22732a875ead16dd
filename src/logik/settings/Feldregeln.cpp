#include "logik/settings/Feldregeln.h"

#include <algorithm>
#include <cfloat>

#include "core/Dateinamen.h"
#include "core/Rundung.h"

QString standardtext(Feld f) {
    switch (f) {
        case Feld::AnzahlX:
            return QString::number(Vorgabe::AnzahlX);
        case Feld::AnzahlY:
            return QString::number(Vorgabe::AnzahlY);
        case Feld::AnzahlSeiten:
            return QString::number(Vorgabe::AnzahlSeiten);
        case Feld::PausenMax:
            return QString::number(Vorgabe::PauseMax);
        case Feld::PausenMin:
            return QString::number(Vorgabe::PauseMin);
        case Feld::PauseZwischenZeilen:
            return QString::number(Vorgabe::PauseZwischenZeilen);
        case Feld::Startwert:
        case Feld::Soll:
            return QString::number(Vorgabe::Sollzeit);
        case Feld::Tol:
            return QString::number(Vorgabe::Toleranz);
        case Feld::ErfolgBeginn:
            return QString::number(Vorgabe::ErfolgBeginn);
        case Feld::ErfolgEnde:
            return QString::number(Vorgabe::ErfolgEnde);
    }
    return {};
}

Feldwert feldwertLesen(const QString& text) {
    if (text.isEmpty())
        return {};
    qsizetype pos = 0;
    const bool negativ = text.front() == QLatin1Char('-');
    if (negativ)
        pos = 1;
    if (pos == text.size())
        return {Feldwert::Art::KeineZahl, 0};
    double wert = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {Feldwert::Art::KeineZahl, 0};
        wert = wert * 10 + (c.unicode() - '0');
    }
    return {Feldwert::Art::Zahl, negativ ? -wert : wert};
}

bool tastentextErlaubt(const QString& text) {
    for (const QChar c : text) {
        const bool ziffer = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!ziffer && c.isPrint())
            return false;
    }
    return true;
}

bool passtInsFeld(Feld f, double wert) {
    switch (f) {
        case Feld::PausenMax:
        case Feld::PausenMin:
        case Feld::Startwert:
            return wert >= -FLT_MAX && wert <= FLT_MAX;
        case Feld::PauseZwischenZeilen:
            return wert >= -2147483648.0 && wert <= 2147483647.0;
        default:
            return wert >= -32768.0 && wert <= 32767.0;
    }
}

QString alsText(double wert) {
    return QString::number(wert, 'f', 0);
}

int64_t anzahlDerReize(const Optionen& o) {
    return int64_t{o.AnzahlX} * int64_t{o.AnzahlY} * int64_t{o.AnzahlSeiten};
}

int reihenZurReihenlaenge(int anzahlX, double W, double H) {
    if (anzahlX < 4)
        return 1;
    return static_cast<int>(intAbrunden(H * 0.9 / W * anzahlX));
}

float bildverhaeltnisBestimmen(const QString& pfad, QSize groesse, const ProgrammZustand& z) {
    float verhaeltnis = 1.0f;
    if (groesse.width() > 0 && groesse.height() > 0)
        verhaeltnis = static_cast<float>(groesse.width()) / static_cast<float>(groesse.height());
    if (pfad == z.bilddatei(Dateinamen::Orang))
        verhaeltnis = 0.9f;
    if (pfad == z.bilddatei(Dateinamen::Herzchen))
        verhaeltnis = 1.0f;
    return verhaeltnis;
}

void zellenformAnpassen(Optionen& o, float bildverhaeltnis) {
    if (bildverhaeltnis >= 1.0f)
        o.ZellenHoehe = alsInt16(rundenGerade(o.ZellenHoehe / double{bildverhaeltnis}));
    else
        o.ZellenBreite = alsInt16(rundenGerade(o.ZellenBreite * double{bildverhaeltnis}));
    o.RandBreite = alsInt16(rundenGerade(o.ZellenBreite / 9.0));
    o.RandHoehe = alsInt16(rundenGerade(o.ZellenHoehe / 9.0));
}

double erfolgZuwachsBerechnen(const Optionen& o) {
    const int64_t reize = anzahlDerReize(o);
    if (reize == 0)
        return 0;  // the change rules never let a count be 0; no division by it
    return (static_cast<double>(o.ErfolgEnde) - o.ErfolgBeginn) / static_cast<double>(reize);
}

double anfangsSollzeit(const Optionen& o, const Ergebnisse& e) {
    double sollzeit = o.Startwert;
    if (o.SollzeitModus == ModusFix)
        sollzeit = o.Sollzeit;
    if (o.SollzeitModus == ModusAdaptivPlus) {
        const int letzter = std::clamp<int>(e.AnzahlMessungen, 0, Ergebnisse::Kapazitaet);
        sollzeit = e.NaechsteSollzeit[static_cast<size_t>(letzter)];
    }
    return sollzeit;
}
