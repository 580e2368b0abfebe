#include "core/engines/sch_simple_canadian_amort.h"
#include "core/engines/sch_simple_fix_prin_amort.h"
#include "core/engines/sch_simple_int_only_amort.h"
#include "core/engines/sch_simple_normal_amort.h"
#include "core/engines/sch_simple_rules78_amort.h"
#include "core/engines/schedule_exception.h"
#include "core/engines/simple_schedule_factory.h"
#include "core/equations/period_tables.h"
#include "core/foundation/errors.h"
#include "core/foundation/finance_exception.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <random>

using namespace quorvant;

namespace {

// Cents of a row amount (rows hold exact money values).
std::int64_t cents(double amount) {
    return std::llround(amount * 100);
}

// The growth of `balance` cents by one period at rate r, rounded to the
// nearest cent (halves up, with the rounding's 1e-9 tolerance), less the balance.
std::int64_t periodInterest(std::int64_t balance, long double r) {
    const long double grown = balance * (1.0L + r);
    const long double whole = std::floor(grown);
    return static_cast<std::int64_t>(whole) + (grown - whole >= 0.5L - 1e-9L ? 1 : 0) - balance;
}

// The level payment A r / (1 - (1 + r)^-n), rounded to cents.
std::int64_t levelPayment(std::int64_t amount, long double r, int n) {
    return std::llround(amount * r / (1.0L - std::pow(1.0L + r, -n)));
}

int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EQuorvantError& e) {
        return e.code();
    }
    return 0;
}

void setNormal(TschSimpleBaseAmort& s, int term, int freq, double amount, double payment,
               float rate, int comp, int timing = 0, int finalAdjust = 1, int basis = 0) {
    s.SetLoan({.Term = static_cast<std::uint16_t>(term),
               .PmtFreq = codes::paymentFrequencyFromCode(freq),
               .Amount = amount,
               .Payment = payment,
               .AnnualRate = rate,
               .CompFreq = codes::compoundingFromCode(comp),
               .Method = AmortizingMethod::Normal,
               .Timing = static_cast<PaymentTiming>(timing),
               .RateBasisCode = codes::rateBasisFromCode(basis),
               .OddInterestMode = 0,
               .FinalAdjust = static_cast<std::uint8_t>(finalAdjust)});
}

} // namespace

struct NormalCase {
    const char* name;
    int freq, comp, basis;
    double amount;
    float rate;
    int term;
    long double r; // the periodic rate, worked independently from the rate's definition
};

