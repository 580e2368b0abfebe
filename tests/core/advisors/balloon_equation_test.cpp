#include "core/advisors/balloon_equation.h"
#include "core/engines/schedule_exception.h"
#include "time_limit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvant;

namespace {

Money money(double units) {
    return std::llround(units * 10000);
}

struct Inputs {
    int due = 0;
    double amount = 0;
    double rate = 0; // annual percent
    double payment = 0;
    double balloon = 0;
    int freq = 6; // Monthly
    int comp = 6; // Monthly
    int timing = 0;
};

struct Outcome {
    int code = 0;
    int unknown = 0;
    Money amount = 0, payment = 0, balloon = 0, interest = 0;
    double rate = 0;
    int due = 0;
};

Outcome solve(const Inputs& in) {
    Outcome out;
    TequBalloonPmt eq;
    try {
        out.unknown = eq.SetInputs({.DuePeriod = in.due,
                                    .Amount = money(in.amount),
                                    .AnnualRate = in.rate,
                                    .Payment = money(in.payment),
                                    .BalloonAmount = money(in.balloon),
                                    .PmtFreq = codes::paymentFrequencyFromCode(in.freq),
                                    .CompFreq = codes::compoundingFromCode(in.comp),
                                    .Timing = static_cast<PaymentTiming>(in.timing)});
        eq.Calculate();
    } catch (const EQuorvantError& e) {
        out.code = e.code();
    }
    out.amount = eq.Amount();
    out.payment = eq.Payment();
    out.balloon = eq.BalloonAmount();
    out.interest = eq.TotalInterest();
    out.rate = eq.AnnualRate();
    out.due = eq.DuePeriod();
    return out;
}

Outcome solveWithinTimeLimit(const Inputs& in) {
    auto r = runWithinTimeLimit([in] { return solve(in); });
    EXPECT_TRUE(r.has_value()) << "the solve did not finish";
    return r.value_or(Outcome{-1});
}

// An independent amortization in arrears: interest of each month rounded to
// cents on the balance, the level payment taken off. Returns the balance
// after payment k - 1 and the interest of periods 1..k.
struct Reference {
    double balanceBefore = 0; // after payment k - 1
    double interestK = 0;     // interest of period k
    double totalInterest = 0; // periods 1..k
};
Reference amortize(double amount, double monthlyRate, double payment, int k) {
    Reference r;
    double balance = amount;
    for (int j = 1; j <= k; ++j) {
        const double interest = std::round(balance * monthlyRate * 100) / 100;
        r.totalInterest += interest;
        if (j == k) {
            r.balanceBefore = balance;
            r.interestK = interest;
        } else {
            balance = std::round((balance + interest - payment) * 100) / 100;
        }
    }
    return r;
}

} // namespace

// 10000 at 12 % a year (1 % a month), 200 a month, the balloon due with payment 24.
TEST(TequBalloonPmt, BalloonIsTheBalanceAfterPaymentKPlusThePayment) {
    const Reference ref = amortize(10000, 0.01, 200, 24);
    const Outcome r = solveWithinTimeLimit({24, 10000, 12, 200, 0});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.unknown, buBalloon);
    EXPECT_EQ(r.balloon, money(ref.balanceBefore + ref.interestK));
    EXPECT_EQ(r.interest, money(ref.totalInterest));
}

// Each other unknown is found back from the balloon of the example above.
TEST(TequBalloonPmt, SearchesFindTheLoanBack) {
    const Reference ref = amortize(10000, 0.01, 200, 24);
    const double balloon = ref.balanceBefore + ref.interestK;
    {
        const Outcome r = solveWithinTimeLimit({24, 10000, 12, 0, balloon});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.unknown, buPayment);
        EXPECT_NEAR(r.payment / 1e4, 200, 0.01);
        // the payment found carries fractions of a cent, and so does the interest
        EXPECT_NEAR(r.interest / 1e4, ref.totalInterest, 0.05);
    }
    {
        const Outcome r = solveWithinTimeLimit({24, 0, 12, 200, balloon});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.unknown, buAmount);
        EXPECT_NEAR(r.amount / 1e4, 10000, 0.01);
    }
    {
        const Outcome r = solveWithinTimeLimit({24, 10000, 0, 200, balloon});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.unknown, buRate);
        EXPECT_NEAR(r.rate, 12, 0.001);
    }
    {
        // The balloon falls as k grows: just below B(24) and above B(25), the scan stops at 24.
        const Reference next = amortize(10000, 0.01, 200, 25);
        ASSERT_LT(next.balanceBefore + next.interestK, balloon - 0.5);
        const Outcome r = solveWithinTimeLimit({0, 10000, 12, 200, balloon - 0.5});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.unknown, buDuePeriod);
        EXPECT_EQ(r.due, 24);
        EXPECT_EQ(r.interest, money(ref.totalInterest));
    }
}

