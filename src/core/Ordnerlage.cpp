/*
 * Finds and prepares the program's folders. ordnerlageDesProgramms feeds the program folder,
 * XDG_DATA_HOME and the home folder into ordnerlageBestimmen, which only computes paths.
 * ordnerlageAnlegen then creates the data folder and the folder for the user's own pictures. A
 * write probe runs only for a Daten folder beside the program. datenordnerNurLesbarText turns the
 * result of that probe into a message for the user.
 */
#include "core/Ordnerlage.h"

#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "core/Dateien.h"

namespace {

// A real write tells more than the permission bits: a stick mounted read-only, a folder only
// root may write or a file system without free inodes shows up here.
Dateiergebnis schreibprobe(const QString& ordner) {
    // mkstemp replaces the XXXXXX in place, so the template must be a writable byte buffer in the
    // file system's encoding.
    QByteArray vorlage = QFile::encodeName(ordner + QStringLiteral("/.schreibprobe-XXXXXX"));
    const int fd = ::mkstemp(vorlage.data());
    if (fd < 0)
        return Dateiergebnis::ausFehlernummer(errno, ordner);
    ::close(fd);
    ::unlink(vorlage.constData());
    return Dateiergebnis::gelungen();
}

// Installed, the stock pictures are "Standardbilder": the picture dialog offers them beside the
// user's own "Bilder", and two entries of one name could not be told apart.
QString nebenOderInstalliert(const QString& programmordner, const QString& name,
                             const QString& installierterName) {
    const QString daneben = programmordner + QLatin1Char('/') + name;
    // A folder of that name beside the program wins, as in the build folder or a portable copy.
    if (QFileInfo(daneben).isDir())
        return daneben;
    // cleanPath resolves the "..": a program in /opt/x/bin gets /opt/x/share/…/Standardbilder.
    return QDir::cleanPath(programmordner +
                           QStringLiteral("/../share/de.torvink.Glitzertupfjagen/") +
                           installierterName);
}

}  // namespace

Ordnerlage Ordnerlage::imProgrammordner(const QString& programmordner) {
    // Both picture entries point at the same Bilder folder, and the write probe counts as passed
    // without being run.
    return {programmordner + QStringLiteral("/Daten"), programmordner + QStringLiteral("/Bilder"),
            programmordner + QStringLiteral("/Audio"), programmordner + QStringLiteral("/Bilder"),
            Dateiergebnis::gelungen()};
}

Ordnerlage ordnerlageBestimmen(const QString& programmordner, const QString& xdgDatenordner,
                               const QString& heimordner) {
    Ordnerlage lage;
    lage.bilder = nebenOderInstalliert(programmordner, QStringLiteral("Bilder"),
                                       QStringLiteral("Standardbilder"));
    lage.klaenge =
        nebenOderInstalliert(programmordner, QStringLiteral("Audio"), QStringLiteral("Audio"));

    const QString portabel = programmordner + QStringLiteral("/Daten");
    if (QFileInfo(portabel).isDir()) {
        lage.daten = portabel;
        lage.eigeneBilder = programmordner + QStringLiteral("/Bilder");
        // A failed probe does not change the choice; the data stay here and are used read-only.
        lage.schreibprobe = schreibprobe(portabel);
        return lage;
    }
    // The XDG base directory rules: a relative value counts as unset.
    QString basis = xdgDatenordner;
    // Example: XDG_DATA_HOME set to "data" or unset gives <home>/.local/share.
    if (basis.isEmpty() || QDir::isRelativePath(basis))
        basis = heimordner + QStringLiteral("/.local/share");
    const QString eigenerOrdner = QDir::cleanPath(basis + QStringLiteral("/Glitzertupfjagen"));
    lage.daten = eigenerOrdner + QStringLiteral("/Daten");
    lage.eigeneBilder = eigenerOrdner + QStringLiteral("/Bilder");
    // No write probe runs on this branch, and the folders may not exist until ordnerlageAnlegen
    // runs.
    return lage;
}

QString ordnerlageAnlegen(const Ordnerlage& lage) {
    // The data folder comes first, and the first failure returns, so the pictures folder is not
    // tried after a failed data folder.
    for (const QString& ordner : {lage.daten, lage.eigeneBilder}) {
        if (const Dateiergebnis e = privatenOrdnerAnlegen(ordner); !e)
            return QStringLiteral(
                       "Der Ordner für Ihre Daten konnte nicht angelegt werden:\r\n%1\r\n%2")
                .arg(QDir::toNativeSeparators(ordner), dateifehlerGrund(e));
    }
    return {};
}

QString datenordnerNurLesbarText(const Ordnerlage& lage) {
    // The lines are separated by CR LF, and the folder is shown with the platform's own
    // separators.
    return QStringLiteral(
               "Im Datenordner\r\n%1\r\nkann nichts gespeichert werden.\r\n%2\r\n"
               "Die vorhandenen Daten lassen sich ansehen (Statistik und Verlaufsgrafik); neue "
               "Personen, Einstellungen und Trainingsergebnisse können erst gespeichert werden, "
               "wenn der Ordner wieder beschreibbar ist.")
        .arg(QDir::toNativeSeparators(lage.daten), dateifehlerGrund(lage.schreibprobe));
}

Ordnerlage ordnerlageDesProgramms() {
    return ordnerlageBestimmen(QCoreApplication::applicationDirPath(),
                               qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
}