// Normal loans against the closed forms, over payment frequencies,
// compounding and rate bases: the level payment rounded to cents, each
// period's interest on the previous balance rounded to cents, principal
// summing to the amount, interest equal to payments less the amount, and a
// final balance of exactly 0.00 after the last payment is adjusted.
TEST(SimpleNormalAmort, AgreesWithClosedForms) {
    // the decimal rates the stored floats stand for (0.065, not 0.0649999976)
    const long double r6 = 0.065L, r12 = 0.12L, r85 = 0.085L;
    const NormalCase cases[] = {
        {"monthly ordinary", 6, 6, 0, 200000, 0.065f, 360, r6 / 12},
        {"monthly 1 year", 6, 6, 0, 1000, 0.12f, 12, r12 / 12},
        {"weekly", 2, 2, 0, 15000, 0.085f, 260, r85 / 52},
        {"biweekly", 3, 3, 0, 15000, 0.085f, 130, r85 / 26},
        {"twice monthly", 4, 4, 0, 15000, 0.085f, 120, r85 / 24},
        {"every 4 weeks", 5, 5, 0, 15000, 0.085f, 65, r85 / 13},
        {"bimonthly", 7, 7, 0, 15000, 0.085f, 30, r85 / 6},
        {"quarterly", 8, 8, 0, 50000, 0.12f, 40, r12 / 4},
        {"semiannual", 9, 9, 0, 50000, 0.12f, 20, r12 / 2},
        {"annual", 10, 10, 0, 50000, 0.12f, 15, r12},
        {"daily 1 year", 1, 1, 0, 5000, 0.12f, 365, r12 / 365},
        // Ordinary/365 and Ordinary/360: the annual rate over a year of days
        // times the days of a period (30 for monthly, 7 for weekly)
        {"monthly ord/365", 6, 6, 1, 100000, 0.065f, 240, r6 / 365 * 30},
        {"monthly ord/360", 6, 6, 2, 100000, 0.065f, 240, r6 / 360 * 30},
        {"weekly ord/360", 2, 2, 2, 8000, 0.085f, 104, r85 / 360 * 7},
        // semiannual compounding with monthly payments: (1 + R/2)^(1/6) - 1
        {"monthly, semiannual compounding", 6, 9, 0, 100000, 0.085f, 300,
         std::pow(1.0L + r85 / 2, 1.0L / 6) - 1},
        // simple interest: the annual rate over the payments a year
        {"monthly, simple", 6, 11, 0, 20000, 0.12f, 48, r12 / 12},
    };
    for (const NormalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t amount = std::llround(c.amount * 100);
        const std::int64_t payment = levelPayment(amount, c.r, c.term);
        TschSimpleNormalAmort s;
        setNormal(s, c.term, c.freq, c.amount, payment / 100.0, c.rate, c.comp, 0, 1, c.basis);
        s.Calculate();
        ASSERT_EQ(s.LastIndex(), c.term - 1);
        std::int64_t balance = amount, principal = 0, interest = 0, paid = 0;
        for (int i = 0; i < c.term; ++i) {
            const std::int64_t expected = periodInterest(balance, c.r);
            ASSERT_EQ(cents(s.InterestAt(i)), expected) << "row " << i;
            if (i + 1 < c.term) {
                ASSERT_EQ(cents(s.PaymentAt(i)), payment) << "row " << i;
            }
            ASSERT_EQ(cents(s.PrincipalAt(i)), cents(s.PaymentAt(i)) - expected);
            balance += expected - cents(s.PaymentAt(i));
            ASSERT_EQ(cents(s.BalanceAt(i)), balance) << "row " << i;
            principal += cents(s.PrincipalAt(i));
            interest += expected;
            paid += cents(s.PaymentAt(i));
            ASSERT_EQ(cents(s.CumPrincipalAt(i)), principal);
            ASSERT_EQ(cents(s.CumInterestAt(i)), interest);
            ASSERT_EQ(cents(s.CumPaymentsAt(i)), paid);
        }
        EXPECT_EQ(s.FinalBalance(), 0.0);
        EXPECT_EQ(principal, amount);
        EXPECT_EQ(interest, paid - amount);
        EXPECT_EQ(cents(s.TotalInterest), interest);
        EXPECT_EQ(s.PeriodsUsed, c.term);
        EXPECT_EQ(s.LastYear, c.term / PeriodsPerYear(c.freq));
        // the residue before the adjustment is what the last payment moved by
        EXPECT_EQ(cents(s.Balloon), cents(s.PaymentAt(c.term - 1)) - payment);
    }
}

// Worked example: 1000.00 over 12 monthly payments of 88.85 at 12%.
TEST(SimpleNormalAmort, WorkedExampleFirstRow) {
    TschSimpleNormalAmort s;
    setNormal(s, 12, 6, 1000, 88.85, 0.12f, 6, 0, 0);
    s.Calculate();
    EXPECT_DOUBLE_EQ(s.InterestAt(0), 10.00); // 1000 x 1%
    EXPECT_DOUBLE_EQ(s.PrincipalAt(0), 78.85);
    EXPECT_DOUBLE_EQ(s.BalanceAt(0), 921.15);
    EXPECT_EQ(s.LastIndex(), 11);
    EXPECT_DOUBLE_EQ(s.FinalBalance(), -0.01); // within a cent of zero, unadjusted
    // a residue below a cent is left where it is, even with adjustment on:
    // 100.004 repaid by 4 x 25 without interest leaves 0.004
    TschSimpleNormalAmort adjusted;
    setNormal(adjusted, 4, 6, 100.004, 25, 0.0f, 6, 0, 1);
    adjusted.Calculate();
    EXPECT_DOUBLE_EQ(adjusted.FinalBalance(), 0.004);
    EXPECT_DOUBLE_EQ(adjusted.PaymentAt(3), 25);
}

