/*
 * Shared helpers for flexible-engine tests. A test fills a FlexInputs, whose defaults describe a
 * one-year monthly loan. calculated() then builds the engine that CreateFlexSchedule picks for its
 * method, passes the inputs through setUp and runs Calculate. errorOf turns a thrown
 * EQuorvantError into its code.
 */
#pragma once

#include "amortization/engines/flex_schedule_factory.h"
#include "foundation/dates.h"
#include "foundation/errors.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

namespace quorvant::test {

// The inputs the basic calculator gives a flexible engine, with a one-year
// monthly loan of 1000.00 at 12% as the default.
struct FlexInputs {
    int term = 12;
    Date orig = DMYtoDate(15, 1, 2025);
    Date first = DMYtoDate(15, 2, 2025);
    double amount = 1000;
    double payment = 0;
    double rate = 12;
    int freq = 6, comp = 6, method = 0, basis = 0;
    double points = 0;
    int pointsHow = 1;
    int finalAdjust = 1;
    int optimize = 0;
    int usRule = 1;
    int oddHow = 1;
    int lastDayOfMonth = 0;
};

// Rounds to the nearest whole cent with llround, so amounts compare as integers: the default
// amount 1000 gives 100000.
inline std::int64_t cents(double amount) {
    return std::llround(amount * 100);
}

inline void setUp(TschFlexAmort& s, const FlexInputs& in) {
    // Only the FlexInputs fields vary here; the literal 0s and 1s fill the remaining SetSchedule
    // arguments with fixed values. The integer codes are narrowed to std::uint8_t.
    s.SetSchedule(
        in.term, in.orig, MoneyFromFloat(in.amount), MoneyFromFloat(in.payment), in.rate, in.first,
        0, 0, 0, in.points, static_cast<std::uint8_t>(in.freq), static_cast<std::uint8_t>(in.comp),
        static_cast<std::uint8_t>(in.method), static_cast<std::uint8_t>(in.basis), 0,
        static_cast<std::uint8_t>(in.finalAdjust), 0, static_cast<std::uint8_t>(in.lastDayOfMonth),
        1, static_cast<std::uint8_t>(in.oddHow), static_cast<std::uint8_t>(in.pointsHow), 1, 1, 0,
        static_cast<std::uint8_t>(in.usRule), 0, static_cast<std::uint16_t>(in.optimize), 0);
}

inline std::unique_ptr<TschFlexAmort> calculated(const FlexInputs& in) {
    // in.method both picks the engine type here and is passed again to SetSchedule by setUp.
    auto s = CreateFlexSchedule(in.method);
    setUp(*s, in);
    s->Calculate();
    return s;
}

// Returns 0 when f finishes without throwing; exceptions of any other type pass through to the
// caller.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EQuorvantError& e) {
        return e.code();
    }
    return 0;
}

} // namespace quorvant::test
