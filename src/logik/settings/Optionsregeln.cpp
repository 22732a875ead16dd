#include "logik/settings/Optionsregeln.h"

#include <algorithm>
#include <cfloat>

#include "core/Ablage.h"
#include "dienste/Dienste.h"

namespace {

const QString toleranzAdaptiv = QStringLiteral(
    "Im adaptiven Modus darf der Wert für die unterste Schranke akzeptierter "
    "Reaktionszeiten 160 msec nicht überschreiten.");
const QString toleranzHinweis = QStringLiteral(
    "Hinweis: Wenn Sie beabsichtigen, dieses Programm als Alertnesstraining zu benutzen, sollte "
    "der Wert für die unterste Schranke akzeptierter Reaktionszeiten 160 msec nicht "
    "überschreiten. Sie können dieses Programm jedoch auch als Zeitschätzaufgabe "
    "zweckentfremden; z.B. wäre denkbar, dass nur Reaktionszeiten zwischen einer halben Minute "
    "und 40 Sekunden akzeptiert werden sollen. Wählen Sie in diesem Fall bspw. als untere "
    "Toleranzgrenze den Wert 30000 und als fixen Sollwert den Wert 40000!");
const QString hoechstens900 = QStringLiteral(
    "Achten Sie bitte darauf, dass die Anzahl der Reize (= Anzahl pro Reihe X Anzahl der Reihen X "
    "Anzahl der Seiten) 900 nicht überschreitet!");
const QString pauseMaxUnterMin = QStringLiteral(
    "Der Wert für die maximale Pausendauer darf den Wert für die minimale Pausendauer nicht "
    "unterschreiten. Bitte ändern Sie entsprechend den Wert für die minimale bzw. maximale "
    "Pausendauer.");
const QString pauseMinUeberMax = QStringLiteral(
    "Der Wert für die minimale Pausendauer darf den Wert für die maximale Pausendauer nicht "
    "überschreiten. Bitte ändern Sie entsprechend den Wert für die minimale bzw. maximale "
    "Pausendauer.");
const QString startwertUeberToleranz = QStringLiteral(
    "Die Darbietungszeit für den ersten Reiz muss größer sein als die unterste "
    "Schranke akzeptierter Reaktionszeiten (Toleranzwert).");
const QString toleranzUnterSoll = QStringLiteral(
    "Der Wert für die unterste Schranke akzeptierter Reaktionszeiten "
    "(Toleranzwert) muss kleiner sein als der Sollwert.");
const QString sollUeberToleranz = QStringLiteral(
    "Der Sollwert darf die unterste Schranke akzeptierter Reaktionszeiten "
    "(Toleranzwert) nicht unterschreiten.");
const QString adaptivPlusOhneLauf =
    QStringLiteral("Für die Wahl dieses Modus muss mindestens schon einmal trainiert worden sein.");
QString nichtGelesen(const Dateiergebnis& fehler) {
    return QStringLiteral(
               "Die gespeicherten Einstellungen konnten nicht gelesen werden. Angezeigt "
               "werden die Standardeinstellungen; %1 bleibt unverändert.\r\n")
               .arg(betrifftDatenbank(fehler) ? QStringLiteral("die Datenbank")
                                              : QStringLiteral("die Datei")) +
           dateifehlerZusatz(fehler);
}
QString nichtGespeichert(const Dateiergebnis& fehler) {
    return QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.\r\n") +
           dateifehlerZusatz(fehler);
}
const QString feldOhneZahl = QStringLiteral("Bitte geben Sie in jedes Feld eine Zahl ein.");
const QString adaptiv2NurAnzeige = QStringLiteral(
    "Wenn Sie selbst eine bestimmte Sollzeit einzustellen möchten, wählen Sie "
    "bitte den Modus mit fixer Sollzeit!");

}  // namespace

