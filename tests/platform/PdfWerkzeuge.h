#pragma once

// Reading printed PDF files back with the poppler tools (pdftotext, pdfinfo, pdfimages,
// pdftoppm), which scripts/setup.sh installs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/statistics/Textausgabe.h"

namespace pdf {

// Whether the file is a whole PDF: CUPS writes it while the test already looks for it.
inline bool vollstaendig(const QString& datei) {
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inhalt = f.readAll();
    return inhalt.startsWith("%PDF-") && inhalt.trimmed().endsWith("%%EOF");
}

// The standard output of a poppler tool; an empty text and a failed check when it cannot run.
inline QString aufrufen(const QString& programm, const QStringList& argumente) {
    if (QStandardPaths::findExecutable(programm).isEmpty()) {
        ADD_FAILURE() << programm.toStdString()
                      << " is missing: scripts/setup.sh installs it (poppler-utils)";
        return {};
    }
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << programm.toStdString() << " " << argumente.join(' ').toStdString()
                      << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of every page as pdftotext lays it out, one entry a page, lines without the blanks
// at their ends.
inline QList<QStringList> seiten(const QString& datei) {
    const QString text = aufrufen(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                   QStringLiteral("UTF-8"), datei, QStringLiteral("-")});
    QStringList teile = text.split(QLatin1Char('\f'));
    if (!teile.isEmpty() && teile.last().trimmed().isEmpty())
        teile.removeLast();
    QList<QStringList> ergebnis;
    for (const QString& teil : teile) {
        QStringList zeilen;
        for (const QString& z : teil.split(QLatin1Char('\n')))
            zeilen << QString(z).remove(QRegularExpression(QStringLiteral("\\s+$")));
        while (!zeilen.isEmpty() && zeilen.last().isEmpty())
            zeilen.removeLast();
        ergebnis << zeilen;
    }
    return ergebnis;
}

// The lines with text of all pages in order.
inline QStringList textzeilen(const QString& datei) {
    QStringList alle;
    for (const QStringList& seite : seiten(datei))
        for (const QString& z : seite)
            if (!z.trimmed().isEmpty())
                alle << z;
    return alle;
}

// The lines with their blanks collapsed: pdftotext guesses the width of gaps between words from
// the positions of the words, which it does not always get to the character.
inline QStringList vereinfacht(QStringList zeilen) {
    for (QString& z : zeilen)
        z = z.simplified();
    return zeilen;
}

// For every line of a page that begins with a number: the column right after the number. Numbers
// set right-aligned in a monospaced font all end in the same column. pdftotext lays out each page
// for itself, so columns compare only within a page.
inline QSet<int> zahlenEnden(const QStringList& seite) {
    static const QRegularExpression zahl(QStringLiteral("^\\s*\\d+\\b"));
    QSet<int> enden;
    for (const QString& z : seite) {
        const QRegularExpressionMatch m = zahl.match(z);
        if (m.hasMatch())
            enden.insert(static_cast<int>(m.capturedEnd()));
    }
    return enden;
}

struct Info {
    int seiten = 0;
    QSizeF groesse;  // of the first page in points, as pdfinfo gives it
    int drehung = 0;
    // As it lies before the reader: wider than high.
    bool quer() const {
        const bool breit = groesse.width() > groesse.height();
        return (drehung % 180 == 0) ? breit : !breit;
    }
};

inline Info info(const QString& datei) {
    const QString text = aufrufen(QStringLiteral("pdfinfo"), {datei});
    Info i;
    const auto wert = [&](const char* schluessel) {
        const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(QLatin1String(schluessel)),
                                    QRegularExpression::MultilineOption);
        return re.match(text).captured(1).trimmed();
    };
    i.seiten = wert("Pages").toInt();
    i.drehung = wert("Page rot").toInt();
    const QRegularExpressionMatch masse =
        QRegularExpression(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts")).match(wert("Page size"));
    i.groesse = QSizeF(masse.captured(1).toDouble(), masse.captured(2).toDouble());
    return i;
}

// The width and height of every picture stored in the file (pdfimages -list).
inline QList<QSize> bilder(const QString& datei) {
    const QString text = aufrufen(QStringLiteral("pdfimages"), {QStringLiteral("-list"), datei});
    QList<QSize> ergebnis;
    // page num type width height ...; two heading lines first.
    for (const QString& zeile : text.split(QLatin1Char('\n')).mid(2)) {
        const QStringList felder = zeile.simplified().split(QLatin1Char(' '));
        if (felder.size() > 4 && felder[2] == QLatin1String("image"))
            ergebnis << QSize(felder[3].toInt(), felder[4].toInt());
    }
    return ergebnis;
}

// The first page as a picture at `dpi` (pdftoppm), as the reader sees it.
inline QImage gerastert(const QString& datei, int dpi) {
    QTemporaryDir ordner;
    const QString stamm = ordner.filePath(QStringLiteral("seite"));
    aufrufen(QStringLiteral("pdftoppm"),
             {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
              QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
              QStringLiteral("-l"), QStringLiteral("1"), datei, stamm});
    return QImage(stamm + QStringLiteral(".png"));
}

// The smallest rectangle around the clearly red or blue pixels of a page.
inline QRect farbigerBereich(const QImage& seite) {
    const auto farbig = [](QRgb p) {
        const bool rot = qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
        const bool blau = qBlue(p) > 180 && qRed(p) < 90 && qGreen(p) < 90;
        return rot || blau;
    };
    QRect r;
    for (int y = 0; y < seite.height(); ++y)
        for (int x = 0; x < seite.width(); ++x)
            if (farbig(seite.pixel(x, y)))
                r |= QRect(x, y, 1, 1);
    return r;
}

}  // namespace pdf