TEST(SimpleNormalAmort, AdvanceAndOddInterest) {
    TschSimpleNormalAmort s;
    setNormal(s, 12, 6, 1000, 88.85, 0.12f, 6, 1, 0);
    s.Calculate();
    EXPECT_EQ(s.InterestAt(0), 0.0);
    EXPECT_DOUBLE_EQ(s.BalanceAt(0), 1000 - 88.85);
    EXPECT_DOUBLE_EQ(s.InterestAt(1), 9.11); // 911.15 x 1% = 9.1115

    // odd interest paid with payment 1 rides on the first payment only
    TschSimpleNormalAmort paid;
    paid.SetLoan({.Term = 12,
                  .PmtFreq = PaymentFrequency::Monthly,
                  .Amount = 1000,
                  .Payment = 88.85,
                  .AnnualRate = 0.12f,
                  .CompFreq = Compounding::Monthly,
                  .Method = AmortizingMethod::Normal,
                  .FinalAdjust = 0,
                  .OddInterest = 4.25});
    paid.Calculate();
    EXPECT_DOUBLE_EQ(paid.InterestAt(0), 14.25);
    EXPECT_DOUBLE_EQ(paid.PaymentAt(0), 93.10);
    EXPECT_DOUBLE_EQ(paid.BalanceAt(0), 921.15);
    // otherwise it is financed: row 1 opens at 1004.25 and accrues on it
    TschSimpleNormalAmort financed;
    financed.SetLoan({.Term = 12,
                      .PmtFreq = PaymentFrequency::Monthly,
                      .Amount = 1000,
                      .Payment = 88.85,
                      .AnnualRate = 0.12f,
                      .CompFreq = Compounding::Monthly,
                      .Method = AmortizingMethod::Normal,
                      .OddInterestMode = 0,
                      .FinalAdjust = 0,
                      .OddInterest = 4.25});
    financed.Calculate();
    EXPECT_DOUBLE_EQ(financed.InterestAt(0), 10.04);
    EXPECT_DOUBLE_EQ(financed.BalanceAt(0), 1004.25 + 10.04 - 88.85);
}

TEST(SimpleNormalAmort, OverpaymentEndsEarlyAndShrinksTheLastPayment) {
    TschSimpleNormalAmort s;
    // 300 a month against 1000 at 12%: 10.00, 7.10, 4.17, 1.21 interest
    setNormal(s, 12, 6, 1000, 300, 0.12f, 6, 0, 1);
    s.Calculate();
    ASSERT_EQ(s.LastIndex(), 3);
    EXPECT_DOUBLE_EQ(s.Balloon, 1000 + 10.00 + 7.10 + 4.17 + 1.21 - 1200);
    EXPECT_DOUBLE_EQ(s.PaymentAt(3), 300 + s.Balloon);
    EXPECT_EQ(s.FinalBalance(), 0.0);
    EXPECT_DOUBLE_EQ(s.CumPrincipalAt(3), 1000);
    EXPECT_EQ(s.PeriodsUsed, 4);
}

