/*
 * Computes the progress chart as plain data in twips: the scale from the largest median, the plot
 * area from the screen measures, and the position of every grid line, tick, marker and label,
 * which the chart screen converts and paints. The range lives in Optionen as grid indices of 25 ms
 * each, and the opening, switch and list-choice functions write it there. verlaufsgrafikBerechnen
 * uses a stored user range only when it fits the current lists. The read-out maps a pointer back
 * to a run with the same step width the ticks were placed with.
 */
#include "logik/chart/Verlaufsmodell.h"

#include <algorithm>
#include <cmath>

#include "core/Rundung.h"

namespace {

constexpr int16_t AutomatischesMinimum = 4;  // the automatic range starts at 100 ms
constexpr int MsProGitterschritt = 25;

// Runs to draw: the stored count held to 0..Kapazitaet; the result arrays are read from index 1 up
// to this value.
int anzahlLaeufe(const Ergebnisse& e) {
    return std::clamp<int>(e.AnzahlMessungen, 0, Ergebnisse::Kapazitaet);
}

// Nearest grid index for a value in ms, e.g. 137 ms → 5.48 → 5; an entry of bereichsliste gives
// back exactly its own index.
int16_t gitterindex(int wertMs) {
    return alsInt16(rundenGerade(wertMs / static_cast<double>(MsProGitterschritt)));
}

}  // namespace

int16_t maxMedian(const Ergebnisse& e) {
    // Starting at 0 means no runs give 0 and negative medians never lower the result.
    int16_t groesster = 0;
    for (int i = 1; i <= anzahlLaeufe(e); ++i)
        groesster = std::max(groesster, e.Median[i]);
    return groesster;
}

int16_t anzahlGitterlinien(int16_t maxMedian) {
    // Example: largest median 437 ms → 4 whole hundreds, + 2 = 6, × 4 = index 24, a top of 600 ms;
    // a median of 0 gives 8.
    return alsInt16(rundenGerade((intAbrunden(maxMedian / 100.0) + 2) * 4));
}

double achseY(const Verlaufsmasse& m) {
    return 0.9 * m.H;
}

double achseX1(const Verlaufsmasse& m) {
    return 0.07 * m.W;
}

double achseX2(const Verlaufsmasse& m, bool druckModus) {
    // The print layout has no side panel, so the axis runs on into its place.
    return (druckModus ? 0.95 : 0.82) * m.W;
}

int16_t yAchsenLaenge(const Verlaufsmasse& m) {
    const double oben = m.ueberschriftHoehe + 2 * m.KnopfHoehe;
    return alsInt16(rundenGerade(achseY(m) - oben));
}

double Verlaufsgrafik::y(double wertMs) const {
    // Linear map with SkalaUnten at achseY and SkalaOben at Y1: 100..600 ms over 5000 twips is 10
    // twips per ms, so 350 ms lies 2500 twips above the axis.
    return achseY -
           YAchsenLaenge / static_cast<double>(SkalaOben - SkalaUnten) * (wertMs - SkalaUnten);
}

