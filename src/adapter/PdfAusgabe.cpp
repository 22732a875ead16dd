#include "adapter/PdfAusgabe.h"

#include <QFile>
#include <QFileInfo>

#include "core/Dateien.h"

namespace {

// Written to the end: a PDF begins with its header and ends with the end-of-file marker (a line
// break may follow). A write that failed on a full disk cuts off the end.
bool pdfVollstaendig(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly) || datei.size() < 16)
        return false;
    if (datei.read(5) != "%PDF-")
        return false;
    const qint64 endstueck = std::min<qint64>(datei.size(), 32);
    if (!datei.seek(datei.size() - endstueck))
        return false;
    return datei.read(endstueck).trimmed().endsWith("%%EOF");
}

}  // namespace

PdfAusgabe::PdfAusgabe(const QString& ziel)
    : ziel_(QFileInfo(ziel).absoluteFilePath()),
      datei_(QFileInfo(ziel_).absolutePath() + QStringLiteral("/.") + QFileInfo(ziel_).fileName() +
             QStringLiteral(".XXXXXX")) {
    offen_ = !QFileInfo(ziel_).fileName().isEmpty() && datei_.open();
    if (offen_)
        datei_.close();  // the printer opens it by its name; the name stays reserved
}

QString PdfAusgabe::vorlaeufig() const {
    return offen_ ? datei_.fileName() : QString();
}

bool PdfAusgabe::einsetzen() {
    if (!offen_ || !pdfVollstaendig(datei_.fileName()))
        return false;
    // A temporary file is private; the PDF gets the rights an old file of its name had, or those
    // a new document usually has.
    const QFileDevice::Permissions rechte =
        QFileInfo::exists(ziel_) ? QFile::permissions(ziel_)
                                 : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!datei_.setPermissions(rechte))
        return false;
    if (!dateiEinsetzen(datei_.fileName(), ziel_))
        return false;
    datei_.setAutoRemove(false);  // its name is gone: it is the target now
    return true;
}