TEST(SimpleNormalAmort, ReduceInterestModeNeverDrivesInterestNegative) {
    // 12 x 88.00 leaves a residue of 10.70 (an independent run of the
    // closed form above); the last interest is well under it.
    TschSimpleNormalAmort s;
    setNormal(s, 12, 6, 1000, 88.00, 0.12f, 6, 0, 2);
    s.Calculate();
    const double residue = s.Balloon;
    ASSERT_GT(residue, s.InterestAt(11));
    EXPECT_GE(s.InterestAt(11), 0.0);
    EXPECT_DOUBLE_EQ(s.PaymentAt(11), 88.00 + residue); // the payment takes it instead
    EXPECT_EQ(s.FinalBalance(), 0.0);

    // a residue within the last interest is reclassified: same payment
    TschSimpleNormalAmort small;
    setNormal(small, 12, 6, 1000, 88.84, 0.12f, 6, 0, 2);
    small.Calculate();
    ASSERT_GT(small.Balloon, 0.0);
    ASSERT_LE(small.Balloon, small.InterestAt(11) + small.Balloon);
    EXPECT_DOUBLE_EQ(small.PaymentAt(11), 88.84);
    EXPECT_EQ(small.FinalBalance(), 0.0);
    EXPECT_DOUBLE_EQ(small.CumPrincipalAt(11), 1000);
    EXPECT_DOUBLE_EQ(small.CumInterestAt(11) + 1000, small.CumPaymentsAt(11));
}

TEST(SimpleNormalAmort, RecalculatesWithNewInputs) {
    TschSimpleNormalAmort s;
    setNormal(s, 12, 6, 1000, 88.85, 0.12f, 6);
    s.Calculate();
    setNormal(s, 6, 6, 500, 86.27, 0.12f, 6);
    s.Calculate();
    EXPECT_EQ(s.LastIndex(), 5);
    EXPECT_DOUBLE_EQ(s.InterestAt(0), 5.00);
}

// Balances of trillions (far above those of any loan, where the interest is
// worked out through floating values) and the balance that falls below them:
// every row's interest is the balance grown by 12.5% a year to the cent (the
// rate is exact in binary), the running totals add up the rows.
TEST(SimpleNormalAmort, LargeBalancesAccrueToTheCent) {
    TschSimpleNormalAmort s;
    constexpr int annual = 10;
    setNormal(s, 4, annual, 4e12, 1.5e12, 0.125f, annual);
    s.Calculate();
    ASSERT_EQ(s.LastIndex(), 3);
    std::int64_t balance = cents(4e12), cumInterest = 0;
    for (int i = 0; i <= s.LastIndex(); ++i) {
        const std::int64_t interest = periodInterest(balance, 0.125L);
        EXPECT_EQ(cents(s.InterestAt(i)), interest) << "row " << i;
        cumInterest += interest;
        EXPECT_EQ(cents(s.CumInterestAt(i)), cumInterest) << "row " << i;
        balance += interest - cents(s.PaymentAt(i));
    }
    // 4e12 -> 3e12 -> 1.875e12 -> 0.609375e12: the last row's interest is
    // 76,171,875,000 and its payment settles the balance
    EXPECT_EQ(cents(s.InterestAt(3)), 7617187500000);
    EXPECT_EQ(balance, 0);
}

TEST(SimpleSchedules, ZeroRateAccruesNothing) {
    TschSimpleNormalAmort s;
    setNormal(s, 4, 6, 100, 25, 0.0f, 6);
    s.Calculate();
    for (int i = 0; i <= s.LastIndex(); ++i)
        EXPECT_EQ(s.InterestAt(i), 0.0);
    EXPECT_EQ(s.FinalBalance(), 0.0);
}

TEST(SimpleIntOnlyAmort, BalanceStaysAndRunsTheTerm) {
    TschSimpleIntOnlyAmort s;
    s.SetLoan({.Term = 12,
               .PmtFreq = PaymentFrequency::Monthly,
               .Amount = 1000,
               .Payment = 0,
               .AnnualRate = 0.12f,
               .CompFreq = Compounding::Monthly,
               .Method = AmortizingMethod::InterestOnly,
               .OddInterestMode = 0,
               .FinalAdjust = 0});
    s.Calculate();
    ASSERT_EQ(s.LastIndex(), 11);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(s.BalanceAt(i), 1000.0);
        EXPECT_DOUBLE_EQ(s.PaymentAt(i), 10.00);
        EXPECT_EQ(s.CumPrincipalAt(i), 0.0);
    }
    EXPECT_EQ(s.LastYear, 1);
}

