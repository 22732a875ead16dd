#include "logik/navigation/HauptmenueAblauf.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

#include "core/Ablage.h"
#include "core/Kennung.h"
#include "core/ProgrammZustand.h"
#include "dienste/Dienste.h"
#include "logik/navigation/PersonLoeschen.h"
#include "logik/navigation/Texte.h"

namespace {

const QString keineKennung = QStringLiteral("Bitte geben Sie eine Personenkennung an!");

QString duplikatText(HauptmenueAblauf::Aktion a) {
    if (a == HauptmenueAblauf::Aktion::Training)
        return QStringLiteral(
            "Diese Kennung ist bereits in der Liste vorhanden. Für eine Neuanmeldung vergeben Sie "
            "bitte eine neue Kennung!");
    return QStringLiteral(
        "Diese Kennung ist bereits in der Liste vorhanden. Für eine neue Person vergeben Sie "
        "bitte eine neue Kennung!");
}

QString anlageText(HauptmenueAblauf::Aktion a, const QString& kennung) {
    switch (a) {
        case HauptmenueAblauf::Aktion::Training:
            return QStringLiteral("Es wurde eine neue Person mit der Kennung ") + kennung +
                   QStringLiteral(" angelegt.");
        case HauptmenueAblauf::Aktion::Statistik:
            return QStringLiteral("Neue Personenkennung ") + kennung + QStringLiteral(" angelegt.");
        case HauptmenueAblauf::Aktion::Verlaufsgrafik:
            return QStringLiteral("Es wurde eine neue Personenkennung ") + kennung +
                   QStringLiteral(" angelegt.");
    }
    return {};
}

QString listeVollText() {
    return QStringLiteral(
               "Die Personenliste ist voll: Es können höchstens %1 Personen angelegt werden.\r\n"
               "Bitte löschen Sie zuerst den Datensatz einer Person, die nicht mehr trainiert.")
        .arg(Personen::Kapazitaet);
}

// Training the person was refused: another computer sharing the database trains it now.
QString nichtTrainierbarText(const QString& kennung, const Dateiergebnis& e) {
    if (e.fehler == Dateifehler::Belegt)
        return QStringLiteral(
                   "%1 trainiert gerade am Trainingscomputer „%2“.\r\nSolange das Training dort "
                   "läuft, kann %1 hier nicht trainieren.")
            .arg(kennung, e.zusatz);
    return lesefehlerText(e);
}

}  // namespace

HauptmenueAblauf::HauptmenueAblauf(ProgrammZustand& z, Meldungen& m) : z_(z), m_(m) {}

