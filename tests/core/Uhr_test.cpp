#include <gtest/gtest.h>

#include <algorithm>

#include "core/Uhr.h"

TEST(SteadyUhr, LaeuftNieRueckwaertsUndLoestFeinerAlsEineMillisekundeAuf) {
    const SteadyUhr uhr;
    // Among many successive readings some step is below a millisecond, however busy the
    // machine is: reaction times are differences of two readings.
    double kleinsterSchritt = 1e9;
    double vorher = uhr.Millisekunden();
    for (int i = 0; i < 100000 && kleinsterSchritt >= 1.0; ++i) {
        const double jetzt = uhr.Millisekunden();
        ASSERT_GE(jetzt, vorher);
        if (jetzt > vorher)
            kleinsterSchritt = std::min(kleinsterSchritt, jetzt - vorher);
        vorher = jetzt;
    }
    EXPECT_LT(kleinsterSchritt, 1.0);
}