TEST(SimpleFixPrinAmort, SevenPeriodsSettleTheRoundingResidue) {
    TschSimpleFixPrinAmort s;
    s.SetLoan({.Term = 7,
               .PmtFreq = PaymentFrequency::Monthly,
               .Amount = 1000,
               .Payment = 0,
               .AnnualRate = 0.12f,
               .CompFreq = Compounding::Monthly,
               .Method = AmortizingMethod::FixedPrincipal,
               .OddInterestMode = 0});
    EXPECT_DOUBLE_EQ(s.FixedPrincipal, 142.86); // 1000 / 7 = 142.857
    s.Calculate();
    ASSERT_EQ(s.LastIndex(), 6);
    EXPECT_DOUBLE_EQ(s.Balloon, -0.02); // 1000 - 7 x 142.86
    EXPECT_DOUBLE_EQ(s.PrincipalAt(6), 142.84);
    EXPECT_DOUBLE_EQ(s.PaymentAt(6), 142.84 + s.InterestAt(6));
    EXPECT_EQ(s.FinalBalance(), 0.0);
    EXPECT_DOUBLE_EQ(s.InterestAt(0), 10.00);
    EXPECT_DOUBLE_EQ(s.InterestAt(1), 8.57); // 857.14 x 1%
    EXPECT_EQ(errorOf([] {
                  TschSimpleFixPrinAmort z;
                  z.SetLoan({.Term = 0,
                             .PmtFreq = PaymentFrequency::Monthly,
                             .Amount = 1000,
                             .Payment = 0,
                             .AnnualRate = 0.12f,
                             .CompFreq = Compounding::Monthly,
                             .Method = AmortizingMethod::FixedPrincipal,
                             .OddInterestMode = 0});
              }),
              234);
}

TEST(SimpleRules78Amort, AllocatesTheFinanceChargeByTheDigits) {
    TschSimpleRules78Amort s;
    s.SetLoan({.Term = 12,
               .PmtFreq = PaymentFrequency::Monthly,
               .Amount = 1000,
               .Payment = 88.85,
               .AnnualRate = 0.12f,
               .CompFreq = Compounding::Monthly,
               .Method = AmortizingMethod::RuleOf78,
               .OddInterestMode = 0});
    s.Calculate();
    ASSERT_EQ(s.LastIndex(), 11);
    // finance charge 12 x 88.85 - 1000 = 66.20; after k payments the rule has
    // earned 66.20 x C(k) / 78, C(k) = 12 + 11 + ... + (13 - k)
    auto earned = [](int k) { return std::llround(6620.0 * (12 * k - k * (k - 1) / 2) / 78); };
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(cents(s.InterestAt(k - 1)), earned(k) - earned(k - 1)) << k;
    EXPECT_DOUBLE_EQ(s.InterestAt(0), 10.18);
    EXPECT_DOUBLE_EQ(s.InterestAt(11), 0.85);
    EXPECT_EQ(s.FinalBalance(), 0.0);
    EXPECT_DOUBLE_EQ(s.CumPrincipalAt(11), 1000);
    EXPECT_NEAR(s.CumInterestAt(11), 66.20, 0.005);
}

TEST(SimpleSchedules, Validation) {
    auto canadian = [](int freq, int comp) {
        return errorOf([&] {
            TschSimpleCanadianAmort s;
            s.SetLoan({.Term = 12,
                       .PmtFreq = codes::paymentFrequencyFromCode(freq),
                       .Amount = 1000,
                       .Payment = 88,
                       .AnnualRate = 0.1f,
                       .CompFreq = codes::compoundingFromCode(comp),
                       .Method = AmortizingMethod::Canadian,
                       .OddInterestMode = 0,
                       .FinalAdjust = 0});
        });
    };
    EXPECT_EQ(canadian(2, 8), 202); // the compounding test comes first
    EXPECT_EQ(canadian(8, 9), 203);
    EXPECT_EQ(canadian(6, 9), 0);
    auto usRule = [](int comp) {
        return errorOf([&] {
            TschSimpleNormalAmort s;
            s.SetLoan({.Term = 12,
                       .PmtFreq = PaymentFrequency::Monthly,
                       .Amount = 1000,
                       .Payment = 88,
                       .AnnualRate = 0.1f,
                       .CompFreq = codes::compoundingFromCode(comp),
                       .Method = AmortizingMethod::Normal,
                       .OddInterestMode = 0,
                       .FinalAdjust = 0,
                       .USRule = true});
        });
    };
    EXPECT_EQ(usRule(1), 204);
    EXPECT_EQ(usRule(6), 0);
    EXPECT_EQ(errorOf([] { CreateSimpleSchedule(AmortizingMethod::NoInterest); }), 215);
    for (int m : {0, 1, 2, 3, 5})
        EXPECT_NE(CreateSimpleSchedule(codes::amortizingMethodFromCode(m)), nullptr);
}

