#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/Ergebnisse.h"
#include "core/Optionen.h"

// The seven display switches of the run list, one per check box of the statistics screen. The
// median line is always shown. (ZeigeMittelwertSD of the settings record belongs to the chart.)
struct Anzeigeschalter {
    bool DatumUhrzeit = false;
    bool Mittelwerte = false;
    bool Standardabweichungen = false;
    bool GueltigeReaktionen = false;
    bool Auslassungen = false;
    bool Fehlerrueckmeldungen = false;
    bool Einzelzeiten = false;

    // From the settings record: a switch other than 0 shows its lines.
    static Anzeigeschalter aus(const Optionen& o);
};

// The run list of the statistics screen (Bildschirm) and of its printout (Druck): a few heading
// lines, then per stored run the person, the run number, the switched-on values with a dot
// leader up to a fixed column, and a blank line (a single space). The printout has a wider
// heading, indents every line of a run by 11 spaces and pads the values to column 51 instead
// of 34.
//
// A person may have 1000 runs of 1000 times each, about a million lines: the list knows its
// number of lines and makes line i only when asked for it. It reads the store it was made
// with, which must outlive it and not change meanwhile.
class Statistikliste {
public:
    enum class Form { Bildschirm, Druck };

    Statistikliste(const Ergebnisse& e, QString personenkennung, Anzeigeschalter schalter,
                   Form form = Form::Bildschirm);

    int64_t anzahlZeilen() const { return anzahlZeilen_; }

    // Line i, 0 <= i < anzahlZeilen(); an empty text outside.
    QString zeile(int64_t i) const;

    // The number of characters of the longest line (the list's font is monospaced, so this is
    // the width a view needs). Cheap: it makes only one line of each kind.
    int laengsteZeile() const;

    enum class Art : uint8_t;  // the kinds of lines of a run

private:
    QString laufzeile(int k, int64_t i) const;
    QString wertzeile(const QString& beschriftung, int punkte, const QString& wert) const;
    int laengenschluessel(Art art, int k) const;

    const Ergebnisse& e_;
    QString kennung_;
    Anzeigeschalter schalter_;
    Form form_;
    int anzahlMessungen_ = 0;
    std::vector<Art> kopfDesLaufs_;  // a run's lines before its single times
    int festeZeilenProLauf_ = 0;
    // Without single times every run has festeZeilenProLauf_ lines; with them, anfang_[k - 1] is
    // the first line of run k (after the heading), anfang_[AnzahlMessungen] the end.
    std::vector<int64_t> anfang_;
    int64_t anzahlZeilen_ = 0;
};

// The texts above the list: "Statistiken über 12 Trainingseinheiten"; "Name:", a line break
// and the identifier; "Zeitraum: ", a line break, the date of the first run, " bis ", a line
// break and the date of the last run.
QString statistikUeberschrift(const Ergebnisse& e);
QString statistikName(const QString& personenkennung);
QString statistikZeitraum(const Ergebnisse& e);

// The share of valid reactions among a run's items (valid plus omissions) in whole percent,
// rounded down: Int(v / n x 100), division first. A run without items has 0 %.
int prozentGueltig(int gueltig, int items);

// Number texts of the list, by the German conventions: a float with up to 15 significant digits,
// no trailing zeros and a decimal comma; a date value's date as 14.12.2023, its time of day as
// 09:05:03.
QString gleitzahlAlsText(double wert);
QString datumAlsText(double datum);
QString uhrzeitAlsText(double uhrzeit);
