/*
 * Appends a finished run from the run state to the current person's results store as run
 * AnzahlMessungen + 1, or refuses with one message and leaves the store untouched.
 * kennwerteBerechnen supplies the stored mean and deviation. After the rounded proposal is
 * written, naechsteSollzeitRegeln may replace it with the previous run's target time, depending on
 * the target-time mode and the number of complete rows. It may also return a message for the user.
 */
#include "logik/training/Auswertung.h"

#include <algorithm>
#include <cmath>

#include "core/Rundung.h"

namespace {

const QString SpeicherVoll = QStringLiteral(
    "Für diese Person sind bereits 1000 Trainingseinheiten gespeichert. Weitere "
    "Trainingseinheiten können nicht mehr gespeichert werden.");
const QString ZuWenigReaktionen = QStringLiteral(
    "Zum Abspeichern einer Trainingseinheit müssen mindestens 4 gültige Reaktionen vorliegen.");

// Mean and population standard deviation, both rounded down; the deviation is taken from the
// rounded-down mean, as every stored run has it.
struct Kennwerte {
    double mittelwert = 0;
    double standardabweichung = 0;
};

// The caller passes n >= MindestzahlGueltigerReaktionen, so n is never 0. Example: times 300, 301,
// 305, 310 give a sum of 1216 and a mean of 304. The squared deviations 16 + 9 + 1 + 36 = 62,
// divided by 4, give 15.5, and the root of that, about 3.94, is stored as 3.
Kennwerte kennwerteBerechnen(const Laufzustand& l, int n) {
    double summe = 0;
    for (int i = 1; i <= n; ++i)
        summe += l.Einzelzeiten[static_cast<size_t>(i)];
    Kennwerte w;
    w.mittelwert = intAbrunden(summe / n);
    double quadrate = 0;
    for (int i = 1; i <= n; ++i) {
        const double abweichung = l.Einzelzeiten[static_cast<size_t>(i)] - w.mittelwert;
        quadrate += abweichung * abweichung;
    }
    w.standardabweichung = intAbrunden(std::sqrt(quadrate / n));
    return w;
}

// The next target time of run k (k >= 2) by the number R of complete rows. Returns the message
// for the user, or an empty text.
QString naechsteSollzeitRegeln(ProgrammZustand& z, int k) {
    const Optionen& o = z.optionen;
    Ergebnisse& e = z.ergebnisse;
    const int r = z.lauf.GeschaffteZeilen;
    const int zeilen = o.AnzahlSeiten * o.AnzahlY;
    const auto k_ = static_cast<size_t>(k);

    // Adaptiv plus: with all rows complete, the proposal stands and the message says so. With some
    // rows complete, the previous run's target time is kept. With none, the proposal stands.
    if (o.SollzeitModus == ModusAdaptivPlus) {
        if (r == zeilen)
            return QStringLiteral(
                       "Sie haben alle %1 Zeilen geschafft! Fürs nächste Mal wird die "
                       "Sollzeit entsprechend verkürzt.")
                .arg(r);
        if (r != 0)
            e.NaechsteSollzeit[k_] = e.NaechsteSollzeit[k_ - 1];
        return {};
    }
    if (o.SollzeitModus == ModusFix) {
        // Fix mode: when every row or no row was completed, the proposal stands and a hint is
        // returned. Otherwise the previous run's target time is kept.
        if (r == zeilen)
            return QStringLiteral(
                       "Sie haben alle %1 Zeilen geschafft! Fürs nächste Mal sollten "
                       "Sie die Sollzeit entsprechend verkürzen oder in den Modus "
                       "adaptiv + wechseln.")
                .arg(r);
        if (r == 0)
            return QStringLiteral(
                "Vorschlag: Fürs nächste Mal sollten Sie die Sollzeit etwas "
                "verlängern oder in den Modus adaptiv + wechseln.");
        e.NaechsteSollzeit[k_] = e.NaechsteSollzeit[k_ - 1];
        return {};
    }
    // Mode adaptiv: the proposal stands, without a word.
    return {};
}

}  // namespace

Anhaengeergebnis laufAnhaengen(ProgrammZustand& z, int zelle, const QDateTime& jetzt) {
    Anhaengeergebnis ergebnis;
    Ergebnisse& e = z.ergebnisse;
    const Laufzustand& l = z.lauf;
    const Optionen& o = z.optionen;

    if (e.AnzahlMessungen >= Ergebnisse::Kapazitaet) {
        ergebnis.meldungen << SpeicherVoll;
        return ergebnis;
    }
    // Times beyond the store's capacity per run are neither stored nor counted.
    const int n = std::min<int>(l.AnzahlGueltig, Ergebnisse::MaxReaktionen);
    if (n < MindestzahlGueltigerReaktionen) {
        ergebnis.meldungen << ZuWenigReaktionen;
        return ergebnis;
    }

    // A negative count in a damaged store is taken as 0, so the first run becomes run 1.
    const int k = std::max<int>(e.AnzahlMessungen, 0) + 1;
    const auto k_ = static_cast<size_t>(k);
    e.AnzahlMessungen = static_cast<int16_t>(k);
    // Carried over from the run before; the first run copies index 0.
    e.Reservewert[k_] = e.Reservewert[k_ - 1];
    e.Datum[k_] = datumAlsTage(jetzt.date());
    e.Uhrzeit[k_] = uhrzeitAlsTagesbruchteil(jetzt.time());
    e.Median[k_] = alsInt16(intAbrunden(l.AktuellerMedian));
    e.AnzahlGueltigerReaktionen[k_] = static_cast<int16_t>(n);
    // The stimuli whose turn had come: every cell of the pages before plus `zelle` cells of the
    // current page.
    const int gezeigt = (l.Seitenzaehler - 1) * o.AnzahlX * o.AnzahlY + zelle;
    // Example: with AnzahlX 5 and AnzahlY 4, ending on page 3 at cell 7 gives 2 × 20 + 7 = 47
    // stimuli shown. With 40 valid times, that is 7 omissions.
    e.Auslassungen[k_] = alsInt16(gezeigt - n);
    e.Fehlerrueckmeldungen[k_] = l.AnzahlFehlerrueckmeldungen;
    for (int i = 1; i <= n; ++i)
        e.Reaktionszeiten(k, i) = l.Einzelzeiten[static_cast<size_t>(i)];

    const Kennwerte w = kennwerteBerechnen(l, n);
    e.Mittelwert[k_] = w.mittelwert;
    e.Standardabweichung[k_] = w.standardabweichung;

    // Written before the rules, which may overwrite it. The first run has no previous target time,
    // so its proposal always stands.
    e.NaechsteSollzeit[k_] = alsInt16(rundenGerade(l.SollzeitVorschlag));
    if (k >= 2) {
        const QString meldung = naechsteSollzeitRegeln(z, k);
        if (!meldung.isEmpty())
            ergebnis.meldungen << meldung;
    }

    ergebnis.angehaengt = true;
    return ergebnis;
}
