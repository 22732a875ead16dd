#include "core/Personen.h"

#include <QList>
#include <algorithm>

#include "core/Bytefolge.h"
#include "core/Windows1252.h"

namespace {

int begrenzteAnzahl(int anzahl) {
    return std::clamp(anzahl, 0, Personen::Kapazitaet);
}

void zeileSchreiben(QByteArray& bytes, const QString& text) {
    bytes.append('"');
    bytes.append(nachWindows1252(text));
    bytes.append("\"\r\n");
}

// An item is the text between the opening double quote and the next one; the rest of the line
// is skipped. A line without quotes (edited by hand) is taken whole.
QString eintragAusZeile(const QByteArray& zeile) {
    const qsizetype auf = zeile.indexOf('"');
    if (auf < 0)
        return ausWindows1252(zeile);
    const qsizetype zu = zeile.indexOf('"', auf + 1);
    const qsizetype laenge = zu < 0 ? -1 : zu - auf - 1;
    return ausWindows1252(zeile.mid(auf + 1, laenge));
}

// The non-empty lines of the file, without their line ends (CR LF, or LF alone).
QList<QByteArray> zeilen(const QByteArray& daten) {
    QList<QByteArray> ergebnis;
    for (QByteArray zeile : daten.split('\n')) {
        if (zeile.endsWith('\r'))
            zeile.chop(1);
        if (!zeile.isEmpty())
            ergebnis.append(zeile);
    }
    return ergebnis;
}

}  // namespace

int Personen::position(const QString& kennung) const {
    const int anzahl = begrenzteAnzahl(AnzahlPersonen);
    for (int i = 1; i <= anzahl; ++i)
        if (Personenliste[static_cast<size_t>(i)] == kennung)
            return i;
    return 0;
}

QByteArray personenzahlKodieren(int16_t anzahl) {
    ByteSchreiber s;
    s.int16(anzahl);
    return s.bytes();
}

int16_t personenzahlDekodieren(const QByteArray& daten) {
    ByteLeser l(daten);
    return static_cast<int16_t>(begrenzteAnzahl(l.int16()));
}

QByteArray personenlisteKodieren(const Personen& p) {
    QByteArray bytes;
    zeileSchreiben(bytes, p.Personenkennung);
    const int anzahl = begrenzteAnzahl(p.AnzahlPersonen);
    for (int i = 1; i <= anzahl; ++i)
        zeileSchreiben(bytes, p.Personenliste[static_cast<size_t>(i)]);
    return bytes;
}

void personenlisteDekodieren(const QByteArray& daten, Personen& p) {
    const QList<QByteArray> eintraege = zeilen(daten);
    p.Personenkennung = eintraege.isEmpty() ? QString() : eintragAusZeile(eintraege.first());
    const int vorhanden = static_cast<int>(std::max<qsizetype>(eintraege.size() - 1, 0));
    const int anzahl = std::min(begrenzteAnzahl(p.AnzahlPersonen), vorhanden);
    for (int i = 1; i <= anzahl; ++i)
        p.Personenliste[static_cast<size_t>(i)] = eintragAusZeile(eintraege[i]);
    p.AnzahlPersonen = static_cast<int16_t>(anzahl);
}