Optionsregeln::Optionsregeln(ProgrammZustand& zustand, Meldungen& meldungen,
                             const Bildschirmmass& bildschirm, Optionsformular& formular)
    : z_(zustand),
      o_(zustand.optionen),
      meldungen_(meldungen),
      bildschirm_(bildschirm),
      formular_(formular) {}

// --- Opening and reset ---

void Optionsregeln::oeffnen() {
    geladen_ = false;
    hinweisGezeigt_ = false;
    if (z_.Bildpfad.isEmpty())
        z_.Bildpfad = z_.StandardBildpfad;

    const Dateiergebnis gelesen = z_.ablage->optionenLaden(z_);
    if (!gelesen)
        meldungen_.zeigen(nichtGelesen(gelesen));
    bildBeimOeffnenLaden();
    formular_.anzeigen();

    if (o_.AnzahlX == 0) {
        // A person without settings gets the defaults, stored at once. When the file could not
        // be read, it is left as it is: the user was told, and "&Weiter" stores what is shown.
        standardeinstellung();
        if (gelesen) {
            if (const Dateiergebnis e = z_.ablage->optionenSpeichern(z_); e)
                z_.ablage->optionenLaden(z_);
            else
                meldungen_.zeigen(nichtGespeichert(e));
        }
    }
    // Whoever trained at least once with "adaptiv" continues from the last run's proposal.
    if (o_.SollzeitModus == ModusAdaptiv && z_.ergebnisse.AnzahlMessungen > 0)
        o_.SollzeitModus = ModusAdaptivPlus;
    switch (o_.SollzeitModus) {
        case ModusFix:
            formular_.textSetzen(Feld::Soll, QString::number(o_.Sollzeit));
            fixWaehlen();
            break;
        case ModusAdaptivPlus:
            adaptivPlusWaehlen();
            break;
        default:
            // adaptiv, and also a mode that only a damaged file can hold: the screen always
            // shows one mode, the default one.
            adaptivWaehlen();
            break;
    }
    optionWaehlen(o_.Tastenkontrolle == 1 ? Darstellungsoption::TastenkontrolleAn
                                          : Darstellungsoption::TastenkontrolleAus);
    optionWaehlen(o_.ProzentFeedback == 1 ? Darstellungsoption::ProzentAn
                                          : Darstellungsoption::ProzentAus);
    felderFuellen();
    formular_.fokusAufWeiter();
    geladen_ = true;
}

void Optionsregeln::felderFuellen() {
    // Each value read only when its box's turn comes: the change rule of txtAnzahlX may have
    // derived the rows.
    for (Feld f : alleFelder)
        formular_.textSetzen(f, datensatzText(o_, f));
    // Values other than those of the options are normalised by choosing an option.
    optionWaehlen(o_.Tastenkontrolle == 1 ? Darstellungsoption::TastenkontrolleAn
                                          : Darstellungsoption::TastenkontrolleAus);
    if (o_.ProzentFeedback == 1)
        optionWaehlen(Darstellungsoption::ProzentAn);
    else
        o_.ProzentFeedback = 0;
    optionWaehlen(o_.Laufrichtung == 1 ? Darstellungsoption::NachRechts
                                       : Darstellungsoption::NachLinks);
}

void Optionsregeln::standardeinstellung() {
    OptionenZuruecksetzen(o_, z_.standard);
    z_.Bildpfad = z_.StandardBildpfad;
    standardbildLaden();
    adaptivWaehlen();
    optionWaehlen(Darstellungsoption::TastenkontrolleAus);
    optionWaehlen(Darstellungsoption::ProzentAn);
    felderFuellen();
}

void Optionsregeln::optionWaehlen(Darstellungsoption option) {
    formular_.optionSetzen(option);
    optionGewaehlt(option);
}

