// Server timestamps (32-bit milliseconds of the monotonic clock) put on the program's clock.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/Serverzeitrechnung.h"

TEST(Serverzeit, StempelAufDieUhr) {
    constexpr double zwei32 = 4294967296.0;
    struct Fall {
        const char* name;
        uint32_t stempel;
        double jetzt;
        std::optional<double> erwartet;
    };
    const Fall faelle[] = {
        {"the same millisecond: its middle, not after now", 12345678, 12345678.3, 12345678.3},
        {"the same millisecond, later in it", 12345678, 12345678.9, 12345678.5},
        {"7 ms back", 12345671, 12345678.3, 12345671.5},
        {"across the 32-bit wrap", 0xFFFFFFFDu, zwei32 + 5.3, zwei32 - 3 + 0.5},
        {"a minute back is still taken", 12345678 - 60000, 12345678.3, 12345678.5 - 60000},
        {"more than a minute back: another clock", 12345678 - 60001, 12345678.3, std::nullopt},
        {"after now: another clock", 12345679, 12345678.3, std::nullopt},
        {"a synthetic event's small stamp", 500, 12345678.3, std::nullopt},
        {"before the clock's origin", 4000000000u, 100.2, std::nullopt},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(serverzeitAufUhr(f.stempel, f.jetzt), f.erwartet) << f.name;
}
