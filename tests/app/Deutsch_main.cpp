// The entry point of the language tests starts as the program does: German prepared before the
// application object, set up right after it, on whatever locale the desktop gave (CTest runs it
// with LANG=C and with LANG=en_US.UTF-8).
#include <gtest/gtest.h>

#include <QApplication>

#include "app/Sprache.h"
#include "tests/support/Testheim.h"
#include "werkzeug/Bildschirmwerkzeug.h"

bool qtTexteGeladen = false;

int main(int argc, char** argv) {
    // Listing the tests at build time has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const Testheim heim;
    deutschVorbereiten();
    QApplication app(argc, argv);
    qtTexteGeladen = deutschEinrichten(app);
    schriftersatzEinrichten();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
