#include "core/Ordnerlage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// A real write tells more than the permission bits: a stick mounted read-only, or a folder only
// root may write, shows up here.
bool nimmtDateienAuf(const QString& ordner) {
    if (!QFileInfo(ordner).isDir())
        return false;
    QTemporaryFile probe(ordner + QStringLiteral("/.schreibprobe-XXXXXX"));
    return probe.open();
}

// Installed, the stock pictures are "Standardbilder": the picture dialog offers them beside the
// user's own "Bilder", and two entries of one name could not be told apart.
QString nebenOderInstalliert(const QString& programmordner, const QString& name,
                             const QString& installierterName) {
    const QString daneben = programmordner + QLatin1Char('/') + name;
    if (QFileInfo(daneben).isDir())
        return daneben;
    return QDir::cleanPath(programmordner +
                           QStringLiteral("/../share/de.torvink.Glitzertupfjagen/") +
                           installierterName);
}

}  // namespace

Ordnerlage Ordnerlage::imProgrammordner(const QString& programmordner) {
    return {programmordner + QStringLiteral("/Daten"), programmordner + QStringLiteral("/Bilder"),
            programmordner + QStringLiteral("/Audio"), programmordner + QStringLiteral("/Bilder")};
}

Ordnerlage ordnerlageBestimmen(const QString& programmordner, const QString& xdgDatenordner,
                               const QString& heimordner) {
    Ordnerlage lage;
    lage.bilder = nebenOderInstalliert(programmordner, QStringLiteral("Bilder"),
                                       QStringLiteral("Standardbilder"));
    lage.klaenge =
        nebenOderInstalliert(programmordner, QStringLiteral("Audio"), QStringLiteral("Audio"));

    const QString portabel = programmordner + QStringLiteral("/Daten");
    if (nimmtDateienAuf(portabel)) {
        lage.daten = portabel;
        lage.eigeneBilder = programmordner + QStringLiteral("/Bilder");
        return lage;
    }
    // The XDG base directory rules: a relative value counts as unset.
    QString basis = xdgDatenordner;
    if (basis.isEmpty() || QDir::isRelativePath(basis))
        basis = heimordner + QStringLiteral("/.local/share");
    const QString eigenerOrdner = QDir::cleanPath(basis + QStringLiteral("/Glitzertupfjagen"));
    lage.daten = eigenerOrdner + QStringLiteral("/Daten");
    lage.eigeneBilder = eigenerOrdner + QStringLiteral("/Bilder");
    return lage;
}

QString ordnerlageAnlegen(const Ordnerlage& lage) {
    for (const QString& ordner : {lage.daten, lage.eigeneBilder}) {
        if (!QDir().mkpath(ordner) || !QFileInfo(ordner).isDir())
            return QStringLiteral(
                       "Der Ordner für Ihre Daten konnte nicht angelegt werden:\r\n%1\r\n"
                       "Bitte prüfen Sie die Zugriffsrechte und den freien Platz auf dem "
                       "Datenträger.")
                .arg(QDir::toNativeSeparators(ordner));
    }
    return {};
}

Ordnerlage ordnerlageDesProgramms() {
    return ordnerlageBestimmen(QCoreApplication::applicationDirPath(),
                               qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
}
