#include "core/equations/loan_exception.h"
#include "core/equations/tequ_accelerated_pmt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

using namespace quorvant;

namespace {

constexpr Money money(double units) {
    return static_cast<Money>(units * 10000 + (units >= 0 ? 0.5 : -0.5));
}

struct Inputs {
    int term = 12;
    int start = 1;
    AmortizingMethod method = AmortizingMethod::Normal;
    int timing = 0;
    int comp = 6; // Monthly
    int freq = 6; // Monthly
    double extra = 100;
    double rate = 12;
    double amount = 10000;
};

struct Outcome {
    int code = 0; // the error raised, 0 when none
    int periods = 0;
    Money saved = 0;
};

Outcome calculate(const Inputs& in) {
    Outcome out;
    try {
        TequAcceleratedPmt eq;
        eq.SetInputs({.Term = in.term,
                      .StartPeriod = in.start,
                      .Method = in.method,
                      .Timing = static_cast<PaymentTiming>(in.timing),
                      .CompFreq = codes::compoundingFromCode(in.comp),
                      .PmtFreq = codes::paymentFrequencyFromCode(in.freq),
                      .Extra = money(in.extra),
                      .AnnualRate = in.rate,
                      .Amount = money(in.amount)});
        eq.Calculate();
        out.periods = eq.PeriodsToPayOff();
        out.saved = eq.InterestSaved();
    } catch (const EQuorvantError& e) {
        out.code = e.code();
    }
    return out;
}

// Runs the calculation on a thread of its own and waits at most a few
// seconds; a calculation that does not finish is left behind and reported.
std::optional<Outcome> calculateWithinTimeLimit(const Inputs& in) {
    auto task = std::make_shared<std::packaged_task<Outcome()>>([in] { return calculate(in); });
    auto result = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        return std::nullopt;
    return result.get();
}

} // namespace