Verlaufsgrafik verlaufsgrafikBerechnen(const Ergebnisse& e, const Optionen& o,
                                       const Verlaufsmasse& m, int16_t YAchsenLaenge,
                                       int16_t AnzahlGitterlinien, bool druckModus,
                                       bool datumsModus) {
    Verlaufsgrafik g;
    g.X1 = achseX1(m);
    g.X2 = achseX2(m, druckModus);
    g.achseY = achseY(m);
    g.YAchsenLaenge = YAchsenLaenge;
    // Y1 comes from the length handed in, not from m, so the axis keeps the height fixed when the
    // screen opened.
    g.Y1 = g.achseY - YAchsenLaenge;
    g.XAchsenLaenge = alsInt16(rundenGerade(g.X2 - g.X1));
    g.mittelwertSichtbar = o.ZeigeMittelwertSD != 0;

    // A range that does not fit is replaced for this drawing only; the settings are not written
    // here.
    const bool benutzerdefiniert =
        o.GrafikBenutzerdefiniert != 0 && gespeicherterBereichPasst(o, AnzahlGitterlinien);
    g.GrafikMin = benutzerdefiniert ? o.GrafikMin : AutomatischesMinimum;
    g.GrafikOben = benutzerdefiniert ? o.GrafikMax : AnzahlGitterlinien;
    g.AnzahlSkalenschritte = g.GrafikOben - g.GrafikMin;
    g.SkalaUnten = MsProGitterschritt * g.GrafikMin;
    // Equals 25 × GrafikOben, the ms value of the top grid line.
    g.SkalaOben = MsProGitterschritt * g.AnzahlSkalenschritte + MsProGitterschritt * g.GrafikMin;

    const double beschriftungRechts = g.X1 - m.KnopfBreite / 4;
    // Both ends included: e.g. indices 4..24 give 21 lines, every fourth (100 ms) solid and bold,
    // every second labelled.
    for (int k = g.GrafikMin; k <= g.GrafikOben; ++k) {
        Gitterlinie l;
        l.k = static_cast<int16_t>(k);
        l.y = g.achseY -
              YAchsenLaenge / static_cast<double>(g.AnzahlSkalenschritte) * (k - g.GrafikMin);
        l.durchgezogen = k % 4 == 0;
        l.fett = k % 4 == 0;
        l.beschriftet = k % 2 == 0;
        l.text = QString::number(MsProGitterschritt * k);
        l.beschriftungRechts = beschriftungRechts;
        g.gitter.push_back(l);
    }

    const int n = anzahlLaeufe(e);
    // n + 1 equal steps leave one step free at each end: 10000 twips and 4 runs put ticks at X1 +
    // 2000, 4000, 6000 and 8000. With no runs the chart has grid alone.
    const double schritt = g.XAchsenLaenge / static_cast<double>(n + 1);
    const double halbeMarke = MedianmarkeSeite / 2;
    for (int i = 1; i <= n; ++i) {
        Laufpunkt p;
        p.i = i;
        p.x = g.X1 + schritt * i;
        p.strichOben = g.achseY - 0.01 * m.H;
        p.strichUnten = g.achseY + 0.01 * m.H;
        p.nummerText = QString::number(i);
        // The first six characters of DD.MM.YYYY, i.e. DD.MM.; empty for a date value that means
        // nothing.
        p.datumText = datumsText(e.Datum[i]).left(6);
        p.beschriftungOben = g.achseY + m.KnopfHoehe / 2;
        p.median = QPointF(p.x, g.y(e.Median[i]));
        const double mittel = e.Mittelwert[i];
        // The bar spans one standard deviation in all, half above and half below the mean.
        const double halbeSd = e.Standardabweichung[i] / 2;
        p.mittelwert = QPointF(p.x, g.y(mittel));
        p.sdEndeMinus = g.y(mittel - halbeSd);
        p.sdEndePlus = g.y(mittel + halbeSd);
        p.kappeLinks = p.x - halbeMarke;
        p.kappeRechts = p.x + halbeMarke;
        g.laeufe.push_back(p);
    }
    // Consecutive median markers joined: n runs give n − 1 segments, none for fewer than two runs.
    for (size_t j = 1; j < g.laeufe.size(); ++j)
        g.medianverlauf.emplace_back(g.laeufe[j - 1].median, g.laeufe[j].median);
    beschriftungsartSetzen(g, e, datumsModus);
    return g;
}

void beschriftungsartSetzen(Verlaufsgrafik& g, const Ergebnisse& e, bool datumsModus) {
    for (Laufpunkt& p : g.laeufe) {
        // The i == 1 test comes first, so Datum[0] is never read.
        const int i = p.i;
        p.nummerSichtbar = !datumsModus;
        // Each calendar day is labelled once, at its first run.
        p.datumSichtbar =
            datumsModus && (i == 1 || tageAlsDatum(e.Datum[i]) != tageAlsDatum(e.Datum[i - 1]));
    }
}

void automatischerBereich(Optionen& o, int16_t AnzahlGitterlinien) {
    o.GrafikMax = AnzahlGitterlinien;
    o.GrafikMin = AutomatischesMinimum;
}

bool gespeicherterBereichPasst(const Optionen& o, int16_t AnzahlGitterlinien) {
    // Indices outside 0..AnzahlGitterlinien name no entry of bereichsliste; min < max keeps at
    // least one grid step between them.
    return o.GrafikMin >= 0 && o.GrafikMin < o.GrafikMax && o.GrafikMax <= AnzahlGitterlinien;
}

void bereichSchalten(Optionen& o, bool benutzerdefiniert, int16_t AnzahlGitterlinien) {
    o.GrafikBenutzerdefiniert = benutzerdefiniert ? 1 : 0;
    if (!benutzerdefiniert)
        automatischerBereich(o, AnzahlGitterlinien);
}

bool bereichBeimOeffnen(Optionen& o, int16_t AnzahlGitterlinien) {
    const bool benutzerdefiniert = o.GrafikBenutzerdefiniert != 0;
    // A user range stored before results were deleted, or read from a damaged file, would
    // select no list entry or leave no grid step: the chart opens with the automatic range.
    const bool verworfen = benutzerdefiniert && !gespeicherterBereichPasst(o, AnzahlGitterlinien);
    // Returns true only for a user range that was on and did not fit; an automatic range is
    // rewritten each time, so it follows the current data.
    bereichSchalten(o, benutzerdefiniert && !verworfen, AnzahlGitterlinien);
    return verworfen;
}

