/*
 * Turns the installed printers and the printer box's text into box contents, a print target and
 * the German message texts of printing, without calling a printing service itself.
 * druckerboxFuellen and druckzielBestimmen form a pair: the first puts the PDF entry after the
 * printers, the second reads a chosen text back, so both rely on pdfEintrag. nichtsGedrucktText
 * picks the reason a printout failed by checking in a fixed order.
 */
#include "logik/drucken/Druckerwahl.h"

#include <QDir>

Druckerbox druckerboxFuellen(const QStringList& installiert, const QString& aktuell) {
    Druckerbox box;
    box.eintraege = installiert;
    box.eintraege << pdfEintrag();
    if (!aktuell.isEmpty())
        box.gewaehlt = static_cast<int>(installiert.lastIndexOf(aktuell));
    return box;
}

QString pdfEintrag() {
    return QStringLiteral("PDF-Datei …");
}

Druckziel druckzielBestimmen(const QString& boxtext, const QStringList& installiert) {
    Druckziel ziel;
    if (boxtext.isEmpty()) {
        ziel.keinDruckerGewaehlt = true;
        return ziel;
    }
    if (installiert.contains(boxtext)) {
        ziel.neuerDrucker = boxtext;
        return ziel;
    }
    // A printer that happens to carry the entry's name is chosen above as the printer it is.
    ziel.pdfDatei = boxtext == pdfEintrag();
    return ziel;
}

QString keinDruckerGewaehltText() {
    return QStringLiteral("Sie haben keinen Drucker ausgewählt!");
}

QString keinDruckerGewaehltTitel() {
    return QStringLiteral("Error");
}

QString anfangsdrucker(const QString& standarddrucker, const QStringList& installiert) {
    if (!standarddrucker.isEmpty())
        return standarddrucker;
    // Without a standard printer a single installed one is taken; with several none is, and the
    // user must choose.
    return installiert.size() == 1 ? installiert.front() : QString();
}

QString nichtsGedrucktText(const QString& drucker, const QStringList& installiert,
                           bool druckdienstErreichbar, Druckgegenstand was) {
    const QString alsDatei =
        QStringLiteral("\n\nSie können %1 stattdessen über „%2“ als Datei speichern.")
            .arg(was == Druckgegenstand::Statistik ? QStringLiteral("die Statistik")
                                                   : QStringLiteral("die Verlaufsgrafik"),
                 pdfEintrag());
    // Checked before the empty list, since an unreachable service lists no printers either; both
    // cases offer the PDF entry instead.
    if (!druckdienstErreichbar)
        return QStringLiteral(
                   "Es wurde nichts gedruckt: Der Druckdienst dieses Computers antwortet nicht, "
                   "daher ist kein Drucker erreichbar.") +
               alsDatei;
    if (installiert.isEmpty())
        return QStringLiteral(
                   "Es wurde nichts gedruckt: Auf diesem Computer ist kein Drucker eingerichtet.") +
               alsDatei;
    if (drucker.isEmpty())
        return QStringLiteral(
            "Es wurde nichts gedruckt: Auf diesem Computer ist kein Standarddrucker "
            "festgelegt.\n\nBitte wählen Sie einen Drucker aus der Druckerliste aus und "
            "drücken Sie dann noch einmal „Drucken“.");
    // A printer still set but gone from the list is named in the message.
    if (!installiert.contains(drucker))
        return QStringLiteral(
                   "Es wurde nichts gedruckt: Der Drucker „%1“ ist auf diesem Computer nicht "
                   "mehr eingerichtet.\n\nBitte wählen Sie einen Drucker aus der Druckerliste "
                   "aus und drücken Sie dann noch einmal „Drucken“.")
            .arg(drucker);
    return QStringLiteral(
               "Es wurde nichts gedruckt: Der Drucker „%1“ hat den Auftrag nicht "
               "angenommen.\n\nBitte prüfen Sie, ob er eingeschaltet und bereit ist.")
        .arg(drucker);
}

QString pdfNichtGeschriebenText(const QString& pfad) {
    // The path is shown with the platform's separators.
    return QStringLiteral(
               "Die PDF-Datei\n%1\nkonnte nicht geschrieben werden; es wurde nichts "
               "gespeichert.\n\nBitte prüfen Sie, ob der Ordner beschreibbar ist und "
               "genügend Platz hat.")
        .arg(QDir::toNativeSeparators(pfad));
}

QString pdfVorschlag(const QString& ordner, const QString& personenkennung, Druckgegenstand was) {
    const QString art =
        was == Druckgegenstand::Statistik ? QStringLiteral("Statistik") : QStringLiteral("Verlauf");
    // Example: folder D, identification K and the chart give D/K_Verlauf.pdf.
    return QDir(ordner).filePath(personenkennung + u'_' + art + QStringLiteral(".pdf"));
}

QString pdfDialogTitel(Druckgegenstand was) {
    return was == Druckgegenstand::Statistik
               ? QStringLiteral("Statistik als PDF-Datei speichern")
               : QStringLiteral("Verlaufsgrafik als PDF-Datei speichern");
}
