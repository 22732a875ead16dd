#include "logik/statistics/UTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct Wert {
    int16_t zeit;
    int gruppe;  // 1 or 2
};

// Valid times of a run; a run number outside the store counts as a run without values.
int anzahlWerte(const Ergebnisse& e, int messung) {
    if (messung < 1 || messung > Ergebnisse::Kapazitaet)
        return 0;
    return std::clamp<int>(e.AnzahlGueltigerReaktionen[messung], 0, Ergebnisse::MaxReaktionen);
}

}  // namespace

QString halbeAlsText(int64_t halbe) {
    const QString ganz = QString::number(halbe / 2);
    if (halbe % 2 == 0)
        return ganz;
    // -1 half is "-0,5": the whole part alone would lose the sign.
    const QString vorzeichen = (halbe < 0 && halbe / 2 == 0) ? QStringLiteral("-") : QString();
    return vorzeichen + ganz + QStringLiteral(",5");
}

QString zWertAlsText(int64_t zehntausendstel) {
    const bool negativ = zehntausendstel < 0;
    const uint64_t betrag =
        negativ ? uint64_t{0} - static_cast<uint64_t>(zehntausendstel) : uint64_t(zehntausendstel);
    QString text = (negativ ? QStringLiteral("-") : QString()) + QString::number(betrag / 10000);
    uint64_t nachkomma = betrag % 10000;
    if (nachkomma != 0) {
        int stellen = 4;
        while (nachkomma % 10 == 0) {
            nachkomma /= 10;
            --stellen;
        }
        text += QLatin1Char(',') + QString::number(nachkomma).rightJustified(stellen, u'0');
    }
    return text;
}

UTestErgebnis UTestRechnen(const Ergebnisse& e, int messung1, int messung2) {
    UTestErgebnis r;
    r.Messung1 = messung1;
    r.Messung2 = messung2;
    r.N1 = anzahlWerte(e, messung1);
    r.N2 = anzahlWerte(e, messung2);
    const int64_t n1 = r.N1;
    const int64_t n2 = r.N2;
    const int64_t n = n1 + n2;

    // Only the run's own times: whatever the store holds beyond them takes no part.
    std::vector<Wert> werte;
    werte.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= r.N1; ++i)
        werte.push_back({e.Reaktionszeiten(messung1, i), 1});
    for (int i = 1; i <= r.N2; ++i)
        werte.push_back({e.Reaktionszeiten(messung2, i), 2});

    // Longest time first: rank 1 is the longest time. The order among equal times does not
    // matter, since they share one rank.
    std::stable_sort(werte.begin(), werte.end(),
                     [](const Wert& a, const Wert& b) { return a.zeit > b.zeit; });

    // Each tie run from position p (1-based) of length t gives every member the rank
    // p + (t - 1) / 2; reversed so that rank 1 is the shortest time, that is
    // N + 1 - p - (t - 1) / 2, in halves 2 (N + 1 - p) - (t - 1).
    for (int64_t anfang = 0; anfang < n;) {
        int64_t ende = anfang + 1;
        while (ende < n && werte[ende].zeit == werte[anfang].zeit)
            ++ende;
        const int64_t t = ende - anfang;
        const int64_t p = anfang + 1;
        const int64_t rangHalbe = 2 * (n + 1 - p) - (t - 1);
        for (int64_t j = anfang; j < ende; ++j)
            (werte[j].gruppe == 1 ? r.T1Halbe : r.T2Halbe) += rangHalbe;
        if (t >= 2) {
            const double td = static_cast<double>(t);
            r.Bindungskorrektur += (std::pow(td, 3.0) - td) / 12.0;
        }
        anfang = ende;
    }

    // U1 = N1 (N1 + 1) / 2 + N1 N2 - T1, U2 likewise; E = N1 N2 / 2; all in halves.
    r.U1Halbe = n1 * (n1 + 1) + 2 * n1 * n2 - r.T1Halbe;
    r.U2Halbe = n2 * (n2 + 1) + 2 * n1 * n2 - r.T2Halbe;
    const int64_t eHalbe = n1 * n2;

    const double nd = static_cast<double>(n);
    if (n >= 2 && n1 * n2 > 0) {
        const double varianz = static_cast<double>(n1 * n2) / ((nd - 1.0) * nd) *
                               ((std::pow(nd, 3.0) - nd) / 12.0 - r.Bindungskorrektur);
        r.S = varianz > 0 ? std::sqrt(varianz) : 0.0;
    }
    if (r.S > 0) {
        r.zDefiniert = true;
        const double z = static_cast<double>(r.U1Halbe - eHalbe) / 2.0 / r.S;
        r.ZWert = static_cast<int64_t>(std::nearbyint(z * 10000.0));
    }

    r.BessereMessung = r.ZWert < 0 ? messung2 : messung1;

    r.lblN1 = QStringLiteral("N1 = %1").arg(r.N1);
    r.lblN2 = QStringLiteral("N2 = %1").arg(r.N2);
    r.lblT1 = QStringLiteral("T1 = ") + halbeAlsText(r.T1Halbe);
    r.lblT2 = QStringLiteral("T2 = ") + halbeAlsText(r.T2Halbe);
    r.lblU = halbeAlsText(r.U2Halbe);
    r.lblZ = QStringLiteral("z-Wert: ");
    r.lblZWert = zWertAlsText(r.ZWert);

    if (r.N1 < 10 || r.N2 < 10) {
        r.lblInterpretationsergebnis = QStringLiteral(
            "Ungenügende Datenlage \r\n(jeweils mind. 10 Einzelwerte bei beiden Messungen!)");
    } else if (std::abs(r.ZWert) < 19600) {
        r.lblInterpretationsergebnis = QStringLiteral("Kein signifikanter Leistungsunterschied");
    } else {
        r.lblInterpretationsergebnis =
            QStringLiteral("Signifikanter Leistungsunterschied: Bessere Leistung in Messung %1")
                .arg(r.BessereMessung);
    }
    return r;
}

