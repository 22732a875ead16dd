#include "core/Uhr.h"

#include <chrono>

double SteadyUhr::Millisekunden() const {
    // The tick count is converted to a double before scaling, so no product can overflow.
    const auto seitStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(seitStart).count();
}

QDateTime SteadyUhr::jetzt() const {
    return QDateTime::currentDateTime();
}
