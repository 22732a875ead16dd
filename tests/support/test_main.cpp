// Test entry point: a QApplication on the offscreen platform (1024 x 768 at 96 DPI) unless a
// platform was chosen, with the German locale and a home of its own, before any test runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>

#include "tests/support/Testheim.h"
#include "werkzeug/Bildschirmwerkzeug.h"

int main(int argc, char** argv) {
    // Test processes run in parallel: each writes its own screen file, removed once Qt has read it.
    QString konfig;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        konfig =
            QDir::tempPath() +
            QStringLiteral("/glitzer-offscreen-%1.json").arg(QCoreApplication::applicationPid());
        QFile f(konfig);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            f.write(R"({"screens":[{"name":"S1","x":0,"y":0,"width":1024,"height":768,)"
                    R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
            f.close();
        }
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + konfig).toUtf8());
    }
    const Testheim heim;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    if (!konfig.isEmpty())
        QFile::remove(konfig);
    schriftersatzEinrichten();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