QString messungsbereichMeldung(int anzahlMessungen) {
    return QStringLiteral("Bitte wählen Sie eine Messung zwischen 1 und %1 aus!")
        .arg(anzahlMessungen);
}

Anfangsauswahl anfangsauswahl(int anzahlMessungen) {
    return {anzahlMessungen > 1 ? anzahlMessungen - 1 : anzahlMessungen, anzahlMessungen};
}

bool auswahlzeichenErlaubt(QChar zeichen) {
    return (zeichen >= u'0' && zeichen <= u'9') || zeichen == u'\b';
}

int64_t auswahlwert(const QString& text) {
    const QString ziffern = text.trimmed();
    if (ziffern.isEmpty())
        return 0;
    constexpr int64_t gross = int64_t{1} << 40;  // far beyond any run number
    int64_t wert = 0;
    for (const QChar c : ziffern) {
        if (c < u'0' || c > u'9')
            return 0;
        wert = std::min(gross, wert * 10 + (c.unicode() - u'0'));
    }
    return wert;
}

Auswahlfolge nachTastendruck(const QString& text, int anzahlMessungen) {
    Auswahlfolge f;
    if (text.isEmpty())
        return f;
    int64_t wert = auswahlwert(text);
    if (wert > anzahlMessungen || wert < 1) {
        f.meldung = messungsbereichMeldung(anzahlMessungen);
        f.textErsetzen = true;
        f.neuerText = QString::number(anzahlMessungen);
        wert = anzahlMessungen;
    }
    f.rechnen = wert > 0 && wert < int64_t{anzahlMessungen} + 1;
    return f;
}

Auswahlfolge nachFokusverlust(const QString& text, int anzahlMessungen) {
    Auswahlfolge f;
    if (!text.trimmed().isEmpty() && auswahlwert(text) != 0)
        return f;
    f.meldung = messungsbereichMeldung(anzahlMessungen);
    f.textErsetzen = true;
    f.neuerText = QString::number(anzahlMessungen);
    f.fokusZurueck = true;
    return f;
}
