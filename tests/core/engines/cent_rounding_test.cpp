#include "core/engines/flex_test_support.h"
#include "core/engines/sch_simple_normal_amort.h"
#include "core/engines/sch_simple_rules78_amort.h"
#include "core/equations/period_tables.h"
#include "core/equations/tequ_fv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

using namespace quorvant;
using namespace quorvant::test;

namespace {

void setSimple(TschSimpleBaseAmort& s, int term, double amount, double payment, float rate,
               int method) {
    s.SetLoan({.Term = static_cast<std::uint16_t>(term),
               .PmtFreq = PaymentFrequency::Monthly,
               .Amount = amount,
               .Payment = payment,
               .AnnualRate = rate,
               .CompFreq = Compounding::Monthly,
               .Method = codes::amortizingMethodFromCode(method),
               .OddInterestMode = 0});
}

// The level monthly payment of `amount` at `annualPct` over n months, to the cent.
double levelPayment(double amount, double annualPct, int n) {
    const long double r = annualPct / 1200.0L;
    return static_cast<double>(std::llround(amount * 100 * r / (1.0L - std::pow(1.0L + r, -n)))) /
           100.0;
}

} // namespace

// A handbook schedule: 50,000 at 13.25 % monthly over 25 years, payment
// 573.35. With each month's interest to the nearest cent (checked with exact
// decimal arithmetic) the balance after 24 payments is 49,419.21; rounding by
// the next digit charged a cent too much now and then and reached 49,419.23.
TEST(CentRounding, HandbookBalanceAfterTwoYears) {
    TschSimpleNormalAmort simple;
    setSimple(simple, 300, 50000, 573.35, 0.1325f, 0);
    simple.Calculate();
    EXPECT_EQ(cents(simple.BalanceAt(23)), 4941921);

    FlexInputs in;
    in.term = 300;
    in.amount = 50000;
    in.payment = 573.35;
    in.rate = 13.25;
    auto dated = calculated(in);
    EXPECT_EQ(cents(dated->Rows[24].Balance), 4941921);
}

// The rule of 78s: 1,100 repaid by 12 payments of 100.00 carries a finance
// charge of 100.00. After k payments the rule has earned 100 x C(k) / 78
// (C(6) = 12 + 11 + 10 + 9 + 8 + 7 = 57): the payoff after 6 payments is
// 1100 - 600 + 73.08 = 573.08 (row-by-row rounding gave 573.07), the
// interest adds up to 100.00 and the last payment is level.
TEST(CentRounding, RuleOf78sEarnsTheRulesShare) {
    TschSimpleRules78Amort simple;
    setSimple(simple, 12, 1100, 100, 0.1f, 5);
    simple.Calculate();
    ASSERT_EQ(simple.LastIndex(), 11);
    EXPECT_EQ(cents(simple.BalanceAt(5)), 57308);
    EXPECT_EQ(cents(simple.CumInterestAt(11)), 10000);
    EXPECT_EQ(cents(simple.PaymentAt(11)), 10000);
    EXPECT_EQ(cents(simple.BalanceAt(11)), 0);

    // On a dated schedule the rate sets the charge: 1000 at 12 % for 12 months
    // pays 88.85 with a charge of 12 x 88.85 - 1000 = 66.20; after 6 payments
    // the rule has earned 66.20 x 57 / 78 = 48.38, so the payoff is
    // 1000 - 6 x 88.85 + 48.38 = 515.28.
    FlexInputs in;
    in.method = 5;
    auto dated = calculated(in);
    ASSERT_EQ(dated->LastIndex(), 12);
    EXPECT_EQ(dated->Results().FinanceCharge, MoneyFromFloat(66.20));
    EXPECT_EQ(cents(dated->Rows[6].Balance), 51528);
    EXPECT_EQ(cents(dated->Rows[12].CumInterest), 6620);
    EXPECT_EQ(cents(dated->Rows[12].Payment), 8885);
    EXPECT_EQ(dated->FinalBalance(), 0.0);
}

// Every term of a 10,000 loan at 12 %: the interest column adds up to the
// finance charge n x P - 10,000 to the cent and the loan ends at 0.
TEST(CentRounding, RuleOf78sInterestAddsUpForEveryTerm) {
    int wrong = 0;
    for (int n = 1; n <= 479; ++n) {
        const double payment = levelPayment(10000, 12, n);
        const std::int64_t charge = std::llround(n * payment * 100) - 1000000;
        TschSimpleRules78Amort simple;
        setSimple(simple, n, 10000, payment, 0.12f, 5);
        simple.Calculate();
        std::int64_t sum = 0;
        for (int i = 0; i <= simple.LastIndex(); ++i)
            sum += cents(simple.InterestAt(i));
        if (sum != charge || cents(simple.BalanceAt(simple.LastIndex())) != 0)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);

    for (int n : {1, 2, 12, 59, 60, 100, 240, 360, 479}) {
        FlexInputs in;
        in.method = 5;
        in.term = n;
        in.amount = 10000;
        in.payment = levelPayment(10000, 12, n);
        auto dated = calculated(in);
        std::int64_t sum = 0;
        for (int i = 1; i <= dated->LastIndex(); ++i)
            sum += cents(dated->Rows[static_cast<std::size_t>(i)].Interest);
        EXPECT_EQ(sum * 100, dated->Results().FinanceCharge) << n;
        EXPECT_EQ(dated->FinalBalance(), 0.0) << n;
    }
}

// The interest of every payment row is the growth calculator's on the
// balance before it, over the row's share of a period at the period rate
// the row before records: simple and compounded, on each period basis, with
// short, regular and long first periods, at amounts and rates of every size.
TEST(CentRounding, RowInterestIsTheGrowthCalculators) {
    std::mt19937_64 rng(23);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int rowsChecked = 0;
    for (int i = 0; i < 400; ++i) {
        FlexInputs in;
        in.term = 2 + static_cast<int>(rng() % 359);
        in.amount = std::round(std::pow(10.0, 2.0 + 7.0 * unit(rng)) * 100) / 100;
        in.rate = std::round((0.25 + 24.0 * unit(rng)) * 1000) / 1000;
        in.freq = 1 + static_cast<int>(rng() % 10);
        in.comp = in.freq + static_cast<int>(rng() % static_cast<unsigned>(12 - in.freq));
        in.basis = static_cast<int>(rng() % 3);
        in.first = in.orig + 1 + static_cast<Date>(rng() % 80);
        std::unique_ptr<TschFlexAmort> s;
        if (errorOf([&] { s = calculated(in); }) != 0)
            continue;
        const auto& rows = s->Rows;
        // the last row may be settled: it is left out
        for (std::size_t r = 1; r + 1 < rows.size(); ++r) {
            const TschFlexRow& prev = rows[r - 1];
            const TschFlexRow& row = rows[r];
            if (prev.UnpaidInterest != 0 || prev.AccrualRatePct == 0)
                continue;
            TequFV growth;
            growth.FVLumpSumFractional(in.comp == CompSimple,
                                       MoneyToExtended(MoneyFromFloat(prev.Balance)),
                                       row.PeriodFraction, prev.PeriodRate);
            ASSERT_EQ(MoneyFromFloat(row.Interest), MoneyFromFloat(growth.Interest))
                << "case " << i << " row " << r;
            ++rowsChecked;
        }
    }
    EXPECT_GT(rowsChecked, 10000);
}
