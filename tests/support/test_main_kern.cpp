// Test entry point of the core and logic tests: a QCoreApplication with the German locale and a
// home of its own, no window system at all.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>

#include "tests/support/Testheim.h"

int main(int argc, char** argv) {
    const Testheim heim;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