QString HauptmenueAblauf::laden() {
    // Back in the menu: a training begun here is over.
    z_.ablage->trainingBeenden();
    z_.NeueKennungEingegeben = 0;
    gemeldeterListenfehler_ = {};
    z_.ablage->personenzahlLaden(z_);
    Dateiergebnis gelesen;
    if (z_.personen.AnzahlPersonen > 0) {
        z_.ablage->personenlisteLaden(z_);
        gelesen = z_.ablage->ergebnisseLaden(z_);
    }
    if (!z_.personenlisteLesbar) {
        // Whatever was read of an unreadable list is not shown: no persons, none current.
        z_.personen.AnzahlPersonen = 0;
        z_.personen.Personenkennung.clear();
        z_.ergebnisse.leeren();
    }
    const Dateiergebnis optionen = z_.ablage->optionenLaden(z_);
    if (gelesen)
        gelesen = optionen;
    QString text;
    if (!z_.personenlisteLesbar)
        text = personenlisteUnlesbarText(z_);
    else if (gelesen.fehler == Dateifehler::UnbrauchbarerName)
        text = ungueltigerListeneintragText(z_.personen.Personenkennung);
    else if (!gelesen)
        text = personendatenUnlesbarText(z_, gelesen);
    // Also what happened while the screens before this one were open (the chart's load).
    if (const QString hinweis = z_.ablage->hinweiseAbholen(); !hinweis.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\r\n\r\n")) + hinweis;
    return text;
}

bool HauptmenueAblauf::listeWiederLesen() {
    if (z_.personenlisteLesbar)
        return false;
    const QString kennung = z_.personen.Personenkennung;
    const int16_t getippt = z_.NeueKennungEingegeben;
    z_.ablage->personenzahlLaden(z_);
    if (z_.personenlisteLesbar && z_.personen.AnzahlPersonen > 0)
        z_.ablage->personenlisteLaden(z_);
    if (!z_.personenlisteLesbar) {
        z_.personen.AnzahlPersonen = 0;
        z_.personen.Personenkennung = kennung;
        return false;
    }
    if (kennung.isEmpty()) {
        z_.NeueKennungEingegeben = 0;
    } else {
        z_.personen.Personenkennung = kennung;
        z_.NeueKennungEingegeben = getippt;
    }
    // A chosen person's data, as the building of the screen loads them; a typed identifier's are
    // loaded by the action that confirms it.
    if (z_.NeueKennungEingegeben == 0 && kennungBrauchbar(z_.personen.Personenkennung))
        personendatenLaden();
    return true;
}

bool HauptmenueAblauf::listeZurueckGemeldet() {
    if (!listeWiederLesen())
        return false;
    m_.zeigen(personenlisteWiederLesbarText());
    return true;
}

bool HauptmenueAblauf::gewaehlteNichtMehrGelistet() {
    if (!z_.personenlisteLesbar)
        return false;
    const QString kennung = z_.personen.Personenkennung;
    const bool gewaehlt = z_.NeueKennungEingegeben == 0 && z_.personen.position(kennung) > 0;
    if (!personenlisteAuffrischen(z_) || !gewaehlt || z_.personen.position(kennung) > 0)
        return false;
    // Trained or opened, the person would come back without a list entry, its runs out of sight.
    z_.personen.Personenkennung.clear();
    z_.ergebnisse.leeren();
    listeSpeichern();
    m_.zeigen(nichtMehrGelistetText(kennung));
    return true;
}

QStringList HauptmenueAblauf::sortierteKennungen() const {
    QStringList liste;
    for (int i = 1; i <= z_.personen.AnzahlPersonen; ++i)
        liste << z_.personen.Personenliste[static_cast<size_t>(i)];
    QCollator sortierung{QLocale(QLocale::German, QLocale::Germany)};
    sortierung.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(liste.begin(), liste.end(), [&sortierung](const QString& a, const QString& b) {
        const int vergleich = sortierung.compare(a, b);
        return vergleich != 0 ? vergleich < 0 : a < b;
    });
    return liste;
}

void HauptmenueAblauf::kennungGetippt(const QString& text) {
    z_.personen.Personenkennung = text;
    z_.NeueKennungEingegeben = 1;
}

void HauptmenueAblauf::kennungGewaehlt(const QString& text) {
    z_.personen.Personenkennung = text;
    z_.NeueKennungEingegeben = 0;
}

bool HauptmenueAblauf::fokusVerloren() {
    if (z_.NeueKennungEingegeben != 1)
        return false;
    // The identifier stays unconfirmed; only its data are read, and only when it can name files.
    if (kennungBrauchbar(z_.personen.Personenkennung)) {
        z_.ablage->optionenLaden(z_);
        z_.ablage->ergebnisseLaden(z_);
    }
    // The focus comes and goes without the user asking for a save: a failure already told is
    // not told again on every change of focus.
    listeSpeichern(Meldung::NurNeueFehler);
    return true;
}

HauptmenueAblauf::Ausgang HauptmenueAblauf::aktion(Aktion a) {
    const bool training = a == Aktion::Training;
    const Fokus zumFeld = training ? Fokus::Bleibt : Fokus::Personenfeld;
    const QString& kennung = z_.personen.Personenkennung;
    Ausgang ausgang;

    if (listeZurueckGemeldet() || gewaehlteNichtMehrGelistet()) {
        ausgang.listeNeuFuellen = true;
        ausgang.fokus = Fokus::Personenfeld;
        return ausgang;
    }
    // Whatever other computers added or removed shows in the box.
    ausgang.listeNeuFuellen = true;
    if (kennung.isEmpty() || (training && kennung == QStringLiteral(" "))) {
        m_.zeigen(keineKennung);
        ausgang.fokus = zumFeld;
        return ausgang;
    }
    // Before anything is created or read: the identifier must be usable as part of a file name.
    // One that came with the list can only be removed.
    const QString grund = kennungPruefen(kennung);
    if (!grund.isEmpty()) {
        const bool gelistet = z_.NeueKennungEingegeben == 0 && z_.personen.position(kennung) > 0;
        m_.zeigen(gelistet ? ungueltigerListeneintragText(kennung) : grund);
        ausgang.fokus = Fokus::Personenfeld;
        return ausgang;
    }

    if (z_.NeueKennungEingegeben == 1) {
        // Creating a person writes count and list: never over files that could not be read.
        if (!z_.personenlisteLesbar) {
            m_.zeigen(personenlisteUnlesbarText(z_));
            ausgang.fokus = Fokus::Personenfeld;
            return ausgang;
        }
        if (z_.personen.position(kennung) > 0) {
            m_.zeigen(duplikatText(a));
            z_.NeueKennungEingegeben = 0;
            ausgang.listeNeuFuellen = true;
            ausgang.fokus = zumFeld;
            return ausgang;
        }
        if (z_.personen.AnzahlPersonen >= Personen::Kapazitaet) {
            m_.zeigen(listeVollText());
            ausgang.fokus = Fokus::Personenfeld;
            return ausgang;
        }
        if (const Dateiergebnis e = personAnlegen(); !e) {
            fehlerMelden(e);
            ausgang.fokus = Fokus::Personenfeld;
            return ausgang;
        }
        m_.zeigen(anlageText(a, kennung));
        ausgang.listeNeuFuellen = true;
        // The list was saved with the person; the loads below are those of every action.
    }

    const Dateiergebnis gelesen = personendatenLaden();
    listeSpeichern();
    if (const QString hinweis = z_.ablage->hinweiseAbholen(); !hinweis.isEmpty())
        m_.zeigen(hinweis);
    if (!gelesen) {
        // Going on would show (and later save) empty data in place of the person's own.
        m_.zeigen(personendatenUnlesbarText(z_, gelesen));
        ausgang.fokus = Fokus::Personenfeld;
        return ausgang;
    }

    const int16_t noetig = a == Aktion::Statistik ? 1 : a == Aktion::Verlaufsgrafik ? 2 : 0;
    if (z_.ergebnisse.AnzahlMessungen < noetig) {
        m_.zeigen(
            a == Aktion::Statistik
                ? QStringLiteral("Für statistische Analysen liegen noch keine Daten vor. "
                                 "Also: Erst mal weiter zum Training!")
                : QStringLiteral("Für eine Verlaufsdarstellung muss mindestens 2 mal "
                                 "trainiert worden sein. Also: Erst mal weiter zum Training!"));
        ausgang.fokus = Fokus::Trainingsknopf;
        return ausgang;
    }
    if (training)
        if (const Dateiergebnis e = z_.ablage->trainingBeginnen(z_); !e) {
            // Perhaps deleted at another computer in the moment since the list was read.
            if (!gewaehlteNichtMehrGelistet())
                m_.zeigen(nichtTrainierbarText(kennung, e));
            ausgang.fokus = Fokus::Personenfeld;
            return ausgang;
        }
    ausgang.weiter = true;
    return ausgang;
}

Dateiergebnis HauptmenueAblauf::personAnlegen() {
    Personen& p = z_.personen;
    const Personen vorher = p;
    const auto neu = static_cast<int16_t>(p.AnzahlPersonen + 1);
    p.AnzahlPersonen = neu;
    p.Personenliste[static_cast<size_t>(neu)] = p.Personenkennung;
    if (const Dateiergebnis e = z_.ablage->personenzahlUndListeSpeichern(z_, vorher); !e) {
        // The files hold the old persons: so does the list in memory, nothing half created.
        p = vorher;
        return e;
    }
    z_.NeueKennungEingegeben = 0;
    return Dateiergebnis::gelungen();
}

// Both loads run even when the first fails, so that no data of the person chosen before stay.
Dateiergebnis HauptmenueAblauf::personendatenLaden() {
    const Dateiergebnis optionen = z_.ablage->optionenLaden(z_);
    const Dateiergebnis ergebnisse = z_.ablage->ergebnisseLaden(z_);
    return optionen ? ergebnisse : optionen;
}

bool HauptmenueAblauf::loeschenMoeglich() {
    if (listeZurueckGemeldet() || gewaehlteNichtMehrGelistet())
        return false;
    const QString& kennung = z_.personen.Personenkennung;
    // A listed identifier that cannot name files can still leave the list (no file is touched);
    // a typed one is simply not used.
    const bool gelistet = z_.NeueKennungEingegeben == 0 && z_.personen.position(kennung) > 0;
    if (kennung.isEmpty() || (!kennungBrauchbar(kennung) && !gelistet))
        return false;
    if (!z_.personenlisteLesbar) {
        m_.zeigen(personenlisteUnlesbarText(z_));
        return false;
    }
    return true;
}

void HauptmenueAblauf::zurueck() {
    if (z_.NeueKennungEingegeben == 1)
        z_.personen.Personenkennung.clear();
    if (z_.personen.AnzahlPersonen > 0)
        listeSpeichern();
}

void HauptmenueAblauf::beenden() {
    if (z_.NeueKennungEingegeben == 1)
        z_.personen.Personenkennung.clear();
    listeSpeichern();
}

void HauptmenueAblauf::listeSpeichern(Meldung meldung) {
    // An unreadable list is never written; the user was told when the menu opened.
    if (!z_.personenlisteLesbar)
        return;
    const Dateiergebnis e = z_.ablage->personenlisteSpeichern(z_);
    if (e) {
        gemeldeterListenfehler_ = {};
        return;
    }
    if (meldung == Meldung::NurNeueFehler && e == gemeldeterListenfehler_)
        return;
    fehlerMelden(e);
}

void HauptmenueAblauf::fehlerMelden(const Dateiergebnis& e) {
    gemeldeterListenfehler_ = e;
    m_.zeigen(speicherfehlerText(e));
}
