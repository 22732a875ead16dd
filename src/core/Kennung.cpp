#include "core/Kennung.h"

#include "core/Windows1252.h"

namespace {

// The identifier becomes part of two file names (identifier + "_Stats.dat" is the longer); a save
// adds a temporary suffix of 7 characters, a deletion one of 10 (".geloescht"). 60 characters of
// Windows-1252 take at most 180 bytes in UTF-8, well below the 255 bytes a file name may have.
constexpr qsizetype hoechstlaenge = 60;

bool verbotenesZeichen(QChar c) {
    static const QString verboten = QStringLiteral("/\\:*?\"<>|");
    return verboten.contains(c) || c.category() == QChar::Other_Control;
}

}  // namespace

QString kennungPruefen(const QString& kennung) {
    if (kennung.isEmpty())
        return {};

    for (QChar c : kennung)
        if (verbotenesZeichen(c))
            return QStringLiteral(
                "Die Personenkennung darf die Zeichen / \\ : * ? \" < > | und Steuerzeichen "
                "nicht enthalten. Bitte wählen Sie eine andere Kennung.");

    if (kennung == QStringLiteral(".") || kennung == QStringLiteral(".."))
        return QStringLiteral(
            "Die Personenkennung darf nicht „.“ oder „..“ lauten. Bitte wählen Sie eine andere "
            "Kennung.");

    for (qsizetype i = 0; i < kennung.size(); ++i) {
        // A character outside the Basic Multilingual Plane is named whole, not as half of it.
        qsizetype laenge = 1;
        if (kennung.at(i).isHighSurrogate() && i + 1 < kennung.size())
            laenge = 2;
        const QString zeichen = kennung.mid(i, laenge);
        if (!inWindows1252Darstellbar(zeichen))
            return QStringLiteral(
                       "Die Personenkennung enthält das Zeichen „%1“, das nicht gespeichert werden "
                       "kann. Bitte verwenden Sie nur Buchstaben, Ziffern und übliche Satzzeichen.")
                .arg(zeichen);
        i += laenge - 1;
    }

    if (kennung.size() > hoechstlaenge)
        return QStringLiteral(
                   "Die Personenkennung ist zu lang. Bitte wählen Sie eine Kennung mit höchstens "
                   "%1 Zeichen.")
            .arg(hoechstlaenge);

    return {};
}

QString personendateiPfad(const QString& datenordner, const QString& kennung, Personendatei art) {
    if (!kennungBrauchbar(kennung))
        return {};
    const QString endung =
        art == Personendatei::Optionen ? QStringLiteral("_Opt.dat") : QStringLiteral("_Stats.dat");
    return datenordner + u'/' + kennung + endung;
}