TEST(TequAcceleratedPmt, WorkedExamples) {
    struct Case {
        const char* name;
        Inputs in;
        int periods;
        double saved;
    } cases[] = {
        // Payment 888.49 over 12 months at 1 %: the regular schedule's interest, replayed in
        // cents, is 661.86 (12 x 888.49 - 10000 = 661.88, less the 0.02 the last payment is
        // lowered by to settle the loan); with 100 more each month the loan runs 11 periods
        // and costs 596.37.
        {"normal, extra from period 1", {}, 11, 661.86 - 596.37},
        // Fixed principal 1200 over 12 at 1 %: regular interest 12 + 11 + ... + 1 = 78.
        // With 100 extra the balance falls 200 a period: interest 12 + 10 + 8 + 6 + 4 + 2 = 42.
        {"fixed principal",
         {12, 1, AmortizingMethod::FixedPrincipal, 0, 6, 6, 100, 12, 1200},
         6,
         78 - 42},
        // In advance the regular interest runs on 1100, ..., 100: 11 + 10 + ... + 1 = 66;
        // accelerated: period 1 pays 200 (1000 left), then interest 10, 8, 6, 4, 2 = 30.
        {"fixed principal advance",
         {12, 1, AmortizingMethod::FixedPrincipal, 1, 6, 6, 100, 12, 1200},
         6,
         66 - 30},
        // No interest: 1200 / 12 = 100 a period plus 100 extra is paid off in 6; nothing saved.
        {"no interest", {12, 1, AmortizingMethod::NoInterest, 0, 6, 6, 100, 12, 1200}, 6, 0},
        // Interest only, 1000 at 1 %: the interest 10 is paid each period and never falls
        // while no extra is paid; regular interest 12 x 10 (11 x 10 in advance).
        {"interest only, extra never due",
         {12, 13, AmortizingMethod::InterestOnly, 0, 6, 6, 100, 12, 1000},
         12,
         0},
        {"interest only advance, extra never due",
         {12, 13, AmortizingMethod::InterestOnly, 1, 6, 6, 100, 12, 1000},
         12,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = calculateWithinTimeLimit(c.in);
        ASSERT_TRUE(r.has_value()) << "did not finish";
        EXPECT_EQ(r->code, 0);
        EXPECT_EQ(r->periods, c.periods);
        EXPECT_EQ(r->saved, money(c.saved));
    }
}

// With the extra never due the simulation repeats the regular loan: the loan
// runs its term and the saving is what is left on it after the last payment.
// The payment and each period's interest are rounded by at most half a cent,
// so that residue is at most 0.01 x s(n, i), the accumulated value of one cent
// a period. In advance the regular payment must be the payment in advance: the
// arrears payment would "save" about i x P a period from nothing.
TEST(TequAcceleratedPmt, NoExtraPaidSavesAtMostCents) {
    for (int timing : {0, 1})
        for (AmortizingMethod method : {AmortizingMethod::Normal, AmortizingMethod::Canadian})
            for (int term : {12, 60, 360}) {
                SCOPED_TRACE(testing::Message() << "timing " << timing << " method "
                                                << int{codes::code(method)} << " term " << term);
                Inputs in{term, term + 1, method, timing, 6, 6, 100, 7.5, 10000};
                auto r = calculateWithinTimeLimit(in);
                ASSERT_TRUE(r.has_value()) << "did not finish";
                EXPECT_EQ(r->code, 0);
                EXPECT_EQ(r->periods, term);
                const double i = 0.075 / 12;
                const double bound = 0.01 * (std::pow(1 + i, term) - 1) / i;
                EXPECT_LE(std::llabs(r->saved), money(bound));
            }
}

TEST(TequAcceleratedPmt, ErrorsInTheirOrder) {
    struct Case {
        const char* name;
        Inputs in;
        int code;
    } cases[] = {
        {"rule of 78's", {12, 1, AmortizingMethod::RuleOf78}, 714},
        {"zero extra", {12, 1, AmortizingMethod::Normal, 0, 6, 6, 0}, 716},
        {"zero start period", {12, 0}, 716},
        {"zero amount", {12, 1, AmortizingMethod::Normal, 0, 6, 6, 100, 12, 0}, 718},
        {"zero rate", {12, 1, AmortizingMethod::Normal, 0, 6, 6, 100, 0}, 718},
        {"zero term", {0}, 718},
        // zero values are tested before the extra payment
        {"zero amount and zero extra", {12, 0, AmortizingMethod::Normal, 0, 6, 6, 0, 12, 0}, 718},
        // a code no list offers
        {"unknown method", {12, 1, static_cast<AmortizingMethod>(6)}, 701},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = calculateWithinTimeLimit(c.in);
        ASSERT_TRUE(r.has_value()) << "did not finish";
        EXPECT_EQ(r->code, c.code);
    }
}

// Inputs whose period counter could never meet the term: each is refused at
// once, and no calculation may hang.
TEST(TequAcceleratedPmt, NegativeInputsAreRefusedWithoutHanging) {
    struct Case {
        const char* name;
        Inputs in;
        int code;
    } cases[] = {
        {"negative term", {-12}, 718},
        {"negative start period", {12, -3}, 716},
        {"negative term, fixed principal", {-12, 1, AmortizingMethod::FixedPrincipal}, 718},
        {"negative start, no interest", {12, -1, AmortizingMethod::NoInterest}, 716},
        {"negative amount", {12, 1, AmortizingMethod::Normal, 0, 6, 6, 100, 12, -10000}, 718},
        {"negative extra", {12, 1, AmortizingMethod::Normal, 0, 6, 6, -100}, 716},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = calculateWithinTimeLimit(c.in);
        ASSERT_TRUE(r.has_value()) << "did not finish";
        EXPECT_EQ(r->code, c.code);
    }
}

TEST(TequAcceleratedPmt, RegularInterestIsTermTimesPaymentLessAmount) {
    EXPECT_DOUBLE_EQ(TequAcceleratedPmt::RegularInterest(12, money(888.49), money(10000)), 661.88);
}
