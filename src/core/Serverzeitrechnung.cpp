#include "core/Serverzeitrechnung.h"

#include <algorithm>
#include <cmath>

std::optional<double> serverzeitAufUhr(uint32_t stempel, double jetzt, double groessterAbstand) {
    if (!std::isfinite(jetzt) || jetzt < 0)
        return std::nullopt;
    const auto ganz = static_cast<uint64_t>(std::floor(jetzt));
    // How far the stamp lies back from now, modulo the 32-bit wrap of the server's time.
    const uint32_t zurueck = static_cast<uint32_t>(ganz) - stempel;
    if (zurueck > groessterAbstand || zurueck > ganz)
        return std::nullopt;
    const double zeit = static_cast<double>(ganz - zurueck) + 0.5;
    return std::min(zeit, jetzt);
}
