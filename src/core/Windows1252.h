#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, independent of how Qt was built.
bool inWindows1252Darstellbar(const QString& text);
QByteArray nachWindows1252(const QString& text);  // characters it cannot hold become '?'
QString ausWindows1252(const QByteArray& bytes);