void Optionsregeln::optionGewaehlt(Darstellungsoption option) {
    switch (option) {
        case Darstellungsoption::NachRechts:
            o_.Laufrichtung = 1;
            break;
        case Darstellungsoption::NachLinks:
            o_.Laufrichtung = 2;
            break;
        case Darstellungsoption::TastenkontrolleAn:
            o_.Tastenkontrolle = 1;
            break;
        case Darstellungsoption::TastenkontrolleAus:
            o_.Tastenkontrolle = 0;
            break;
        case Darstellungsoption::ProzentAn:
            o_.ProzentFeedback = 1;
            break;
        case Darstellungsoption::ProzentAus:
            o_.ProzentFeedback = 0;
            break;
    }
}

// --- Picture ---

bool Optionsregeln::bildpfadLaden() {
    const std::optional<QSize> groesse = formular_.bildLaden(z_.Bildpfad);
    if (!groesse)
        return false;
    z_.Bildverhaeltnis = bildverhaeltnisBestimmen(z_.Bildpfad, *groesse, z_);
    return true;
}

void Optionsregeln::bildBeimOeffnenLaden() {
    if (bildpfadLaden())
        return;
    if (z_.Bildpfad != z_.StandardBildpfad) {
        // The chosen picture was removed or damaged since: the training needs a picture.
        meldungen_.zeigen(QStringLiteral("Das Bild „%1“ lässt sich nicht mehr laden. Es wird "
                                         "wieder das Standardbild verwendet.")
                              .arg(z_.Bildpfad));
        z_.Bildpfad = z_.StandardBildpfad;
    }
    standardbildLaden();
}

void Optionsregeln::standardbildLaden() {
    if (bildpfadLaden())
        return;
    meldungen_.zeigen(
        QStringLiteral("Das Standardbild „%1“ lässt sich nicht laden.").arg(z_.Bildpfad));
    formular_.bildLeeren();
    z_.Bildverhaeltnis = bildverhaeltnisBestimmen(z_.Bildpfad, QSize(), z_);
}

void Optionsregeln::bildGewaehlt(const QString& pfad) {
    if (pfad.isEmpty())
        return;
    const std::optional<QSize> groesse = formular_.bildLaden(pfad);
    if (!groesse) {
        meldungen_.zeigen(QStringLiteral("Die Datei „%1“ lässt sich nicht als Bild laden. Es "
                                         "bleibt beim bisherigen Bild.")
                              .arg(pfad));
        return;
    }
    z_.Bildpfad = pfad;
    z_.Bildverhaeltnis = bildverhaeltnisBestimmen(pfad, *groesse, z_);
    meldungen_.zeigen(QStringLiteral("Gewähltes Bild: ") + z_.Bildpfad);
}

// --- "&Weiter" ---

bool Optionsregeln::weiter() {
    // The boxes read below always hold numbers; should one not, nothing is derived or stored.
    // (The counts per row and of rows are in the record already.)
    for (Feld f : alleFelder) {
        if (f == Feld::AnzahlX || f == Feld::AnzahlY)
            continue;
        const Feldwert w = feldwertLesen(formular_.text(f));
        if (!w.zahl() || !passtInsFeld(f, w.wert)) {
            meldungen_.zeigen(feldOhneZahl);
            if (imModusSichtbar(f, o_.SollzeitModus))
                formular_.fokusSetzen(f);
            return false;
        }
    }
    // The derivations change the record; when the run cannot begin, it is put back as it was,
    // so that a second press derives the cell from the square cell again.
    const Optionen vorher = o_;
    const Laufzustand laufVorher = z_.lauf;
    if (ableitenUndSpeichern() && formular_.trainingOeffnen())
        return true;
    o_ = vorher;
    z_.lauf = laufVorher;
    return false;
}

