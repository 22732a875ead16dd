#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/Ergebnisse.h"
#include "core/Optionen.h"

// The progress chart without widgets: plot area, value range, the position of every element
// and the rules of the read-out and of the range lists. All positions are in twips from the
// top left corner of the chart screen; the screen converts them to pixels and paints.

// Sizes of the drawn marks, in twips.
inline constexpr double MedianmarkeSeite = 135.0;           // square median marker; also the caps
inline constexpr double MittelwertmarkeSeite = 110.0;       // rounded square of the mean marker,
inline constexpr double MittelwertmarkeBoxHoehe = 135.0;    // centred in a box 110 wide, 135 high
inline constexpr double RingBreite = 3 * MedianmarkeSeite;  // box of the read-out ring
inline constexpr double RingHoehe = 855.0;

// ---- Scale from the data ----

// Largest median of runs 1..AnzahlMessungen, at least 0.
int16_t maxMedian(const Ergebnisse& e);

// Grid steps (25 ms each) of the automatic range's top: the next multiple of 100 ms above the
// largest median plus another 100 ms.
int16_t anzahlGitterlinien(int16_t maxMedian);

// ---- Plot area ----

// The measures the plot area is laid out from, all in twips: the screen, the standard button and
// the height of the heading as the screen laid it out.
struct Verlaufsmasse {
    double W = 0;
    double H = 0;
    double KnopfBreite = 0;
    double KnopfHoehe = 0;
    double ueberschriftHoehe = 0;
};

double achseY(const Verlaufsmasse& m);                    // the x axis' height, 0.9 H
double achseX1(const Verlaufsmasse& m);                   // the y axis, 0.07 W
double achseX2(const Verlaufsmasse& m, bool druckModus);  // end of the x axis
// Height of the y axis, rounded; computed once when the screen opens.
int16_t yAchsenLaenge(const Verlaufsmasse& m);

// ---- The chart's elements ----

// Grid line k (25 × k ms) and its value label.
struct Gitterlinie {
    int16_t k = 0;
    double y = 0;
    bool durchgezogen = false;      // solid every 100 ms, dotted otherwise
    bool beschriftet = false;       // label shown every 50 ms
    bool fett = false;              // bold label every 100 ms
    QString text;                   // 25 × k
    double beschriftungRechts = 0;  // right edge of the label; the label is centred on y
};

// Run i with its tick, labels, median and mean marks.
struct Laufpunkt {
    int i = 0;
    double x = 0;
    double strichOben = 0;  // tick from (x, strichOben) down to (x, strichUnten)
    double strichUnten = 0;
    QString nummerText;  // i
    QString datumText;   // "DD.MM."
    bool nummerSichtbar = false;
    bool datumSichtbar = false;
    double beschriftungOben = 0;  // top of both labels; the number label is centred on x and the
                                  // date label's left edge is the number label's
    QPointF median;               // centre of the median marker
    QPointF mittelwert;           // centre of the mean marker's box
    double sdEndeMinus = 0;       // y of mean − SD/2, where one cap lies
    double sdEndePlus = 0;        // y of mean + SD/2, where the other cap lies
    double kappeLinks = 0;        // both caps run from kappeLinks to kappeRechts
    double kappeRechts = 0;
};

struct Verlaufsgrafik {
    double X1 = 0;
    double X2 = 0;
    double achseY = 0;
    double Y1 = 0;  // top of the y axis
    int16_t XAchsenLaenge = 0;
    int16_t YAchsenLaenge = 0;
    // The range drawn; 32-bit because 25 × the largest grid index exceeds 16 bits.
    int GrafikMin = 0;
    int GrafikOben = 0;  // top grid index
    int AnzahlSkalenschritte = 0;
    int SkalaUnten = 0;               // ms at the x axis
    int SkalaOben = 0;                // ms at the top of the y axis
    bool mittelwertSichtbar = false;  // mean markers, SD bars and caps

    std::vector<Gitterlinie> gitter;    // k = GrafikMin..GrafikOben
    std::vector<Laufpunkt> laeufe;      // runs 1..n at positions 0..n − 1
    std::vector<QLineF> medianverlauf;  // run i to run i + 1, i = 1..n − 1

    // Vertical position of a value in ms; values outside the range lie outside the plot.
    double y(double wertMs) const;
};

// Everything a drawing shows, from the data, the settings' range and switch, the measures and
// the two values fixed when the screen opened. In date mode only the first run of each calendar
// day has a date label and no run has a number label; otherwise every run has its number. A
// range that does not fit (see gespeicherterBereichPasst) is drawn as the automatic one.
Verlaufsgrafik verlaufsgrafikBerechnen(const Ergebnisse& e, const Optionen& o,
                                       const Verlaufsmasse& m, int16_t YAchsenLaenge,
                                       int16_t AnzahlGitterlinien, bool druckModus,
                                       bool datumsModus);

// The label mode alone, on a chart already computed: the run-number labels, or the date labels of
// the first run of each calendar day. Nothing else of the chart changes with it.
void beschriftungsartSetzen(Verlaufsgrafik& g, const Ergebnisse& e, bool datumsModus);

// ---- Range ----

// The automatic range: 100 ms up to the automatic top.
void automatischerBereich(Optionen& o, int16_t AnzahlGitterlinien);

// Whether GrafikMin and GrafikMax are entries of the range lists with GrafikMin < GrafikMax.
bool gespeicherterBereichPasst(const Optionen& o, int16_t AnzahlGitterlinien);

// The range switch: on keeps GrafikMin and GrafikMax, off sets the automatic range.
void bereichSchalten(Optionen& o, bool benutzerdefiniert, int16_t AnzahlGitterlinien);

// On opening: the stored switch is applied; a stored user range that no longer fits the data
// (or a damaged settings file) is switched off as the user would. Returns whether it was.
bool bereichBeimOeffnen(Optionen& o, int16_t AnzahlGitterlinien);

// Entries of both range lists: "0", "25", … up to 25 × AnzahlGitterlinien; entry k is index k.
QStringList bereichsliste(int16_t AnzahlGitterlinien);

// A choice in a range list: taken, or refused with the message to show (the settings unchanged
// and the list to be set back to the old value).
struct Bereichswahl {
    bool angenommen = false;
    QString meldung;
};
Bereichswahl minWaehlen(Optionen& o, int wertMs);
Bereichswahl maxWaehlen(Optionen& o, int wertMs);

// ---- Read-out under the mouse ----

// The run whose tick is the last one at or left of x: below 1 left of the first tick, above n
// from X1 + XAchsenLaenge on.
int ablesungsIndex(double x, double X1, double XAchsenLaenge, int n);

// Whether the read-out shows at (x, y): inside the plot area, edges included, over a run.
bool ablesungSichtbar(double x, double y, const Verlaufsgrafik& g, int n);

// The text of the read-out box for run i.
QString ablesungstext(const Ergebnisse& e, int i);

// The ring about the median marker centred on markerMitte: its box, and the circle in it.
QRectF ringRahmen(QPointF markerMitte);
QRectF ringKreis(QPointF markerMitte);

// ---- Texts (line breaks as CR LF) ----

QString verlaufsUeberschrift(int n);
QString verlaufsName(const QString& personenkennung);
QString verlaufsZeitraum(const Ergebnisse& e);
QString verlaufsTitel();           // title bar on screen
QString druckTitel();              // title bar in the print layout
QString datumsText(double datum);  // DD.MM.YYYY, empty for a date value that means nothing
