/*
 * Converts twips to pixels by building a TwipsUmrechnung from this service's own twips-per-pixel
 * factors on every call.
 */
#include "dienste/Dienste.h"

#include "core/Twips.h"

int Bildschirmmass::pixelX(double twips) const {
    return TwipsUmrechnung(twipsProPixelX(), twipsProPixelY()).pixelX(twips);
}

int Bildschirmmass::pixelY(double twips) const {
    return TwipsUmrechnung(twipsProPixelX(), twipsProPixelY()).pixelY(twips);
}
