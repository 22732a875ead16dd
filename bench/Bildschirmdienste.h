#pragma once

// The services a benchmark of a screen needs besides the real screen size: silent messages, no
// printer, and a navigator that stays on the screen; and the wall time of one step.

#include <QFont>
#include <QImage>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <functional>

#include "dienste/Dienste.h"

struct StilleMeldungen : Meldungen {
    void zeigen(const QString& text) override {
        std::fprintf(stderr, "Meldung: %s\n", qPrintable(text));
    }
    void hinweisZeigen(const QString& text, const QString&) override { zeigen(text); }
};

struct KeinDrucker : Drucker {
    QStringList druckerListe() const override { return {}; }
    QString aktuellerDrucker() const override { return {}; }
    void aktuellerDruckerSetzen(const QString&) override {}
    bool zeilenDrucken(const QStringList&, const QFont&, const QString&) override { return false; }
    bool bildDrucken(const QImage&, const QString&, int, const QString&) override { return false; }
};

struct BleibenderNavigator : Navigator {
    bool oeffnen(Ziel) override { return false; }
};

inline double messen(const std::function<void()>& arbeit) {
    const auto t0 = std::chrono::steady_clock::now();
    arbeit();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
