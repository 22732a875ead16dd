#include <gtest/gtest.h>

#include "logik/drucken/Druckerwahl.h"

namespace {

// The printer current at the start: the system's default, else the only installed printer.
TEST(Druckerwahl, DerAnfangsdruckerIstDerStandardOderDerEinzige) {
    const struct {
        QString standard;
        QStringList installiert;
        QString erwartet;
    } faelle[] = {
        {QStringLiteral("Praxis"),
         {QStringLiteral("Flur"), QStringLiteral("Praxis")},
         QStringLiteral("Praxis")},
        {QString(), {QStringLiteral("Flur")}, QStringLiteral("Flur")},
        {QString(), {QStringLiteral("Flur"), QStringLiteral("Praxis")}, QString()},
        {QString(), {}, QString()},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(anfangsdrucker(f.standard, f.installiert), f.erwartet)
            << f.installiert.join(u',').toStdString();
}

}  // namespace