TEST(TequBalloonPmt, ErrorsAndWhatTheyLeave) {
    struct Case {
        const char* name;
        Inputs in;
        int code;
    } cases[] = {
        // the full-amortization payment over 24 months is 470.73: a balloon of 100 is below it
        {"balloon below a payment", {24, 10000, 12, 0, 100}, 238},
        // no balloon from the full term down to period 3 exceeds 20000
        {"balloon larger than any", {0, 10000, 12, 200, 20000}, 230},
        {"no balloon, no due period", {0, 10000, 12, 200, 0}, 232},
        {"no balloon, no due period, no payment", {0, 10000, 12, 0, 0}, 211},
        {"two unknowns", {24, 0, 12, 0, 5000}, 211},
        {"every field filled on a fresh object", {24, 10000, 12, 200, 5000}, 232},
        {"due period 1", {1, 10000, 12, 200, 0}, 201},
        // no rate up to 200 % a year leaves a balloon of 100000 on 1000
        {"balloon no rate reaches", {12, 1000, 0, 10, 100000}, 230},
        // 900 a month repays 1000 within two months at any rate searched: every try
        // is paid off early, and the search must still end
        {"paid off early at every rate", {12, 1000, 0, 900, 100}, 230},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = solveWithinTimeLimit(c.in);
        EXPECT_EQ(r.code, c.code);
    }
    // 230 leaves the solved field at 0
    EXPECT_EQ(solveWithinTimeLimit({0, 10000, 12, 200, 20000}).due, 0);
    EXPECT_EQ(solveWithinTimeLimit({12, 1000, 0, 900, 100}).rate, 0);
}

TEST(TequBalloonPmt, SearchesOfTheLongestLoanEnd) {
    // At 32767 periods each trial schedule is long; a search must end once no
    // float rate lies strictly between the bracket's ends, or at once when
    // the answer lies outside the bracket, not run to its counter.
    const struct {
        const char* name;
        Inputs in;
    } cases[] = {
        // 600 is 7.2 % a year on 100000 exactly: no float rate leaves 1000
        {"rate at the knife edge", {32767, 100000, 0, 600, 1000}},
        {"rate no schedule reaches", {32767, 900000000, 0, 1, 1000}},
        {"payment", {32767, 100000, 6, 0, 1000}},
        {"amount", {32767, 0, 6, 600, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = solveWithinTimeLimit(c.in);
        EXPECT_EQ(r.code, 230);
    }
}

TEST(TequBalloonPmt, CalculatingAgainSolvesTheSameUnknown) {
    TequBalloonPmt eq;
    TBalloonPmtInputs in{.DuePeriod = 24,
                         .Amount = money(10000),
                         .AnnualRate = 12,
                         .Payment = money(200),
                         .BalloonAmount = 0};
    ASSERT_EQ(eq.SetInputs(in), buBalloon);
    eq.Calculate();
    const Money balloon = eq.BalloonAmount();
    in.Payment = money(250);
    in.BalloonAmount = balloon;
    EXPECT_EQ(eq.SetInputs(in), buBalloon);
    eq.Calculate();
    EXPECT_LT(eq.BalloonAmount(), balloon); // a larger payment leaves a smaller balloon
}

// Long loans: the search's first trial rates grow the balance beyond any
// money value; such a trial lies above the answer and the search goes on.
// Each balloon is first solved at a known rate, then the rate is solved back.
TEST(TequBalloonPmt, RateSolveOfLongLoansComesBack) {
    struct Case {
        double amount, payment, rate;
        int due, freq;
    } cases[] = {
        {200000, 1200, 6, 300, 6},         // monthly, 25 years
        {38343.02, 3696.02, 9.48, 43, 10}, // annual, 43 years
    };
    for (const auto& c : cases) {
        Inputs in;
        in.amount = c.amount;
        in.payment = c.payment;
        in.rate = c.rate;
        in.due = c.due;
        in.freq = in.comp = c.freq;
        const Outcome balloon = solveWithinTimeLimit(in);
        ASSERT_EQ(balloon.code, 0) << c.due;
        in.rate = 0;
        in.balloon = static_cast<double>(balloon.balloon) / 10000;
        const Outcome rate = solveWithinTimeLimit(in);
        EXPECT_EQ(rate.code, 0) << c.due;
        EXPECT_NEAR(rate.rate, c.rate, 0.001) << c.due;
    }
}