QStringList bereichsliste(int16_t AnzahlGitterlinien) {
    QStringList eintraege;
    // The list starts at 0, so entry k is index k: 24 grid lines give 25 entries, 0 to 600.
    for (int k = 0; k <= AnzahlGitterlinien; ++k)
        eintraege << QString::number(MsProGitterschritt * k);
    return eintraege;
}

Bereichswahl minWaehlen(Optionen& o, int wertMs) {
    const int16_t a = gitterindex(wertMs);
    // Equal values are refused too: with Max at index 20, choosing 500 ms for Min gives a = 20 and
    // the message, settings untouched.
    if (a < o.GrafikMax) {
        o.GrafikMin = a;
        return {true, {}};
    }
    return {false, QStringLiteral("Bitte wählen Sie einen Wert, der kleiner ist als Max!")};
}

Bereichswahl maxWaehlen(Optionen& o, int wertMs) {
    const int16_t a = gitterindex(wertMs);
    if (o.GrafikMin < a) {
        o.GrafikMax = a;
        return {true, {}};
    }
    return {false, QStringLiteral("Bitte wählen Sie einen Wert, der größer ist als Min!")};
}

int ablesungsIndex(double x, double X1, double XAchsenLaenge, int n) {
    // Non-finite input, an empty axis or no runs read as index 0, which ablesungSichtbar treats as
    // no run.
    if (!std::isfinite(x) || XAchsenLaenge <= 0 || n < 1)
        return 0;
    // Whole steps between X1 and the pointer. The tick positions carry rounding errors of their
    // own, so a pointer exactly on a tick could come out a hair short of a whole step; a
    // millionth of a twip more keeps it on its tick.
    constexpr double haarbreite = 1e-6;
    // Example: X1 1000, length 10000, n 4: x 3000 gives 1.0000000005 steps, run 1; x 2999 gives
    // 0.9995, before the first tick.
    const double schritte = (x + haarbreite - X1) * (n + 1) / XAchsenLaenge;
    // Clamping first keeps a pointer far off the axis within int range before the conversion.
    return static_cast<int>(intAbrunden(std::clamp(schritte, -1.0, n + 1.0)));
}

bool ablesungSichtbar(double x, double y, const Verlaufsgrafik& g, int n) {
    if (x < g.X1 || x > g.X2 || y < g.Y1 || y > g.achseY)
        return false;
    const int i = ablesungsIndex(x, g.X1, g.XAchsenLaenge, n);
    // Between X1 and the first tick the index is 0 and nothing shows; from the last tick to the
    // axis end it is n.
    return i >= 1 && i <= n;
}

QString ablesungstext(const Ergebnisse& e, int i) {
    return QStringLiteral(" Messung %1:\r\n Datum  = %2 \r\n Median =   %3 msec ")
        .arg(i)
        .arg(datumsText(e.Datum[i]))
        .arg(e.Median[i]);
}

QRectF ringRahmen(QPointF markerMitte) {
    const double markeLinks = markerMitte.x() - MedianmarkeSeite / 2;
    const double markeOben = markerMitte.y() - MedianmarkeSeite / 2;
    // Worked through: links is x − 202.5 and oben is y − 405, so the 405 × 855 box is centred
    // across the marker and reaches 405 twips above its centre and 450 below.
    const double links = markeLinks + MedianmarkeSeite / 2 - RingBreite / 2;
    const double oben = markeOben - MedianmarkeSeite / 2 - RingBreite / 1.5;
    return {links, oben, RingBreite, RingHoehe};
}

QRectF ringKreis(QPointF markerMitte) {
    const QRectF rahmen = ringRahmen(markerMitte);
    // With the fixed sizes d is 405: a circle centred on the box centre at (x, y + 22.5).
    const double d = std::min(rahmen.width(), rahmen.height());
    QRectF kreis(0, 0, d, d);
    kreis.moveCenter(rahmen.center());
    return kreis;
}

QString verlaufsUeberschrift(int n) {
    return QStringLiteral(
               "Ergebnisverlauf über %1 Trainingseinheiten\r\n"
               "(Mediane der Reaktionszeiten in msec)")
        .arg(n);
}

QString verlaufsName(const QString& personenkennung) {
    return QStringLiteral("Name:\r\n") + personenkennung;
}

QString verlaufsZeitraum(const Ergebnisse& e) {
    return QStringLiteral("Zeitraum:\r\n") + datumsText(e.Datum[1]) + QStringLiteral(" bis \r\n") +
           datumsText(e.Datum[anzahlLaeufe(e)]);
}

QString verlaufsTitel() {
    return QStringLiteral("  Verlaufsgrafik");
}

QString druckTitel() {
    return QStringLiteral("  Torvink Therapieprogramme / Modul ") + QChar(0x0060) +
           QStringLiteral("Glitzertupfjagen") + QChar(0x00B4);
}

QString datumsText(double datum) {
    const QDate d = tageAlsDatum(datum);
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}
