#include "adapter/QtDrucker.h"

#include <cups/cups.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <functional>
#include <memory>

#include "adapter/PdfAusgabe.h"
#include "logik/drucken/Druckerwahl.h"

namespace {

// Whether CUPS takes jobs for the printer now. Qt hands a finished job to CUPS without looking at
// the answer, so a queue that refuses jobs would swallow the printout unnoticed. A stopped queue
// does take jobs and prints them once it is started again.
bool nimmtAuftraegeAn(const QString& drucker) {
    // Qt names an instance of a printer "printer/instance".
    const QByteArray name = drucker.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QByteArray instanz = drucker.section(QLatin1Char('/'), 1).toLocal8Bit();
    cups_dest_t* ziel = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                         instanz.isEmpty() ? nullptr : instanz.constData());
    if (!ziel)
        return false;
    const char* wert = cupsGetOption("printer-is-accepting-jobs", ziel->num_options, ziel->options);
    const bool nimmtAn = !wert || qstrcmp(wert, "false") != 0;
    cupsFreeDests(1, ziel);
    return nimmtAn;
}

// One print job from begin to end: to the printer `drucker`, or into the PDF file `pdfDatei`
// when that is not empty. `einrichten` sets the page up before the job begins and `malen` draws
// it; either returns false to give up. Every step is checked: false when nothing (or not all)
// was printed.
bool auftragAusfuehren(const QString& dokumentname, const QString& drucker, const QString& pdfDatei,
                       const std::function<bool(QPrinter&)>& einrichten,
                       const std::function<bool(QPrinter&, QPainter&)>& malen) {
    std::unique_ptr<PdfAusgabe> ausgabe;
    std::unique_ptr<QPrinter> geraet;
    if (pdfDatei.isEmpty()) {
        if (drucker.isEmpty())
            return false;
        geraet = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(drucker),
                                            QPrinter::HighResolution);
        // A printer that is gone makes QPrinter fall back to the default printer, or to a PDF.
        if (geraet->outputFormat() != QPrinter::NativeFormat || geraet->printerName() != drucker)
            return false;
        if (!nimmtAuftraegeAn(drucker))
            return false;
    } else {
        ausgabe = std::make_unique<PdfAusgabe>(pdfDatei);
        if (ausgabe->vorlaeufig().isEmpty())
            return false;
        geraet = std::make_unique<QPrinter>(QPrinter::HighResolution);
        geraet->setOutputFormat(QPrinter::PdfFormat);
        geraet->setOutputFileName(ausgabe->vorlaeufig());
    }
    geraet->setDocName(dokumentname);
    geraet->setCreator(QStringLiteral("Glitzertupfjagen"));
    if (!einrichten(*geraet))
        return false;

    QPainter maler;
    if (!maler.begin(geraet.get()))
        return false;
    const bool gemalt = malen(*geraet, maler);
    // Ended in any case, so that the job is not left open; to a printer it then goes out.
    const bool beendet = maler.end();
    if (!gemalt || !beendet)
        return false;
    return !ausgabe || ausgabe->einsetzen();
}

// Line after line from the top left corner of the printable area; a line that does not fit on
// the page any more begins the next one.
bool zeilenMalen(QPrinter& geraet, QPainter& maler, const QStringList& zeilen,
                 const QFont& schrift) {
    maler.setFont(schrift);
    const QFontMetrics masse(schrift, &geraet);
    const int zeilenhoehe = masse.lineSpacing();
    const int seitenhoehe = geraet.height();
    int oben = 0;
    for (const QString& zeile : zeilen) {
        if (oben > 0 && oben + zeilenhoehe > seitenhoehe) {
            if (!geraet.newPage())
                return false;
            oben = 0;
        }
        // A line of a single space draws nothing and so stays blank.
        maler.drawText(0, oben + masse.ascent(), zeile);
        oben += zeilenhoehe;
    }
    return true;
}

// The page of a picture: the printable area less the margin, the title strip at its top (when
// there is a title) and the picture's area below it.
struct Bildseite {
    QFont titelschrift{QStringLiteral("Arial"), 12, QFont::Bold};
    QRectF titel;
    QRectF bild;
};

Bildseite bildseiteAufteilen(const QPrinter& geraet, bool mitTitel, int rand) {
    Bildseite seite;
    seite.bild = QRectF(0, 0, geraet.width(), geraet.height()).adjusted(rand, rand, -rand, -rand);
    if (mitTitel) {
        const QFontMetrics masse(seite.titelschrift, &geraet);
        seite.titel = QRectF(seite.bild.left(), seite.bild.top(), seite.bild.width(),
                             masse.lineSpacing() * 1.5);
        seite.bild.setTop(seite.titel.bottom());
    }
    return seite;
}

// The picture as large as fits, centred, drawn straight into its place: scaling it first would
// cost ten times as long.
void bildMalen(QPainter& maler, const Bildseite& seite, const QImage& bild, const QString& titel) {
    if (!titel.isEmpty()) {
        maler.setFont(seite.titelschrift);
        maler.drawText(seite.titel, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, titel);
    }
    QRectF ziel(QPointF(0, 0), QSizeF(bild.size()).scaled(seite.bild.size(), Qt::KeepAspectRatio));
    ziel.moveCenter(seite.bild.center());
    maler.setRenderHint(QPainter::SmoothPixmapTransform);
    maler.drawImage(ziel, bild);
}

}  // namespace

QtDrucker::QtDrucker(QString dokumentname) : dokumentname_(std::move(dokumentname)) {}

QStringList QtDrucker::druckerListe() const {
    return QPrinterInfo::availablePrinterNames();
}

QString QtDrucker::aktuellerDrucker() const {
    if (!aktuell_)
        aktuell_ = anfangsdrucker(QPrinterInfo::defaultPrinterName(), druckerListe());
    return *aktuell_;
}

bool QtDrucker::druckdienstErreichbar() const {
    // The scheduler libcups would ask (CUPS_SERVER, client.conf, or the local socket).
    http_t* verbindung = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                      1, 5000, nullptr);
    if (!verbindung)
        return false;
    httpClose(verbindung);
    return true;
}

void QtDrucker::aktuellerDruckerSetzen(const QString& name) {
    aktuell_ = name;
}

bool QtDrucker::zeilenDrucken(const QStringList& zeilen, const QFont& schrift,
                              const QString& pdfDatei) {
    return auftragAusfuehren(
        dokumentname_, aktuellerDrucker(), pdfDatei, [](QPrinter&) { return true; },
        [&](QPrinter& geraet, QPainter& maler) {
            return zeilenMalen(geraet, maler, zeilen, schrift);
        });
}

bool QtDrucker::bildDrucken(const QImage& bild, const QString& titel, int rand,
                            const QString& pdfDatei) {
    if (bild.isNull() || rand < 0)
        return false;
    return auftragAusfuehren(
        dokumentname_, aktuellerDrucker(), pdfDatei,
        [&](QPrinter& geraet) {
            // Room for the picture must be left once the margin and the title are taken off.
            return geraet.setPageOrientation(QPageLayout::Landscape) &&
                   !bildseiteAufteilen(geraet, !titel.isEmpty(), rand).bild.isEmpty();
        },
        [&](QPrinter& geraet, QPainter& maler) {
            bildMalen(maler, bildseiteAufteilen(geraet, !titel.isEmpty(), rand), bild, titel);
            return true;
        });
}