bool Optionsregeln::ableitenUndSpeichern() {
    Laufzustand& lauf = z_.lauf;
    auto wert = [this](Feld f) { return feldwertLesen(formular_.text(f)).wert; };
    auto int16 = [&wert](Feld f) { return static_cast<int16_t>(wert(f)); };

    // The mode and the direction are those of the selected options, whose rules have put them
    // into the record; so have the change rules the counts and the square cell.
    lauf.LaufBeendet = 0;
    zellenformAnpassen(o_, z_.Bildverhaeltnis);
    o_.Startwert = static_cast<float>(wert(Feld::Startwert));
    lauf.AktuelleSollzeit = anfangsSollzeit(o_, z_.ergebnisse);
    // Hidden boxes included: they hold the values last put into them.
    o_.PauseMax = static_cast<float>(wert(Feld::PausenMax));
    o_.PauseMin = static_cast<float>(wert(Feld::PausenMin));
    o_.Toleranz = int16(Feld::Tol);
    o_.ErfolgBeginn = int16(Feld::ErfolgBeginn);
    o_.ErfolgEnde = int16(Feld::ErfolgEnde);
    o_.AnzahlSeiten = int16(Feld::AnzahlSeiten);
    o_.PauseZwischenZeilen = static_cast<int32_t>(wert(Feld::PauseZwischenZeilen));
    lauf.ErfolgZuwachs = erfolgZuwachsBerechnen(o_);
    o_.Sollzeit = int16(Feld::Soll);

    if (const Dateiergebnis e = z_.ablage->optionenSpeichern(z_); !e) {
        meldungen_.zeigen(nichtGespeichert(e));
        return false;
    }
    return true;
}

// --- Change and leave rules ---

void Optionsregeln::textGeaendert(Feld f) {
    const Feldwert w = feldwertLesen(formular_.text(f));
    switch (f) {
        case Feld::AnzahlX:
            anzahlXGeaendert(w);
            break;
        case Feld::AnzahlY:
        case Feld::PausenMax:
        case Feld::PausenMin:
        case Feld::PauseZwischenZeilen:
            begrenztGeaendert(f, w);
            break;
        case Feld::AnzahlSeiten:
            // A number beyond the field says so; one inside it but below 1 asks for a number.
            if (!w.leer() && w.zahl() && !passtInsFeld(f, w.wert))
                ablehnen(f, zahlZuGrossText());
            else
                begrenztGeaendert(f, w);
            break;
        case Feld::Startwert:
            if (!geladen_ || w.leer())
                return;
            // The start value mirrors txtSoll in mode fix; that value needs no check of its own.
            if (w.zahl() && w.wert == o_.Sollzeit) {
                o_.Startwert = static_cast<float>(w.wert);
                return;
            }
            begrenztGeaendert(f, w);
            break;
        case Feld::Tol:
            toleranzGeaendert(w);
            break;
        case Feld::Soll:
            sollGeaendert(w);
            break;
        case Feld::ErfolgBeginn:
            if (!geladen_)
                return;
            // The lower bound 10 is checked only on leaving, so that "5" may become "50".
            begrenztGeaendert(f, w);
            break;
        case Feld::ErfolgEnde:
            if (!geladen_)
                return;
            begrenztGeaendert(f, w);
            break;
    }
}

void Optionsregeln::begrenztGeaendert(Feld f, const Feldwert& w) {
    if (w.leer())
        return;
    const Feldbeschreibung& b = beschreibung(f);
    if (!w.zahl() || w.wert < b.untergrenze || w.wert > b.obergrenze) {
        ablehnen(f, b.grenzmeldung);
        return;
    }
    inDatensatz(f, w.wert);
    if (f == Feld::AnzahlY)
        ZellengroesseBerechnen(o_, bildschirm_.breiteTwips(), bildschirm_.hoeheTwips());
}

