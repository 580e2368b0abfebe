#include "core/foundation/typed_rate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

using namespace quorvant;

// The rate a float field stands for is the decimal typed into it: the
// shortest decimal of at most four places that reads back as that float.
TEST(RateFromFloat, GivesTheDecimalTyped) {
    struct Case {
        float stored;
        long double typed;
    } cases[] = {
        {3.21f, 3.21L},   {6.5f, 6.5L},         {6.0f, 6.0L},         {0.01f, 0.01L},
        {9.99f, 9.99L},   {12.3456f, 12.3456L}, {99.9999f, 99.9999L}, {0.0001f, 0.0001L},
        {7.125f, 7.125L}, {0.0f, 0.0L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // the float itself is not the decimal (3.21f is 3.2100000381...)
        EXPECT_EQ(RateFromFloat(c.stored), c.typed);
    }
}

// Fractions (0.0321 for 3.21 %) carry two more places.
TEST(RateFromFloat, FractionsOfTypedPercents) {
    EXPECT_EQ(RateFractionFromFloat(0.0321f), 0.0321L);
    EXPECT_EQ(RateFractionFromFloat(0.123456f), 0.123456L);
    EXPECT_EQ(RateFractionFromFloat(0.065f), 0.065L);
}

// Every percent of up to four decimals comes back as itself; a float no such
// decimal reads back as (a solved rate) keeps a value that reads back as it.
TEST(RateFromFloat, RoundTripsOverRandomRates) {
    std::mt19937_64 random(23);
    std::uniform_int_distribution<std::int64_t> units(1, 999999); // 0.0001 .. 99.9999
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t u = units(random);
        const long double typed = static_cast<long double>(u) / 10000.0L;
        const float stored = static_cast<float>(typed);
        const long double back = RateFromFloat(stored);
        // distinct four-place percents are distinct floats below 100: the
        // decimal found is the one typed
        ASSERT_EQ(back, typed) << u;
    }
    const float solved = 3.2100000381f + 0.0000004f;
    EXPECT_EQ(static_cast<float>(RateFromFloat(solved)), solved);
}
