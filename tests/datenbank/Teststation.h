#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QTime>
#include <memory>
#include <vector>

#include "adapter/datenbank/PostgresAblage.h"
#include "core/ProgrammZustand.h"

// The program state of one station on the database store, with the steps the screens take.
// Without a program folder unless `programmordner` names one (the spool of waiting runs lives
// in its data folder).
struct Station {
    explicit Station(std::shared_ptr<PostgresAblage> a,
                     const QString& programmordner = QStringLiteral("/kein/programmordner"))
        : ablage(std::move(a)), z(programmordner) {
        z.ablage = ablage;
    }

    void listeLaden() {
        ASSERT_TRUE(ablage->personenzahlLaden(z));
        ASSERT_TRUE(ablage->personenlisteLaden(z));
    }
    // Creates the person as the main menu does: appended to the list, count and list saved.
    void anlegen(const QString& kennung) {
        const Personen vorher = z.personen;
        z.personen.AnzahlPersonen = static_cast<int16_t>(z.personen.AnzahlPersonen + 1);
        z.personen.Personenliste[static_cast<size_t>(z.personen.AnzahlPersonen)] = kennung;
        z.personen.Personenkennung = kennung;
        ASSERT_TRUE(ablage->personenzahlUndListeSpeichern(z, vorher));
    }
    // Ends a run as the save screen does: load, append, save; returns what the save said.
    Dateiergebnis laufBeenden(int16_t median, int zeiten) {
        EXPECT_TRUE(ablage->ergebnisseLaden(z));
        Ergebnisse& e = z.ergebnisse;
        const int k = ++e.AnzahlMessungen;
        e.Reservewert[k] = e.Reservewert[k - 1];
        e.Datum[k] = datumAlsTage(QDate(2026, 12, 17)) + k;
        e.Uhrzeit[k] = uhrzeitAlsTagesbruchteil(QTime(9, 41, k % 60));
        e.Median[k] = median;
        e.NaechsteSollzeit[k] = static_cast<int16_t>(median + 7);
        e.Mittelwert[k] = median + 1.0 / 3.0;
        e.Standardabweichung[k] = 0.1 + k;
        e.Auslassungen[k] = 3;
        e.Fehlerrueckmeldungen[k] = -2;
        e.AnzahlGueltigerReaktionen[k] = static_cast<int16_t>(zeiten);
        for (int i = 1; i <= zeiten; ++i)
            e.Reaktionszeiten(k, i) = static_cast<int16_t>(median - 50 + i % 100);
        return ablage->ergebnisseSpeichern(z);
    }
    void laufSpeichern(int16_t median, int zeiten) {
        const Dateiergebnis e = laufBeenden(median, zeiten);
        ASSERT_TRUE(e) << dateifehlerZusatz(e).toStdString();
    }
    std::vector<int16_t> mediane() {
        EXPECT_TRUE(ablage->ergebnisseLaden(z));
        std::vector<int16_t> m;
        for (int k = 1; k <= z.ergebnisse.AnzahlMessungen; ++k)
            m.push_back(z.ergebnisse.Median[static_cast<size_t>(k)]);
        return m;
    }

    std::shared_ptr<PostgresAblage> ablage;
    ProgrammZustand z;
};
