#pragma once

#include <QImage>
#include <QString>

// Loads a stimulus picture with its natural size: BMP, GIF, JPEG through Qt, WMF through
// libwmf. Returns a null image when the file cannot be read as a picture.
QImage bildLaden(const QString& pfad);
