#pragma once

#include <cstdint>
#include <optional>

// An X server stamps events with its own time: milliseconds of the system's monotonic clock,
// cut to 32 bits (Xorg, Xvfb and XWayland on Linux read CLOCK_MONOTONIC). The program's clock
// (SteadyUhr) reads the same monotonic clock in milliseconds with fractions, so a stamp can be put
// on it: the latest reading at or before `jetzt` whose low 32 bits of whole milliseconds are the
// stamp, plus half a millisecond (the stamp cut off the fraction), never later than `jetzt`.
// Empty when that reading lies more than `groessterAbstand` before `jetzt`: then the server runs
// on another clock (a remote display) or the stamp is not a server time at all.
std::optional<double> serverzeitAufUhr(uint32_t stempel, double jetzt,
                                       double groessterAbstand = 60000);
