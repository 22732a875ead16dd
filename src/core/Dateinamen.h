#pragma once

#include <QString>
#include <QStringList>

// The names of the pictures in Bilder/ and the sounds in Audio/ that come with the program.
namespace Dateinamen {

inline const QString Herzchen = QStringLiteral("Herzchen.bmp");
inline const QString Orang = QStringLiteral("Orang.bmp");

inline const QString Fanfare = QStringLiteral("fanfare.wav");
inline const QString Treffer = QStringLiteral("Treffer.wav");
inline const QString Spaet = QStringLiteral("Spät.wav");
inline const QString Applaus = QStringLiteral("Applaus.wav");
inline const QString Ciao = QStringLiteral("Ciao.wav");

// Every sound, to be loaded ahead so that the first playing is not late.
inline QStringList alleKlaenge() {
    return {Fanfare, Treffer, Spaet, Applaus, Ciao};
}

}  // namespace Dateinamen
