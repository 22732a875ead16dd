/*
 * Converts between twips and device pixels per axis. A device's logical DPI fixes twips per pixel
 * once; pixelX and pixelY divide and round to the nearest pixel.
 */
#include "core/Twips.h"

#include <QPaintDevice>
#include <cmath>

namespace {
constexpr double twipsProZoll = 1440.0;
}

double twipsProPixel(int dpi) {
    // 1440 / 96 = 15; a device reporting no positive DPI is treated as 96 DPI.
    return dpi > 0 ? twipsProZoll / dpi : 15.0;
}

TwipsUmrechnung::TwipsUmrechnung(double twipsProPixelX, double twipsProPixelY)
    : proPixelX_(twipsProPixelX), proPixelY_(twipsProPixelY) {}

TwipsUmrechnung::TwipsUmrechnung(const QPaintDevice& geraet)
    : TwipsUmrechnung(twipsProPixel(geraet.logicalDpiX()), twipsProPixel(geraet.logicalDpiY())) {}

int TwipsUmrechnung::pixelX(double twips) const {
    return static_cast<int>(std::lround(twips / proPixelX_));
}

int TwipsUmrechnung::pixelY(double twips) const {
    return static_cast<int>(std::lround(twips / proPixelY_));
}
