#include "logik/statistics/Statistikliste.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {}  // namespace

enum class Statistikliste::Art : uint8_t {
    Person,
    Nummer,
    Datum,
    Uhrzeit,
    Median,
    Mittelwert,
    Standardabweichung,
    Gueltig,
    Prozent,
    Auslassungen,
    Fehlerrueckmeldungen,
    EinzelzeitenKopf,
    Einzelzeit,
    Trenner,
};

namespace {

using Art = Statistikliste::Art;

// The lines of a run up to the single times, in their order.
std::vector<Art> kopfDesLaufs(const Anzeigeschalter& s) {
    std::vector<Art> arten{Art::Person, Art::Nummer};
    if (s.DatumUhrzeit) {
        arten.push_back(Art::Datum);
        arten.push_back(Art::Uhrzeit);
    }
    arten.push_back(Art::Median);
    if (s.Mittelwerte)
        arten.push_back(Art::Mittelwert);
    if (s.Standardabweichungen)
        arten.push_back(Art::Standardabweichung);
    if (s.GueltigeReaktionen) {
        arten.push_back(Art::Gueltig);
        arten.push_back(Art::Prozent);
    }
    if (s.Auslassungen)
        arten.push_back(Art::Auslassungen);
    if (s.Fehlerrueckmeldungen)
        arten.push_back(Art::Fehlerrueckmeldungen);
    return arten;
}

const QString leerzeile = QStringLiteral(" ");
const QString druckeinzug = QString(11, u' ');

// The printout pads every value label with six dots more than the screen, so that with its
// indent of 11 the values start in column 51 instead of 34.
constexpr int druckZusatzpunkte = 6;

int einzelzeitenDesLaufs(const Ergebnisse& e, int k) {
    return std::clamp<int>(e.AnzahlGueltigerReaktionen[k], 0, Ergebnisse::MaxReaktionen);
}

}  // namespace

Anzeigeschalter Anzeigeschalter::aus(const Optionen& o) {
    Anzeigeschalter s;
    s.DatumUhrzeit = o.ZeigeDatumUhrzeit != 0;
    s.Mittelwerte = o.ZeigeMittelwerte != 0;
    s.Standardabweichungen = o.ZeigeStandardabweichungen != 0;
    s.GueltigeReaktionen = o.ZeigeGueltigeReaktionen != 0;
    s.Auslassungen = o.ZeigeAuslassungen != 0;
    s.Fehlerrueckmeldungen = o.ZeigeFehlerrueckmeldungen != 0;
    s.Einzelzeiten = o.ZeigeEinzelzeiten != 0;
    return s;
}

QString statistikUeberschrift(const Ergebnisse& e) {
    return QStringLiteral("Statistiken über %1 Trainingseinheiten").arg(e.AnzahlMessungen);
}

QString statistikName(const QString& personenkennung) {
    return QStringLiteral("Name:\r\n") + personenkennung;
}

QString statistikZeitraum(const Ergebnisse& e) {
    const int letzter = std::clamp<int>(e.AnzahlMessungen, 0, Ergebnisse::Kapazitaet);
    return QStringLiteral("Zeitraum: \r\n") + datumAlsText(e.Datum[1]) +
           QStringLiteral(" bis \r\n") + datumAlsText(e.Datum[letzter]);
}

int prozentGueltig(int gueltig, int items) {
    // Int(v / n x 100) in 64-bit float, division first: 29 of 100 gives 28, since 29 / 100 lies
    // just below 0.29. A run without items (only a damaged file has one) has no share: 0.
    if (items == 0)
        return 0;
    return static_cast<int>(std::floor(static_cast<double>(gueltig) / items * 100.0));
}

