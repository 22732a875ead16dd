/*
 * Seeds the Mersenne twister from the milliseconds since midnight and scales each 32-bit output
 * into [0, 1).
 */
#include "core/Zufall.h"

#include <QTime>

unsigned SaatZufall::keimAusTageszeit() {
    return static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay());
}

double SaatZufall::naechsteZahl() {
    // 32 random bits over 2^32: never reaches 1.
    return static_cast<double>(generator_()) / 4294967296.0;
}
