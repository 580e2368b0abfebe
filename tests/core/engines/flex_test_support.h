#pragma once

#include "core/engines/flex_schedule_factory.h"
#include "core/foundation/dates.h"
#include "core/foundation/errors.h"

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
    TScheduleChanges changes;
};

inline std::int64_t cents(double amount) {
    return std::llround(amount * 100);
}

inline void setUp(TschFlexAmort& s, const FlexInputs& in) {
    TScheduleInputs i;
    i.LoanTerm = in.term;
    i.OrigDate = in.orig;
    i.LoanAmount = MoneyFromFloat(in.amount);
    i.LoanPayment = MoneyFromFloat(in.payment);
    i.LoanRate = in.rate;
    i.FirstPmtDate = in.first;
    i.PointsPct = in.points;
    i.PaymentFreq = codes::paymentFrequencyFromCode(in.freq);
    i.CompoundFreq = codes::compoundingFromCode(in.comp);
    i.AmortMethod = codes::amortizingMethodFromCode(in.method);
    i.RateBasisCode = codes::rateBasisFromCode(in.basis);
    i.FinalAdjustMode = static_cast<std::uint8_t>(in.finalAdjust);
    i.LastDayOfMonth = static_cast<std::uint8_t>(in.lastDayOfMonth);
    i.OddInterestHow = static_cast<std::uint8_t>(in.oddHow);
    i.PointsHow = codes::pointsPaidFromCode(in.pointsHow);
    i.USRuleOn = in.usRule != 0;
    i.OptimizeOn = in.optimize != 0;
    i.Changes = in.changes;
    s.SetSchedule(i);
}

inline std::unique_ptr<TschFlexAmort> calculated(const FlexInputs& in) {
    auto s = CreateFlexSchedule(in.method);
    setUp(*s, in);
    s->Calculate();
    return s;
}

inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EQuorvantError& e) {
        return e.code();
    }
    return 0;
}

} // namespace quorvant::test
