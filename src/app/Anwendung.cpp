#include "app/Anwendung.h"

#include <QApplication>
#include <QIcon>

#include "adapter/EreignisWarten.h"
#include "adapter/PulseKlang.h"
#include "adapter/QtDienste.h"
#include "adapter/QtDrucker.h"
#include "adapter/QtServerzeit.h"
#include "adapter/QtVorrang.h"
#include "adapter/datenbank/Datenbankwahl.h"
#include "adapter/datenbank/PostgresAblage.h"
#include "app/Sitzungsplattform.h"
#include "app/Sprache.h"
#include "bildschirme/chart/frmVerlaufsuebersicht.h"
#include "bildschirme/navigation/frmAbschied.h"
#include "bildschirme/navigation/frmHauptmenue.h"
#include "bildschirme/navigation/frmInstruktion.h"
#include "bildschirme/navigation/frmPatientenkennungLoeschen.h"
#include "bildschirme/settings/frmOptionen.h"
#include "bildschirme/statistics/frmStatistik.h"
#include "bildschirme/training/frmSpeichern.h"
#include "bildschirme/training/frmUebung.h"
#include "core/Ablage.h"
#include "core/Dateinamen.h"
#include "core/Ordnerlage.h"
#include "core/ProgrammZustand.h"
#include "core/Uhr.h"
#include "core/Zufall.h"
#include "werkzeug/Bildschirmwerkzeug.h"

namespace {

// The heart in every size the desktop asks for, from the program's own resources.
QIcon programmsymbol() {
    QIcon symbol;
    for (int groesse : {16, 22, 24, 32, 48, 64, 128, 256})
        symbol.addFile(QStringLiteral(":/symbol/%1.png").arg(groesse), QSize(groesse, groesse));
    return symbol;
}

template <typename Bildschirm>
bool bauenUndOeffnen(Dienste& d) {
    auto* b = new Bildschirm(d);
    b->oeffnen();
    return true;
}
}  // namespace

bool Bildschirmfolge::oeffnen(Ziel ziel) {
    switch (ziel) {
        case Ziel::Instruktion:
            return bauenUndOeffnen<frmInstruktion>(dienste_);
        case Ziel::Hauptmenue:
            return bauenUndOeffnen<frmHauptmenü>(dienste_);
        case Ziel::Optionen:
            return bauenUndOeffnen<frmOptionen>(dienste_);
        case Ziel::Uebung:
            return bauenUndOeffnen<frmÜbung>(dienste_);
        case Ziel::Speichern:
            return bauenUndOeffnen<frmSpeichern>(dienste_);
        case Ziel::Loeschen:
            return bauenUndOeffnen<frmPatientenkennungLöschen>(dienste_);
        case Ziel::Abschied: {
            auto* abschied = new frmAbschied(dienste_);
            // For a person with two or more runs the chart stands over the farewell screen.
            abschied->verlaufsgrafikOeffnen = [this]() -> QWidget* {
                auto* grafik = new frmVerlaufsübersicht(dienste_, true);
                grafik->oeffnen();
                return grafik;
            };
            abschied->oeffnen();
            return true;
        }
        case Ziel::Statistik:
            return bauenUndOeffnen<frmStatistik>(dienste_);
        case Ziel::Verlaufsuebersicht:
            return bauenUndOeffnen<frmVerlaufsübersicht>(dienste_);
    }
    return false;
}

int anwendungAusfuehren(int argc, char** argv) {
    plattformFuerSitzungWaehlen();
    deutschVorbereiten();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glitzertupfjagen"));
    // Task bars and docks find the menu entry of a window by its WM_CLASS on X (the application
    // name; StartupWMClass in the entry) or by the desktop file name, and show its heart; every
    // window, message boxes included, carries the heart itself too.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.torvink.Glitzertupfjagen"));
    QApplication::setWindowIcon(programmsymbol());
    deutschEinrichten(app);
    schriftersatzEinrichten();

    QtMeldungen meldungen;
    const Ordnerlage ordner = ordnerlageDesProgramms();
    if (const QString fehler = ordnerlageAnlegen(ordner); !fehler.isEmpty()) {
        // Without a data folder no run could be kept.
        meldungen.zeigen(fehler);
        return 1;
    }

    // The data beside the program stay in use when that folder cannot be written, so that its
    // persons are shown; the user learns at once why nothing can be saved.
    if (!ordner.schreibprobe)
        meldungen.zeigen(datenordnerNurLesbarText(ordner));

    ProgrammZustand zustand(ordner);
    // A database named in the configuration is used or nothing: falling back to this computer's
    // data folder would split a person's runs between two places unnoticed.
    const Datenbankwahl wahl = datenbankWaehlen();
    if (!wahl.fehler.isEmpty()) {
        meldungen.zeigen(wahl.fehler);
        return 1;
    }
    if (wahl.datenbank()) {
        auto datenbank = PostgresAblage::ausWahl(wahl);
        if (const Dateiergebnis e = datenbank->verbinden(); !e) {
            meldungen.zeigen(PostgresAblage::nichtErreichbarText(e));
            return 1;
        }
        zustand.ablage = std::move(datenbank);
    }
    // What a save or a deletion cut short by a crash or a power loss left behind.
    if (const QString bericht = zustand.ablage->beimStartAufraeumen(zustand); !bericht.isEmpty())
        meldungen.zeigen(bericht);
    SteadyUhr uhr;
    EreignisWarten warten(uhr);
    PulseKlang klang;
    QStringList klaenge;
    for (const QString& name : Dateinamen::alleKlaenge())
        klaenge << zustand.klangdatei(name);
    klang.vorladen(klaenge);
    SaatZufall zufall(SaatZufall::keimAusTageszeit());
    QtBildschirm bildschirm;
    QtDateiauswahl dateiauswahl;
    QtServerzeit serverzeit(uhr);
    QtVorrang vorrang;
    QtDrucker drucker;

    Dienste dienste;
    Bildschirmfolge folge(dienste);
    dienste.zustand = &zustand;
    dienste.uhr = &uhr;
    dienste.warten = &warten;
    dienste.meldungen = &meldungen;
    dienste.klang = &klang;
    dienste.bildschirm = &bildschirm;
    dienste.dateiauswahl = &dateiauswahl;
    dienste.drucker = &drucker;
    dienste.navigator = &folge;
    dienste.zufall = &zufall;
    dienste.serverzeit = &serverzeit;
    dienste.vorrang = &vorrang;
    dienste.programmBeenden = [] { QCoreApplication::quit(); };

    // The screens close themselves; the program ends only through the farewell screen.
    app.setQuitOnLastWindowClosed(false);
    folge.oeffnen(Ziel::Instruktion);
    return app.exec();
}
