#pragma once

#include <QString>
#include <QTemporaryFile>

// A PDF file that appears only whole. The printer writes a temporary file in the target's folder,
// which takes the target's place once it is a complete PDF and on the disk. Until then, and
// whenever a step fails, a file of the target's name stays as it was, and the temporary file is
// removed when this object goes.
class PdfAusgabe {
public:
    explicit PdfAusgabe(const QString& ziel);

    // The file the printer is to write; empty when the folder takes no new file (no folder, no
    // write permission, a full disk).
    QString vorlaeufig() const;
    // Puts the finished file in the target's place. False when it is not a complete PDF or could
    // not be put there.
    bool einsetzen();

private:
    QString ziel_;
    QTemporaryFile datei_;
    bool offen_ = false;
};
