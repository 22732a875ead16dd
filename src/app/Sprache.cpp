#include "app/Sprache.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool deutschEinrichten(QCoreApplication& app) {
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
