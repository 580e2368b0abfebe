#include "core/foundation/float_guard.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvant;

namespace {
volatile long double zero = 0.0L;
volatile long double huge = 1e4000L;
} // namespace

TEST(FloatGuard, TurnsFloatingFaultsIntoErrors) {
    EXPECT_THROW(guardedCalculation([] { return 1.0L / zero; }), EMathError);
    EXPECT_THROW(guardedCalculation([] { return zero / zero; }), EMathError);
    EXPECT_THROW(guardedCalculation([] { return huge * huge; }), EMathError);
    EXPECT_THROW(guardedCalculation([] { return std::log(-1.0L + zero); }), EMathError);
    EXPECT_EQ(guardedCalculation([] { return 1.0L / 3.0L > 0; }), true);
    try {
        guardedCalculation([] { return 1.0L / zero; });
    } catch (const EMathError& e) {
        EXPECT_STREQ(e.what(), "Floating point division by zero.");
    }
}

TEST(FloatGuard, NestedGuardKeepsTheOuterFlags) {
    EXPECT_THROW(guardedCalculation([] {
                     volatile long double x = 1.0L / zero; // raised before the inner guard
                     (void)x;
                     guardedCalculation([] { return 1; });
                 }),
                 EMathError);
}

TEST(FloatGuard, CheckedFinite) {
    EXPECT_THROW(checkedFinite(std::nanl("")), EMathError);
    EXPECT_THROW(checkedFinite(HUGE_VALL), EMathError);
    EXPECT_EQ(checkedFinite(2.5L), 2.5L);
}

// A fault ends its own calculation only: the next one starts clean, and a
// fault caught inside an outer guard does not fail the outer calculation.
TEST(FloatGuard, AFaultDoesNotLeakIntoTheNextCalculation) {
    EXPECT_THROW(guardedCalculation([] { return 1.0L / zero; }), EMathError);
    EXPECT_EQ(std::fetestexcept(calculationFaults), 0);
    EXPECT_NO_THROW(guardedCalculation([] { return 1; }));
    EXPECT_NO_THROW(guardedCalculation([] {
        try {
            guardedCalculation([] { return zero / zero; });
        } catch (const EMathError&) {
        }
        return 2;
    }));
}
