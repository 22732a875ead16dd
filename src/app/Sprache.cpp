#include "app/Sprache.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <optional>

namespace {
// LC_ALL as the desktop set it (none: unset), kept between the two calls.
std::optional<QByteArray> desktopLcAll;
bool vorbereitet = false;
}  // namespace

void deutschVorbereiten() {
    vorbereitet = true;
    if (qEnvironmentVariableIsSet("LC_ALL"))
        desktopLcAll = qgetenv("LC_ALL");
    // LC_ALL comes first wherever Qt looks for the locale.
    qputenv("LC_ALL", "de_DE.UTF-8");
}

bool deutschEinrichten(QCoreApplication& app) {
    if (vorbereitet) {
        vorbereitet = false;
        if (desktopLcAll)
            qputenv("LC_ALL", *desktopLcAll);
        else
            qunsetenv("LC_ALL");
        std::setlocale(LC_ALL, "");
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Owned by the application, so that it lives as long as the dialogs that use it.
    auto* qtTexte = new QTranslator(&app);
    if (!qtTexte->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtTexte;
        return false;
    }
    return QCoreApplication::installTranslator(qtTexte);
}
