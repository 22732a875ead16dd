#pragma once

#include <cmath>
#include <cstdint>

// Rounding as the program uses it everywhere: "rounded" means to the nearest integer with
// halves to even; Int(x) is the largest integer not above x.
inline double rundenGerade(double x) {
    return std::nearbyint(x);  // default rounding mode is to-nearest-even
}

inline double intAbrunden(double x) {
    return std::floor(x);
}

// Converts to a 16-bit field, saturating instead of wrapping.
inline int16_t alsInt16(double x) {
    if (std::isnan(x))
        return 0;
    if (x > 32767.0)
        return 32767;
    if (x < -32768.0)
        return -32768;
    return static_cast<int16_t>(x);
}
