// Server timestamps (32-bit milliseconds of the monotonic clock) put on the program's clock.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/Serverzeitrechnung.h"
#include "tests/support/Fallname.h"

namespace {

// One full turn of the 32-bit millisecond counter, used to build a stamp just before the wrap.
constexpr double zwei32 = 4294967296.0;

struct Stempel {
    const char* name;
    uint32_t stempel;
    double jetzt;
    std::optional<double> erwartet;
};

class StempelAufDieUhr : public ::testing::TestWithParam<Stempel> {};

TEST_P(StempelAufDieUhr, Serverzeit) {
    // serverzeitAufUhr returns the stamp's time on the program's clock, or nullopt when the stamp
    // cannot belong to that clock.
    EXPECT_EQ(serverzeitAufUhr(GetParam().stempel, GetParam().jetzt), GetParam().erwartet);
}

// The result is the middle of the stamp's millisecond but no later than now: now 12345678.3 gives
// .3, now .9 gives .5. Stamps after now, or more than 60000 ms back, are refused. 0xFFFFFFFD, with
// now just past 2^32, is read as 3 ms before the wrap.
INSTANTIATE_TEST_SUITE_P(
    , StempelAufDieUhr,
    ::testing::Values(
        Stempel{"the same millisecond: its middle, not after now", 12345678, 12345678.3,
                12345678.3},
        Stempel{"the same millisecond, later in it", 12345678, 12345678.9, 12345678.5},
        Stempel{"7 ms back", 12345671, 12345678.3, 12345671.5},
        Stempel{"across the 32-bit wrap", 0xFFFFFFFDu, zwei32 + 5.3, zwei32 - 3 + 0.5},
        Stempel{"a minute back is still taken", 12345678 - 60000, 12345678.3, 12345678.5 - 60000},
        Stempel{"more than a minute back: another clock", 12345678 - 60001, 12345678.3,
                std::nullopt},
        Stempel{"after now: another clock", 12345679, 12345678.3, std::nullopt},
        Stempel{"a synthetic event's small stamp", 500, 12345678.3, std::nullopt},
        Stempel{"before the clock's origin", 4000000000u, 100.2, std::nullopt}),
    NachName());

}  // namespace