void Optionsregeln::anzahlXGeaendert(const Feldwert& w) {
    if (w.leer())
        return;
    const Feldbeschreibung& b = beschreibung(Feld::AnzahlX);
    if (!w.zahl() || w.wert < b.untergrenze || w.wert > b.obergrenze) {
        // Both counts go back, and the user may go on typing in the box.
        ablehnen(Feld::AnzahlX, b.grenzmeldung, false);
        zuruecksetzen(Feld::AnzahlY);
        ZellengroesseBerechnen(o_, bildschirm_.breiteTwips(), bildschirm_.hoeheTwips());
        return;
    }
    o_.AnzahlX = static_cast<int16_t>(w.wert);
    // The rows follow the number per row, so that the cells stay roughly square; while the
    // screen opens the stored number of rows stays.
    const int reihen = geladen_ ? reihenZurReihenlaenge(o_.AnzahlX, bildschirm_.breiteTwips(),
                                                        bildschirm_.hoeheTwips())
                                : o_.AnzahlY;
    formular_.textSetzen(Feld::AnzahlY, QString::number(reihen));
    ZellengroesseBerechnen(o_, bildschirm_.breiteTwips(), bildschirm_.hoeheTwips());
}

void Optionsregeln::toleranzGeaendert(const Feldwert& w) {
    if (!geladen_ || w.leer())
        return;
    if (!w.zahl() || !passtInsFeld(Feld::Tol, w.wert)) {
        ablehnen(Feld::Tol,
                 adaptiverModus() ? toleranzAdaptiv : beschreibung(Feld::Tol).grenzmeldung);
        return;
    }
    o_.Toleranz = static_cast<int16_t>(w.wert);
    if (adaptiverModus() && o_.Toleranz > 160) {
        ablehnen(Feld::Tol, toleranzAdaptiv);
        return;
    }
    if (o_.Toleranz <= 160 || hinweisGezeigt_)
        return;
    // Mode fix: a large tolerance is allowed (the program can serve as a time estimation task),
    // but the user is told once what it means for an alertness training.
    meldungen_.zeigen(toleranzHinweis);
    hinweisGezeigt_ = true;
    formular_.fokusSetzen(Feld::Tol);
}

void Optionsregeln::sollGeaendert(const Feldwert& w) {
    if (!geladen_) {
        if (o_.Sollzeit == 0)
            o_.Sollzeit = 350;
        formular_.textSetzen(Feld::Soll, QString::number(o_.Sollzeit));
        return;
    }
    if (w.leer())
        return;
    if (!w.zahl() || !passtInsFeld(Feld::Soll, w.wert)) {
        ablehnen(Feld::Soll, beschreibung(Feld::Soll).grenzmeldung);
        return;
    }
    o_.Sollzeit = static_cast<int16_t>(w.wert);
    o_.Startwert = o_.Sollzeit;
}

void Optionsregeln::sollTasteLosgelassen() {
    formular_.textSetzen(Feld::Startwert, formular_.text(Feld::Soll));
}

bool Optionsregeln::verlassen(Feld f) {
    const Feldbeschreibung& b = beschreibung(f);
    if (formular_.text(f).isEmpty()) {
        ablehnen(f, b.leermeldung);
        if (f == Feld::Soll)
            sollTasteLosgelassen();
        return false;
    }
    if (b.untergrenzeBeimVerlassen) {
        const double wert = wertImDatensatz(o_, f);
        if (wert < *b.untergrenzeBeimVerlassen || wert > b.obergrenze) {
            ablehnen(f, b.grenzmeldung);
            return false;
        }
    }
    // The rules between boxes.
    switch (f) {
        case Feld::AnzahlX:
        case Feld::AnzahlY:
        case Feld::AnzahlSeiten:
            if (anzahlDerReize(o_) > 900) {
                ablehnen(f, hoechstens900);
                return false;
            }
            return true;
        case Feld::PausenMax:
            if (o_.PauseMin > o_.PauseMax) {
                ablehnen(f, pauseMaxUnterMin);
                zuruecksetzen(Feld::PausenMin);
                return false;
            }
            return true;
        case Feld::PausenMin:
            if (o_.PauseMin > o_.PauseMax) {
                ablehnen(f, pauseMinUeberMax);
                zuruecksetzen(Feld::PausenMax);
                return false;
            }
            return true;
        case Feld::PauseZwischenZeilen:
            return true;
        case Feld::Startwert:
            // A start value equal to the target time is not checked against the tolerance.
            if (o_.Startwert == o_.Sollzeit)
                return true;
            if (!(o_.Toleranz < o_.Startwert)) {
                ablehnen(f, startwertUeberToleranz);
                return false;
            }
            return true;
        case Feld::Tol:
            if (o_.SollzeitModus == ModusFix && !(o_.Toleranz < o_.Sollzeit)) {
                ablehnen(f, toleranzUnterSoll);
                return false;
            }
            return true;
        case Feld::Soll:
            if (!(o_.Toleranz < o_.Sollzeit)) {
                ablehnen(f, sollUeberToleranz);
                sollTasteLosgelassen();
                return false;
            }
            return true;
        case Feld::ErfolgBeginn:
        case Feld::ErfolgEnde:
            return true;
    }
    return true;
}

