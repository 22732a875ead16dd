#include "core/Dateien.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool ordnerAnlegen(const QString& pfad) {
    return QDir().mkpath(QFileInfo(pfad).absolutePath());
}

// Writes the whole file anew through a temporary file in the same folder, so that a crash or a
// full disk leaves either the old or the new file, never a half-written one.
bool sicherSchreiben(const QString& pfad, const QByteArray& inhalt) {
    if (!ordnerAnlegen(pfad))
        return false;
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    if (datei.write(inhalt) != inhalt.size()) {
        datei.cancelWriting();
        return false;
    }
    return datei.commit();
}

}  // namespace

bool dateiLesen(const QString& pfad, QByteArray& inhalt) {
    inhalt.clear();
    const QFileInfo info(pfad);
    if (!info.exists())
        return true;
    if (info.isDir())
        return false;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    QByteArray gelesen = datei.readAll();
    if (datei.error() != QFileDevice::NoError)
        return false;
    inhalt = std::move(gelesen);
    return true;
}

bool dateiLesenOderAnlegen(const QString& pfad, QByteArray& inhalt) {
    inhalt.clear();
    if (!QFileInfo::exists(pfad)) {
        if (!ordnerAnlegen(pfad))
            return false;
        // NewOnly: never truncate a file that appeared in the meantime.
        QFile neu(pfad);
        if (!neu.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !QFileInfo::exists(pfad))
            return false;
    }
    return dateiLesen(pfad, inhalt);
}

QByteArray dateiLesenOderAnlegen(const QString& pfad) {
    QByteArray inhalt;
    dateiLesenOderAnlegen(pfad, inhalt);
    return inhalt;
}

bool dateiUeberschreiben(const QString& pfad, const QByteArray& inhalt) {
    // The old bytes are needed to keep its tail; a file that cannot be read is left alone.
    QByteArray alt;
    if (!dateiLesen(pfad, alt))
        return false;
    QByteArray neu = inhalt;
    if (alt.size() > inhalt.size())
        neu.append(alt.mid(inhalt.size()));
    return sicherSchreiben(pfad, neu);
}

bool dateiErsetzen(const QString& pfad, const QByteArray& inhalt) {
    return sicherSchreiben(pfad, inhalt);
}
