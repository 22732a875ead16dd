/*
 * Tests anfangsdrucker, which picks the printer selected at start from the system's default
 * printer name and the list of installed printers, across four parameterized cases. A named
 * default wins even when two printers are installed. Without a default, a single installed printer
 * is taken, while two installed printers or none give an empty QString, meaning no printer is
 * chosen. NachName() is passed as gtest's generator for the case names.
 */
#include <gtest/gtest.h>

#include "logik/drucken/Druckerwahl.h"
#include "tests/support/Fallname.h"

namespace {

// The printer current at the start: the system's default, else the only installed printer.
struct Druckerlage {
    // Label of the case; the other three fields are the two inputs to anfangsdrucker and its
    // expected result.
    const char* name;
    QString standard;
    QStringList installiert;
    QString erwartet;
};

class Anfangsdrucker : public ::testing::TestWithParam<Druckerlage> {};

TEST_P(Anfangsdrucker, IstDerStandardOderDerEinzige) {
    const Druckerlage& f = GetParam();
    EXPECT_EQ(anfangsdrucker(f.standard, f.installiert), f.erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    , Anfangsdrucker,
    ::testing::Values(Druckerlage{"Standard unter zweien",
                                  QStringLiteral("Praxis"),
                                  {QStringLiteral("Flur"), QStringLiteral("Praxis")},
                                  QStringLiteral("Praxis")},
                      Druckerlage{"ohne Standard der einzige",
                                  QString(),
                                  {QStringLiteral("Flur")},
                                  QStringLiteral("Flur")},
                      Druckerlage{"ohne Standard unter zweien keiner",
                                  QString(),
                                  {QStringLiteral("Flur"), QStringLiteral("Praxis")},
                                  QString()},
                      Druckerlage{"keiner installiert", QString(), {}, QString()}),
    NachName());

}  // namespace
