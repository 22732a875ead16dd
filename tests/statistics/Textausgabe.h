#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable texts in the failure messages of gtest.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& zeilen, std::ostream* os) {
    for (const QString& z : zeilen)
        *os << "\n    \"" << z.toStdString() << '"';
}
