/*
 * Keeps single runs that could not be saved as files in the spool folder and reads them back.
 * ablegen() copies one run into position 1 of a fresh Ergebnisse. It writes a header line, the
 * origin line, the hex identifier line and the encoded results through dateiErsetzen(). wartende()
 * lists the files in name order, which is the order in which they were kept. lesen() parses one
 * back and accepts it only when all parts are present, and entfernen() deletes a delivered one.
 * laufBeschreibung() and ausgeliefertText() turn delivered runs into the user's message.
 */
#include "adapter/datenbank/Laufspool.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Dateien.h"

namespace {

// The first bytes of every spool file. lesen() rejects any file that does not begin with exactly
// this line, newline included.
const QByteArray kopf = "Glitzertupfjagen wartender Lauf 1\n";
const QString endung = QStringLiteral(".lauf");

}  // namespace

Dateiergebnis Laufspool::ablegen(const QString& kennung, const QByteArray& herkunft,
                                 const Ergebnisse& e, int k) {
    if (Dateiergebnis f = privatenOrdnerAnlegen(ordner_); !f)
        return f;
    // Whatever k was, run k of e becomes the only run, at position 1, which is where lesen() and
    // laufBeschreibung() look for it.
    Ergebnisse einer;
    einer.leeren();
    einer.AnzahlMessungen = 1;
    einer.Datum[1] = e.Datum[static_cast<size_t>(k)];
    einer.Uhrzeit[1] = e.Uhrzeit[static_cast<size_t>(k)];
    einer.Median[1] = e.Median[static_cast<size_t>(k)];
    einer.NaechsteSollzeit[1] = e.NaechsteSollzeit[static_cast<size_t>(k)];
    einer.Reservewert[1] = e.Reservewert[static_cast<size_t>(k)];
    einer.Mittelwert[1] = e.Mittelwert[static_cast<size_t>(k)];
    einer.Standardabweichung[1] = e.Standardabweichung[static_cast<size_t>(k)];
    einer.AnzahlGueltigerReaktionen[1] = e.AnzahlGueltigerReaktionen[static_cast<size_t>(k)];
    einer.Auslassungen[1] = e.Auslassungen[static_cast<size_t>(k)];
    einer.Fehlerrueckmeldungen[1] = e.Fehlerrueckmeldungen[static_cast<size_t>(k)];
    // The copy is bounded twice, by the run's own count of valid reactions and by MaxReaktionen,
    // so a count above the table's size copies only what fits.
    for (int i = 1; i <= einer.AnzahlGueltigerReaktionen[1] && i <= Ergebnisse::MaxReaktionen; ++i)
        einer.Reaktionszeiten(1, i) = e.Reaktionszeiten(k, i);
    // The identifier as hex: any character survives, and the line stays one line.
    const QByteArray inhalt =
        kopf + herkunft + '\n' + kennung.toUtf8().toHex() + '\n' + ergebnisseKodieren(einer);
    // Named by the time it was kept, so that the runs are delivered in that order.
    const QString name =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz")) +
        QLatin1Char('-') + QString::fromLatin1(herkunft) + endung;
    // The timestamp fields are zero-padded and fixed in width, so the plain name sort in
    // wartende() is also a sort by time.
    return dateiErsetzen(ordner_ + QLatin1Char('/') + name, inhalt);
}

QStringList Laufspool::wartende() const {
    // Asked before every load and save: the names are matched here, as a name filter would compile
    // a regular expression at every call.
    const QDir ordner(ordner_);
    QStringList dateien;
    // Hidden files are listed too, and the suffix is compared without regard to case. A folder
    // that does not exist yet gives an empty list.
    for (const QString& name : ordner.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (name.endsWith(endung, Qt::CaseInsensitive))
            dateien << ordner.filePath(name);
    return dateien;
}

bool Laufspool::lesen(const QString& datei, Lauf& lauf) {
    QByteArray inhalt;
    if (!dateiLesen(datei, inhalt) || !inhalt.startsWith(kopf))
        return false;
    // ende1 ends the origin line and ende2 the identifier line. If either newline is missing, the
    // file is no run.
    const qsizetype ende1 = inhalt.indexOf('\n', kopf.size());
    const qsizetype ende2 = ende1 < 0 ? -1 : inhalt.indexOf('\n', ende1 + 1);
    if (ende2 < 0)
        return false;
    lauf.datei = datei;
    lauf.herkunft = inhalt.mid(kopf.size(), ende1 - kopf.size());
    // An empty identifier line leaves kennung empty, which the check below rejects.
    lauf.kennung = QString::fromUtf8(QByteArray::fromHex(inhalt.mid(ende1 + 1, ende2 - ende1 - 1)));
    ergebnisseDekodieren(inhalt.mid(ende2 + 1), lauf.ergebnisse);
    // lauf is partly filled even when false is returned, so only the return value tells whether it
    // holds a run. The origin must be exactly 36 bytes, and the results must hold exactly one run,
    // as ablegen() writes them.
    return !lauf.kennung.isEmpty() && lauf.herkunft.size() == 36 &&
           lauf.ergebnisse.AnzahlMessungen == 1;
}

Dateiergebnis Laufspool::entfernen(const QString& datei) {
    if (!QFile::remove(datei))
        return Dateiergebnis::mit(Dateifehler::Sonstiger, datei);
    // A failed removal is reported with the file's path. On success the result is that of
    // synchronising the file's folder.
    return ordnerSynchronisieren(QFileInfo(datei).absolutePath());
}

QString laufBeschreibung(const Laufspool::Lauf& lauf) {
    const Ergebnisse& e = lauf.ergebnisse;
    // Datum counts days and Uhrzeit is a fraction of a day, each converted by the core helpers.
    // The first arg fills %1 to %3, and the second fills %4 with the median.
    return QStringLiteral("%1: Training vom %2 um %3 Uhr, Median %4 ms")
        .arg(lauf.kennung, tageAlsDatum(e.Datum[1]).toString(QStringLiteral("dd.MM.yyyy")),
             tagesbruchteilAlsUhrzeit(e.Uhrzeit[1]).toString(QStringLiteral("HH:mm:ss")))
        .arg(e.Median[1]);
}

QString ausgeliefertText(const QStringList& laeufe) {
    // A message box stays readable: a spool that grew over weeks is told in part.
    constexpr qsizetype hoechstens = 10;
    const qsizetype anzahl = laeufe.size();
    QString text =
        anzahl == 1
            ? QStringLiteral(
                  "Ein Trainingsergebnis, das wegen einer unterbrochenen Verbindung zur Datenbank "
                  "auf diesem Computer zwischengespeichert war, ist jetzt in der Datenbank "
                  "gespeichert:")
            : QStringLiteral(
                  "%1 Trainingsergebnisse, die wegen einer unterbrochenen Verbindung zur "
                  "Datenbank auf diesem Computer zwischengespeichert waren, sind jetzt in der "
                  "Datenbank gespeichert:")
                  .arg(anzahl);
    // Example: 13 descriptions give the heading, ten lines and "und 3 weitere.". An empty list
    // gets the plural heading with 0 and no lines.
    for (qsizetype i = 0; i < anzahl && i < hoechstens; ++i)
        text += QStringLiteral("\r\n") + laeufe[i];
    if (anzahl > hoechstens)
        text += QStringLiteral("\r\nund %1 weitere.").arg(anzahl - hoechstens);
    return text;
}
