#pragma once

#include <QString>
#include <optional>

#include "dienste/Dienste.h"

// The printers of the platform (CUPS, through Qt PrintSupport) and PDF files. The current printer
// is at first the system's default printer (or the only one installed, see anfangsdrucker),
// asked for when it is first needed, so that starting the program never waits for the printing
// system.
class QtDrucker : public Drucker {
public:
    // `dokumentname` names every print job in the printer queue and in the PDF files.
    explicit QtDrucker(QString dokumentname = QStringLiteral("Glitzertupfjagen"));

    QStringList druckerListe() const override;
    QString aktuellerDrucker() const override;
    bool druckdienstErreichbar() const override;
    void aktuellerDruckerSetzen(const QString& name) override;
    bool zeilenDrucken(const QStringList& zeilen, const QFont& schrift,
                       const QString& pdfDatei) override;
    bool bildDrucken(const QImage& bild, const QString& titel, int rand,
                     const QString& pdfDatei) override;

private:
    QString dokumentname_;
    mutable std::optional<QString> aktuell_;
};