void Optionsregeln::fixWaehlen() {
    formular_.modusAnzeigen(ModusFix);
    if (o_.Sollzeit == 0)
        o_.Sollzeit = 350;
    formular_.textSetzen(Feld::Soll, QString::number(o_.Sollzeit));
    formular_.textSetzen(Feld::Startwert, QString::number(o_.Sollzeit));
    formular_.fokusSetzen(Feld::Soll);
    o_.SollzeitModus = ModusFix;
}

void Optionsregeln::adaptivWaehlen() {
    formular_.modusAnzeigen(ModusAdaptiv);
    formular_.textSetzen(Feld::Startwert, standardtext(Feld::Startwert));
    o_.SollzeitModus = ModusAdaptiv;
}

void Optionsregeln::adaptivPlusWaehlen() {
    formular_.modusAnzeigen(ModusAdaptivPlus);
    formular_.textSetzen(Feld::Startwert, standardtext(Feld::Startwert));
    vorschlagZeigen();
    o_.SollzeitModus = ModusAdaptivPlus;
    if (z_.ergebnisse.AnzahlMessungen <= 0) {
        // Without a stored run there is no proposal to continue from.
        meldungen_.zeigen(adaptivPlusOhneLauf);
        adaptivWaehlen();
        formular_.fokusAufWeiter();
    }
}

void Optionsregeln::adaptiv2Angeklickt() {
    meldungen_.zeigen(adaptiv2NurAnzeige);
    formular_.fokusAufWeiter();
    // Adaptiv + is shown again with its proposal. The click only informs: unlike a choice of
    // the mode, it leaves the hidden start value as it is.
    formular_.modusAnzeigen(ModusAdaptivPlus);
    vorschlagZeigen();
}

void Optionsregeln::vorschlagZeigen() {
    const Ergebnisse& e = z_.ergebnisse;
    const int letzter = std::clamp<int>(e.AnzahlMessungen, 0, Ergebnisse::Kapazitaet);
    formular_.adaptiv2Setzen(QString::number(e.NaechsteSollzeit[static_cast<size_t>(letzter)]));
}

void Optionsregeln::ablehnen(Feld f, const QString& meldung, bool fokusZurueck) {
    meldungen_.zeigen(meldung);
    zuruecksetzen(f);
    if (fokusZurueck)
        formular_.fokusSetzen(f);
}

void Optionsregeln::zuruecksetzen(Feld f) {
    // The record takes the default even when the box already shows it and so runs no rule.
    inDatensatz(f, feldwertLesen(standardtext(f)).wert);
    formular_.textSetzen(f, standardtext(f));
}

void Optionsregeln::inDatensatz(Feld f, double wert) {
    inDatensatzSchreiben(o_, f, wert);
    if (f == Feld::Soll)
        o_.Startwert = o_.Sollzeit;
}

bool Optionsregeln::adaptiverModus() const {
    return o_.SollzeitModus == ModusAdaptiv || o_.SollzeitModus == ModusAdaptivPlus;
}