TEST(SimpleSchedules, AccessorsRejectBadIndexes) {
    TschSimpleNormalAmort s;
    setNormal(s, 12, 6, 1000, 88.85, 0.12f, 6);
    s.Calculate();
    const int count = s.LastIndex() + 1;
    for (int i : {-1, count}) {
        EXPECT_EQ(errorOf([&] { s.BalanceAt(i); }), 201);
        EXPECT_EQ(errorOf([&] { s.InterestAt(i); }), 201);
        EXPECT_EQ(errorOf([&] { s.PaymentAt(i); }), 214);
        EXPECT_EQ(errorOf([&] { s.PrincipalAt(i); }), 214);
        EXPECT_EQ(errorOf([&] { s.CumInterestAt(i); }), 201);
        EXPECT_EQ(errorOf([&] { s.CumPaymentsAt(i); }), 201);
        EXPECT_EQ(errorOf([&] { s.CumPrincipalAt(i); }), 201);
        EXPECT_EQ(errorOf([&] { s.PVOfInterest(i); }), 201);
    }
    EXPECT_EQ(errorOf([&] { s.CopyRows(nullptr); }), 220);
    EXPECT_EQ(errorOf([&] { s.CopyRow(s.Rows[0], nullptr); }), 219);
    TschSimpleBaseAmort::RowList copy(3);
    s.CopyRows(&copy);
    EXPECT_EQ(copy, s.Rows);
}

TEST(SimpleSchedules, PresentValueOfInterest) {
    TschSimpleNormalAmort s;
    setNormal(s, 12, 6, 1000, 88.85, 0.12f, 6);
    s.Calculate();
    s.DiscountRate = 10;
    // 10.00 discounted one month at 10% / 12
    EXPECT_NEAR(s.PVOfInterest(0), 10.0 / (1 + 0.1 / 12), 0.00005);
    double expected = 0;
    for (int k = 1; k <= 3; ++k)
        expected += s.InterestAt(k - 1) / std::pow(1 + 0.1 / 12, k);
    EXPECT_NEAR(s.PVOfInterest(2), expected, 0.00005);
    s.DiscountRate = 0.005;
    EXPECT_EQ(errorOf([&] { s.PVOfInterest(0); }), 407);
}

