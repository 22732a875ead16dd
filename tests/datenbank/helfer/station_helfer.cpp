// One training computer saving runs into the database, as the save screen does: load the
// person's runs, append one, save. Several of these run at once in the stations test.
//   station_helfer HOST DATENBANK BENUTZER STATION KENNUNG LAEUFE ERSTER_MEDIAN [trainieren]
// With "trainieren" it holds the person as a training station does, for the whole time.
// Exit 0 when every run was saved; otherwise the failure on stderr and exit 1.
#include <QCoreApplication>
#include <QDate>
#include <cstdio>

#include "core/ProgrammZustand.h"
#include "adapter/datenbank/PostgresAblage.h"

namespace {

int fehler(const char* was, const Dateiergebnis& e) {
    std::fprintf(stderr, "%s: %s\n", was, qPrintable(dateifehlerGrund(e)));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool trainieren = argc == 9 && QByteArray(argv[8]) == "trainieren";
    if (argc != 8 && !trainieren) {
        std::fprintf(stderr, "usage: %s HOST DB USER STATION KENNUNG LAEUFE ERSTER_MEDIAN\n",
                     argv[0]);
        return 2;
    }
    const QString kennung = QString::fromUtf8(argv[5]);
    const int laeufe = QByteArray(argv[6]).toInt();
    const int ersterMedian = QByteArray(argv[7]).toInt();
    auto ablage = std::make_shared<PostgresAblage>(
        std::vector<std::pair<QByteArray, QByteArray>>{
            {"host", argv[1]}, {"dbname", argv[2]}, {"user", argv[3]}},
        QString::fromUtf8(argv[4]));
    if (const Dateiergebnis e = ablage->verbinden(); !e)
        return fehler("verbinden", e);
    ProgrammZustand z(QStringLiteral("/kein/programmordner"));
    z.ablage = ablage;

    if (!ablage->personenzahlLaden(z) || !ablage->personenlisteLaden(z))
        return fehler("Liste laden", z.personenlisteFehler);
    if (z.personen.position(kennung) == 0) {
        const Personen vorher = z.personen;
        z.personen.AnzahlPersonen = static_cast<int16_t>(z.personen.AnzahlPersonen + 1);
        z.personen.Personenliste[static_cast<size_t>(z.personen.AnzahlPersonen)] = kennung;
        if (const Dateiergebnis e = ablage->personenzahlUndListeSpeichern(z, vorher); !e)
            return fehler("anlegen", e);
    }
    z.personen.Personenkennung = kennung;
    if (trainieren)
        if (const Dateiergebnis e = ablage->trainingBeginnen(z); !e)
            return fehler("trainieren", e);
    for (int i = 0; i < laeufe; ++i) {
        if (const Dateiergebnis e = ablage->ergebnisseLaden(z); !e)
            return fehler("laden", e);
        Ergebnisse& erg = z.ergebnisse;
        const int k = ++erg.AnzahlMessungen;
        erg.Datum[static_cast<size_t>(k)] = datumAlsTage(QDate::currentDate());
        erg.Median[static_cast<size_t>(k)] = static_cast<int16_t>(ersterMedian + i);
        erg.AnzahlGueltigerReaktionen[static_cast<size_t>(k)] = 40;
        for (int t = 1; t <= 40; ++t)
            erg.Reaktionszeiten(k, t) = static_cast<int16_t>(200 + t);
        if (const Dateiergebnis e = ablage->ergebnisseSpeichern(z); !e)
            return fehler("speichern", e);
    }
    return 0;
}