QString gleitzahlAlsText(double wert) {
    static const QLocale deutsch = [] {
        QLocale l(QLocale::German, QLocale::Germany);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    if (wert == 0)
        return QStringLiteral("0");  // also -0
    return deutsch.toString(wert, 'g', 15);
}

QString datumAlsText(double datum) {
    const QDate d = tageAlsDatum(datum);
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString uhrzeitAlsText(double uhrzeit) {
    const QTime t = tagesbruchteilAlsUhrzeit(uhrzeit);
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

Statistikliste::Statistikliste(const Ergebnisse& e, QString personenkennung,
                               Anzeigeschalter schalter, Form form)
    : e_(e),
      kennung_(std::move(personenkennung)),
      schalter_(schalter),
      form_(form),
      anzahlMessungen_(std::clamp<int>(e.AnzahlMessungen, 0, Ergebnisse::Kapazitaet)) {
    // Lines of a run without its single times: those up to the single times and the blank line.
    kopfDesLaufs_ = kopfDesLaufs(schalter_);
    festeZeilenProLauf_ = static_cast<int>(kopfDesLaufs_.size()) + 1;
    int64_t zeilen = static_cast<int64_t>(festeZeilenProLauf_) * anzahlMessungen_;
    if (schalter_.Einzelzeiten) {
        anfang_.reserve(static_cast<size_t>(anzahlMessungen_) + 1);
        zeilen = 0;
        for (int k = 1; k <= anzahlMessungen_; ++k) {
            anfang_.push_back(zeilen);
            zeilen += festeZeilenProLauf_ + 1 + einzelzeitenDesLaufs(e_, k);
        }
        anfang_.push_back(zeilen);
    }
    const int kopfzeilen = form_ == Form::Bildschirm ? 4 : 8;
    anzahlZeilen_ = kopfzeilen + zeilen;
}

QString Statistikliste::zeile(int64_t i) const {
    if (i < 0 || i >= anzahlZeilen_)
        return {};
    static const QString banner[3] = {
        QStringLiteral("TORVINK THERAPIEPROGRAMME"),
        QStringLiteral("MODUL: ALERTNESSTRAINING "),
        QStringLiteral("- GLITZERTUPFJAGEN 2.0 - "),
    };
    if (form_ == Form::Bildschirm) {
        if (i < 3)
            return QStringLiteral("***   ") + banner[i] + QStringLiteral("   ***");
        if (i == 3)
            return leerzeile;
        i -= 4;
    } else {
        if (i < 3 || i == 6 || i == 7)
            return leerzeile;
        if (i < 6)
            return druckeinzug + QStringLiteral("******   ") + banner[i - 3] +
                   QStringLiteral("   ******");
        i -= 8;
    }

    if (!schalter_.Einzelzeiten)
        return laufzeile(static_cast<int>(i / festeZeilenProLauf_) + 1, i % festeZeilenProLauf_);
    // The last run that begins at or before line i.
    const auto naechster = std::upper_bound(anfang_.begin(), anfang_.end(), i);
    const int k = static_cast<int>(naechster - anfang_.begin());
    return laufzeile(k, i - anfang_[k - 1]);
}

namespace {

// The length of QString::number(x).
int zahlLaenge(int64_t x) {
    int laenge = x < 0 ? 2 : 1;
    for (x = x < 0 ? -x : x; x >= 10; x /= 10)
        ++laenge;
    return laenge;
}

// The length of gleitzahlAlsText(x), formatted only where x is not whole.
int gleitzahlLaenge(double x) {
    if (x == 0)
        return 1;
    if (std::trunc(x) == x && std::abs(x) < 1e15)
        return zahlLaenge(static_cast<int64_t>(x));
    return static_cast<int>(gleitzahlAlsText(x).size());
}

}  // namespace

// Among the lines of one kind, the line of run k is the longer the larger this number is.
// Run number, date and time lines are never the longest (the median line every run has is 33
// characters and its value); every run's person line is the same.
int Statistikliste::laengenschluessel(Art art, int k) const {
    const int v = e_.AnzahlGueltigerReaktionen[k];
    switch (art) {
        case Art::Median:
            return zahlLaenge(e_.Median[k]);
        case Art::Mittelwert:
            return gleitzahlLaenge(e_.Mittelwert[k]);
        case Art::Standardabweichung:
            return gleitzahlLaenge(e_.Standardabweichung[k]);
        case Art::Gueltig:
            return zahlLaenge(v);
        case Art::Prozent: {
            // The label takes one- and two-digit item counts in the same width.
            const int items = e_.Auslassungen[k] + v;
            return std::max(zahlLaenge(items), 2) + zahlLaenge(prozentGueltig(v, items));
        }
        case Art::Auslassungen:
            return zahlLaenge(e_.Auslassungen[k]);
        case Art::Fehlerrueckmeldungen:
            return zahlLaenge(e_.Fehlerrueckmeldungen[k]);
        default:
            return 0;
    }
}

int Statistikliste::laengsteZeile() const {
    const int kopfzeilen = form_ == Form::Bildschirm ? 4 : 8;
    qsizetype laengste = 0;
    for (int i = 0; i < kopfzeilen; ++i)
        laengste = std::max(laengste, zeile(i).size());
    // A single time's line is at most 29 characters long ("(1000) " and its dots, a 16-bit
    // value), shorter than the median line every run has, and the printout indents both alike:
    // only the lines before the single times can be the longest. Of each kind, the line of the
    // run with the longest value is made.
    if (anzahlMessungen_ < 1)
        return static_cast<int>(laengste);
    for (size_t i = 0; i < kopfDesLaufs_.size(); ++i) {
        int lauf = 1;
        int groesster = laengenschluessel(kopfDesLaufs_[i], 1);
        for (int k = 2; k <= anzahlMessungen_; ++k) {
            const int schluessel = laengenschluessel(kopfDesLaufs_[i], k);
            if (schluessel > groesster) {
                groesster = schluessel;
                lauf = k;
            }
        }
        laengste = std::max(laengste, laufzeile(lauf, static_cast<int64_t>(i)).size());
    }
    return static_cast<int>(laengste);
}

QString Statistikliste::wertzeile(const QString& beschriftung, int punkte,
                                  const QString& wert) const {
    QString text = beschriftung + QString(punkte, u'.') + u' ' + wert;
    return form_ == Form::Druck ? druckeinzug + text : text;
}

QString Statistikliste::laufzeile(int k, int64_t i) const {
    const std::vector<Art>& kopf = kopfDesLaufs_;
    const int v = e_.AnzahlGueltigerReaktionen[k];
    const bool druck = form_ == Form::Druck;
    const int zusatz = druck ? druckZusatzpunkte : 0;
    const QString einzug = druck ? druckeinzug : QString();

    Art art = Art::Trenner;
    int64_t zeitNummer = 0;
    if (i < static_cast<int64_t>(kopf.size())) {
        art = kopf[i];
    } else if (schalter_.Einzelzeiten) {
        const int64_t rest = i - static_cast<int64_t>(kopf.size());
        if (rest == 0)
            art = Art::EinzelzeitenKopf;
        else if (rest <= einzelzeitenDesLaufs(e_, k)) {
            art = Art::Einzelzeit;
            zeitNummer = rest;
        }
    }

    switch (art) {
        case Art::Person:
            return einzug + QStringLiteral("Person/Kennung: ") + kennung_;
        case Art::Nummer:
            return einzug + QStringLiteral("Messung Nr. %1:").arg(k);
        case Art::Datum:
            return einzug + QStringLiteral("Datum: ") + datumAlsText(e_.Datum[k]);
        case Art::Uhrzeit:
            return einzug + QStringLiteral("Uhrzeit: ") + uhrzeitAlsText(e_.Uhrzeit[k]);
        case Art::Median:
            return wertzeile(QStringLiteral("Median (msec): "), 17 + zusatz,
                             QString::number(e_.Median[k]));
        case Art::Mittelwert:
            return wertzeile(QStringLiteral("Mittelwert (msec): "), 13 + zusatz,
                             gleitzahlAlsText(e_.Mittelwert[k]));
        case Art::Standardabweichung:
            return wertzeile(QStringLiteral("Standardabweichung (msec): "), 5 + zusatz,
                             gleitzahlAlsText(e_.Standardabweichung[k]));
        case Art::Gueltig:
            return wertzeile(QStringLiteral("Gültige Reaktionen: "), 12 + zusatz,
                             QString::number(v));
        case Art::Prozent: {
            const int items = e_.Auslassungen[k] + v;
            const QString beschriftung = QStringLiteral("(prozentual bei %1 Items): ").arg(items);
            const QString wert = QString::number(prozentGueltig(v, items)) + u'%';
            if (items <= 9)
                return wertzeile(beschriftung, 6 + zusatz, wert);
            // One digit more in the label, one dot less; the printout takes the extra digit
            // from its dots and indents one more, so both forms end in the same column.
            if (druck)
                return u' ' + wertzeile(beschriftung, 10, wert);
            return wertzeile(beschriftung, 5, wert);
        }
        case Art::Auslassungen:
            return wertzeile(QStringLiteral("Auslassungen: "), 18 + zusatz,
                             QString::number(e_.Auslassungen[k]));
        case Art::Fehlerrueckmeldungen:
            return wertzeile(QStringLiteral("Fehlerrückmeldungen: "), 11 + zusatz,
                             QString::number(e_.Fehlerrueckmeldungen[k]));
        case Art::EinzelzeitenKopf:
            return einzug + QStringLiteral("Einzelzeiten (msec): ");
        case Art::Einzelzeit: {
            const int punkte = (zeitNummer <= 9 ? 16 : 15) + zusatz;
            return wertzeile(QStringLiteral("(%1) ").arg(zeitNummer), punkte,
                             QString::number(e_.Reaktionszeiten(k, static_cast<int>(zeitNummer))));
        }
        case Art::Trenner:
            break;
    }
    return leerzeile;
}