// The interest summed without rows is the settled schedule's, for every
// method, timing and compounding (continuous included), on random loans.
TEST(SimpleSchedules, SettledInterestIsTheScheduleInterest) {
    std::mt19937 rng(78);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int checked = 0;
    for (int i = 0; i < 3000; ++i) {
        const int method = std::array{0, 1, 2, 3, 5}[static_cast<std::size_t>(uniform(0, 4))];
        auto s = CreateSimpleSchedule(codes::amortizingMethodFromCode(method));
        const int term = uniform(1, 480);
        const int freq = method == 1 ? 6 : uniform(1, 10); // Canadian: monthly
        const int comp = method == 1 ? 9 : uniform(0, 11); // Canadian: semiannual
        const double amount = uniform(1, 100000000) / 100.0;
        const float rate = static_cast<float>(uniform(0, 250000) / 1000000.0L);
        const double payment = uniform(1, 5000000) / 100.0;
        SCOPED_TRACE(testing::Message()
                     << "method " << method << " term " << term << " freq " << freq << " comp "
                     << comp << " amount " << amount << " rate " << rate << " payment " << payment);
        s->SetLoan({.Term = static_cast<std::uint16_t>(term),
                    .PmtFreq = codes::paymentFrequencyFromCode(freq),
                    .Amount = amount,
                    .Payment = payment,
                    .AnnualRate = rate,
                    .CompFreq = codes::compoundingFromCode(comp),
                    .Method = codes::amortizingMethodFromCode(method),
                    .Timing = static_cast<PaymentTiming>(uniform(0, 1)),
                    .RateBasisCode = codes::rateBasisFromCode(uniform(0, 2))});
        Money settled = 0;
        try {
            settled = s->SettledInterest();
        } catch (const EQuorvantError&) {
            continue; // a loan whose balance grows beyond any amount
        }
        // beyond 2^50 money units (a balance that grows for centuries) a row's
        // floating field no longer holds every unit
        if (std::llabs(settled) >= Money{1} << 50)
            continue;
        s->Calculate();
        ASSERT_EQ(settled, MoneyFromFloat(s->CumInterestAt(s->LastIndex())));
        ++checked;
    }
    // the loans left out above are the few that grow without bound
    EXPECT_GE(checked, 2900);
}

// The loan as SetLoan stores it: each code the enum's own, and the options
// left out those the calculators use (last payment adjusted, odd interest
// paid with payment 1, no US rule, payments in arrears on ordinary time).
TEST(SimpleSchedules, SetLoanStoresTheCodes) {
    TschSimpleNormalAmort plain;
    plain.SetLoan({.Term = 12, .Amount = 1000, .Payment = 88.85, .AnnualRate = 0.12f});
    EXPECT_EQ(plain.Term, 12);
    EXPECT_EQ(plain.PmtFreq, 6);
    EXPECT_EQ(plain.CompFreq, 6);
    EXPECT_EQ(plain.Method, AmortizingMethod::Normal);
    EXPECT_EQ(plain.Timing, 0);
    EXPECT_EQ(plain.RateBasis, 0);
    EXPECT_EQ(plain.OddInterestMode, 2);
    EXPECT_EQ(plain.FinalAdjust, 1);
    EXPECT_FALSE(plain.USRule);
    EXPECT_EQ(plain.OddInterest, 0.0);

    struct Case {
        PaymentFrequency pay;
        Compounding comp;
        RateBasis basis;
        int payCode, compCode, basisCode;
    } cases[] = {
        {PaymentFrequency::Daily, Compounding::Continuous, RateBasis::Ordinary365, 1, 0, 1},
        {PaymentFrequency::BiWeekly, Compounding::Daily, RateBasis::Ordinary360, 3, 1, 2},
        {PaymentFrequency::Quarterly, Compounding::Semiannually, RateBasis::Actual360, 8, 9, 3},
        {PaymentFrequency::Annually, Compounding::Simple, RateBasis::ActualActual, 10, 11, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payCode);
        TschSimpleNormalAmort s;
        s.SetLoan({.Term = 12,
                   .PmtFreq = c.pay,
                   .Amount = 1000,
                   .Payment = 100,
                   .AnnualRate = 0.1f,
                   .CompFreq = c.comp,
                   .Timing = PaymentTiming::Advance,
                   .RateBasisCode = c.basis,
                   .OddInterestMode = 0,
                   .FinalAdjust = 2,
                   .OddInterest = 1.5});
        EXPECT_EQ(s.PmtFreq, c.payCode);
        EXPECT_EQ(s.CompFreq, c.compCode);
        EXPECT_EQ(s.RateBasis, c.basisCode);
        EXPECT_EQ(s.Timing, 1);
        EXPECT_EQ(s.OddInterestMode, 0);
        EXPECT_EQ(s.FinalAdjust, 2);
        EXPECT_EQ(s.OddInterest, 1.5);
    }
}
