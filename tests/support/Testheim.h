#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

// A home of its own for one test process, removed when it ends: HOME, the XDG config, data and
// cache folders and the runtime folder (mode 0700) all point into a fresh temporary folder.
// Nothing a test does reaches the user's own: Qt's file dialogs keep their last folder in
// QtProject.conf in the config folder, and the program's data folder lies below the data folder.
// Make it before the application object, which reads the runtime folder.
class Testheim {
public:
    Testheim() : ordner_(QDir::tempPath() + QStringLiteral("/glitzer-test-XXXXXX")) {
        if (!ordner_.isValid()) {
            std::fprintf(stderr, "no temporary folder for the test's home: %s\n",
                         qPrintable(ordner_.errorString()));
            std::exit(1);
        }
        setzen("HOME", QStringLiteral("heim"));
        setzen("XDG_CONFIG_HOME", QStringLiteral("heim/.config"));
        setzen("XDG_DATA_HOME", QStringLiteral("heim/.local/share"));
        setzen("XDG_CACHE_HOME", QStringLiteral("heim/.cache"));
        const QString laufzeit = setzen("XDG_RUNTIME_DIR", QStringLiteral("laufzeit"));
        QFile::setPermissions(laufzeit, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QString setzen(const char* variable, const QString& unterordner) {
        const QString pfad = ordner_.filePath(unterordner);
        QDir().mkpath(pfad);
        qputenv(variable, QFile::encodeName(pfad));
        return pfad;
    }

    QTemporaryDir ordner_;
};
