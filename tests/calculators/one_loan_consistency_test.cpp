// One loan, one set of figures: the same loans through the Loan, Remaining
// Balance, Accelerated Payment, Balloon Payment, Amortization and Refinance
// buffers give the same payment, the same balance after k payments and the
// same total interest, and these agree with a replay of the loan in whole
// cents (interest on each balance rounded to the cent, halves away from zero,
// the last payment settling what is left).
#include "calculators/buf_accelerated_pmt.h"
#include "calculators/buf_balloon_pmt.h"
#include "calculators/buf_loan.h"
#include "calculators/buf_refinance.h"
#include "calculators/buf_remaining_balance.h"
#include "calculators/buf_simple_amort.h"
#include "core/equations/period_tables.h"
#include "core/foundation/dates.h"
#include "core/foundation/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace quorvant;

namespace {

// Money in cents.
std::int64_t cents(double amount) {
    return std::llround(amount * 100);
}

// Half a cent and up rounds away from zero (x >= 0 here).
std::int64_t roundCents(long double x) {
    return static_cast<std::int64_t>(std::floor(x + 0.5L + 1e-9L));
}

// The periodic rate of an annual percent typed as `percent` with payments
// and compounding `ppy` times a year (Ordinary basis): the annual rate over
// the periods. The typed decimal, not the float.
long double periodicRate(long double percent, int ppy) {
    return percent / 100.0L / ppy;
}

// The loan replayed in cents: the level payment of the closed form rounded
// to the cent, each period's interest on the balance rounded to the cent,
// the last payment settling the balance. Balances after each payment and
// the total interest.
struct Replay {
    std::int64_t payment = 0;
    std::vector<std::int64_t> balances; // after payment 1 .. n
    std::int64_t interest = 0;
};

Replay replayNormal(std::int64_t amount, long double r, int n, bool advance) {
    Replay out;
    const long double a = static_cast<long double>(amount);
    const long double annuity = (1.0L - std::pow(1.0L + r, -n)) / r;
    // in arrears A / a(n); in advance A / (1 + a(n - 1))
    const long double annuityDue = 1.0L + (1.0L - std::pow(1.0L + r, 1 - n)) / r;
    out.payment = roundCents(advance ? a / annuityDue : a / annuity);
    std::int64_t balance = amount;
    for (int k = 1; k <= n && balance > 0; ++k) {
        // in advance the first payment falls before any interest
        const std::int64_t interest =
            advance && k == 1 ? 0 : roundCents(static_cast<long double>(balance) * r);
        out.interest += interest;
        balance += interest - out.payment;
        out.balances.push_back(k == n || balance < 0 ? 0 : balance);
    }
    while (static_cast<int>(out.balances.size()) < n)
        out.balances.push_back(0);
    return out;
}

struct Loan {
    double amount;
    float rate; // percent, as typed
    int periods;
};

// The payment periods (index) whose periods a year divide into whole months
// or that the replay's periodic rate covers: every frequency but Twice
// Monthly's days, with compounding at the payment period.
constexpr int frequencies[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

} // namespace

TEST(OneLoanConsistency, LoanRemainingAcceleratedBalloonAndTheReplayAgree) {
    const Loan loans[] = {
        {200000, 6.5f, 360},   {250000, 3.21f, 360},  {1001, 6, 12},     {10000, 12, 12},
        {37.89f, 0.3738f, 60}, {98765.43, 9.99f, 48}, {5000, 0.01f, 24}, {750000, 17.25f, 120},
    };
    int compared = 0;
    for (const Loan& loan : loans)
        for (int pyr : frequencies)
            for (int timing : {0, 1}) {
                SCOPED_TRACE(testing::Message()
                             << loan.amount << " at " << loan.rate << " % over " << loan.periods
                             << ", frequency " << pyr << ", timing " << timing);
                const int comp = pyr + 1; // the same period
                const int ppy = PeriodsPerYear(pyr + 1);
                // loans of up to 40 years, as lenders write them (a term solved from a
                // rounded payment over centuries is not the term typed)
                if (loan.periods > 40 * ppy)
                    continue;
                const Replay replay =
                    replayNormal(cents(loan.amount),
                                 periodicRate(static_cast<long double>(loan.rate) == 0
                                                  ? 0
                                                  : std::round(loan.rate * 10000.0L) / 10000.0L,
                                              ppy),
                                 loan.periods, timing != 0);

                TbufLoan l;
                l.Record.PV = loan.amount;
                l.Record.NumPmts = static_cast<std::int16_t>(loan.periods);
                l.Record.Rate = loan.rate;
                l.Record.Pmt = 0;
                l.Record.PYR = codes::fromListIndex<PaymentFrequency>(pyr);
                l.Record.CmpPYR = codes::fromListIndex<Compounding>(comp);
                l.Record.PmtMthd = codes::fromListIndex<PaymentTiming>(timing);
                l.Record.AmortMthd = codes::fromListIndex<AmortizingMethod>(0);
                l.Calculate();
                EXPECT_EQ(cents(l.Record.Pmt), replay.payment);
                EXPECT_EQ(cents(l.Record.Interest), replay.interest);

                // the term solved from that payment gives the same loan and interest
                TbufLoan t = l;
                t.Record.NumPmts = 0;
                t.Calculate();
                EXPECT_EQ(t.Record.NumPmts, loan.periods);
                EXPECT_EQ(cents(t.Record.Interest), replay.interest);

                for (int k : {1, loan.periods / 2, loan.periods - 1, loan.periods}) {
                    if (k < 1)
                        continue;
                    TbufRemainingBalance rb;
                    rb.Record.PV = loan.amount;
                    rb.Record.NumPmts = static_cast<std::int16_t>(loan.periods);
                    rb.Record.Rate = loan.rate;
                    rb.Record.BalAfter = static_cast<std::int16_t>(k);
                    rb.Record.PYR = codes::fromListIndex<PaymentFrequency>(pyr);
                    rb.Record.CmpPYR = codes::fromListIndex<Compounding>(comp);
                    rb.Record.PmtMthd = codes::fromListIndex<PaymentTiming>(timing);
                    rb.Calculate();
                    EXPECT_EQ(cents(rb.Record.Pmt), replay.payment) << "k " << k;
                    EXPECT_EQ(cents(rb.Record.FV), replay.balances[static_cast<std::size_t>(k - 1)])
                        << "k " << k;
                    ++compared;
                }

                // the extra payment never falls due: the regular loan, nothing saved
                TbufAcceleratedPmt acc;
                acc.Record.PV = loan.amount;
                acc.Record.NumPmts = static_cast<std::int16_t>(loan.periods);
                acc.Record.Rate = loan.rate;
                acc.Record.IncAfter = static_cast<std::int16_t>(loan.periods + 1);
                acc.Record.ExtraPd = 100;
                acc.Record.PYR = codes::fromListIndex<PaymentFrequency>(pyr);
                acc.Record.CmpPYR = codes::fromListIndex<Compounding>(comp);
                acc.Record.PmtMthd = codes::fromListIndex<PaymentTiming>(timing);
                acc.Calculate();
                EXPECT_EQ(acc.Record.NewNumPmts, loan.periods);
                EXPECT_EQ(cents(acc.Record.IntSaved), 0);

                // the balloon due at period K of the same payment: the balance after
                // K - 1 payments and the interest of period K, that is the balance
                // after K payments plus the payment
                if (timing == 0 && loan.periods >= 3) {
                    const int k = loan.periods / 2 + 1;
                    TbufBalloonPmt bp;
                    bp.Record.PV = loan.amount;
                    bp.Record.Rate = loan.rate;
                    bp.Record.PeriodDue = static_cast<std::int16_t>(k);
                    bp.Record.Pmt = l.Record.Pmt;
                    bp.Record.FV = 0;
                    bp.Record.PYR = codes::fromListIndex<PaymentFrequency>(pyr);
                    bp.Record.CmpPYR = codes::fromListIndex<Compounding>(comp);
                    bp.Record.PmtMthd = codes::fromListIndex<PaymentTiming>(0);
                    bp.Calculate();
                    EXPECT_EQ(cents(bp.Record.FV),
                              replay.balances[static_cast<std::size_t>(k - 1)] + replay.payment);
                }
            }
    EXPECT_GT(compared, 500);
}

// The dated schedule (Amortization) and the refinance analysis of a loan
// kept to its end agree with the Loan calculator: payment, balances after k
// payments and the interest of the term.
TEST(OneLoanConsistency, AmortizationAndRefinanceAgreeWithTheLoan) {
    struct Case {
        double amount;
        float rate;
        int periods, pyr, monthsApart;
    } cases[] = {
        {200000, 6.5f, 360, 5, 1},   {250000, 3.21f, 360, 5, 1}, {1001, 6, 12, 5, 1},
        {98765.43, 9.99f, 48, 7, 3}, {50000, 7.125f, 20, 8, 6},  {12000, 4.75f, 10, 9, 12},
        {3000, 11.11f, 36, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " at " << c.rate << " %, " << c.periods);
        TbufLoan l;
        l.Record.PV = c.amount;
        l.Record.NumPmts = static_cast<std::int16_t>(c.periods);
        l.Record.Rate = c.rate;
        l.Record.PYR = codes::fromListIndex<PaymentFrequency>(c.pyr);
        l.Record.CmpPYR = codes::fromListIndex<Compounding>(c.pyr + 1);
        l.Calculate();

        TbufSimpleAmort s;
        s.Record.PV = c.amount;
        s.Record.NumPmts = static_cast<std::uint16_t>(c.periods);
        s.Record.Rate = c.rate;
        s.Record.OrgDate = DMYtoDate(1, 1, 2025);
        s.Record.FirstPmtDate = DMYtoDate(1, 1 + c.monthsApart % 12, 2025 + c.monthsApart / 12);
        s.Record.PYR = codes::fromListIndex<PaymentFrequency>(c.pyr);
        s.Record.CmpPYR = codes::fromListIndex<Compounding>(c.pyr + 1);
        s.Record.Points = 0;
        s.Calculate();
        EXPECT_EQ(cents(s.Schedule.Results.SolvedPayment), cents(l.Record.Pmt));
        EXPECT_EQ(s.Schedule.Results.FinanceCharge, MoneyFromFloat(l.Record.Interest));
        for (int k : {1, c.periods / 2, c.periods}) {
            TbufRemainingBalance rb;
            rb.Record.PV = c.amount;
            rb.Record.NumPmts = static_cast<std::int16_t>(c.periods);
            rb.Record.Rate = c.rate;
            rb.Record.BalAfter = static_cast<std::int16_t>(k);
            rb.Record.PYR = codes::fromListIndex<PaymentFrequency>(c.pyr);
            rb.Record.CmpPYR = codes::fromListIndex<Compounding>(c.pyr + 1);
            rb.Calculate();
            EXPECT_EQ(cents(s.Schedule.Rows[static_cast<std::size_t>(k)].Balance),
                      cents(rb.Record.FV))
                << "k " << k;
        }

        // keeping the loan to its end: its payment and its interest, untaxed and undiscounted
        TbufRefinance rf;
        auto& r = rf.Record;
        r.Asset = "House";
        r.Deduct = codes::fromListIndex<TaxEffect>(1); // "Not Deductible"
        r.PointsAre = codes::fromListIndex<RefinancePoints>(0);
        r.SoldAfter = static_cast<std::int16_t>(40);
        r.ProTaxBracket = 0;
        r.DiscountRate = 0;
        // the lenders as chars: GCC 12 -O3 warns falsely on a one-letter literal
        r.CurrentLender = 'A';
        r.CurrentLoanBalance = c.amount;
        r.PmtsRemaining = static_cast<std::int16_t>(c.periods);
        r.CurrentRate = c.rate;
        r.CurrentPYR = codes::fromListIndex<PaymentFrequency>(c.pyr);
        r.PossibleLender = 'B';
        r.NewPV = c.amount;
        r.NumPmts = static_cast<std::int16_t>(c.periods);
        r.PossibleRate = c.rate;
        r.PossiblePYR = codes::fromListIndex<PaymentFrequency>(c.pyr);
        r.Points = 0;
        r.Misc = 0;
        r.Penalty = 0;
        rf.Calculate();
        EXPECT_EQ(cents(rf.Analysis().Results().CurrentPayment), cents(l.Record.Pmt));
        EXPECT_EQ(cents(rf.Analysis().Results().CurrentCost), cents(l.Record.Interest));
        EXPECT_EQ(cents(rf.Analysis().Results().NetSavings), 0);
    }
}

// Random loans (amounts in cents, rates of up to four places as typed,
// every frequency, both timings), each calculator against the replay in
// whole cents: the Loan's payment and interest, Remaining Balance after a
// random k, the Balloon at a random period, and Accelerated Payment with an
// extra amount from a random period (periods to pay off and interest saved
// from replays of both schedules).
TEST(OneLoanConsistency, RandomLoansReplayInWholeCents) {
    std::mt19937 rng(23);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int acceleratedChecked = 0;
    for (int i = 0; i < 400; ++i) {
        const std::int64_t amountCents = uniform(10000, 50000000);
        const int rateUnits = uniform(100, 200000); // 0.0100 % .. 20.0000 %
        const int pyr = uniform(1, 9);
        const int ppy = PeriodsPerYear(pyr + 1);
        const int n = uniform(2, std::min(480, 30 * ppy));
        const int timing = uniform(0, 1);
        const double amount = static_cast<double>(amountCents) / 100;
        const float rate = static_cast<float>(rateUnits / 10000.0L);
        const long double r = periodicRate(rateUnits / 10000.0L, ppy);
        SCOPED_TRACE(testing::Message() << amount << " at " << rateUnits / 10000.0 << " % over "
                                        << n << ", frequency " << pyr << ", timing " << timing);
        const Replay replay = replayNormal(amountCents, r, n, timing != 0);

        TbufLoan l;
        l.Record.PV = amount;
        l.Record.NumPmts = static_cast<std::int16_t>(n);
        l.Record.Rate = rate;
        l.Record.PYR = codes::fromListIndex<PaymentFrequency>(pyr);
        l.Record.CmpPYR = codes::fromListIndex<Compounding>(pyr + 1);
        l.Record.PmtMthd = codes::fromListIndex<PaymentTiming>(timing);
        l.Calculate();
        ASSERT_EQ(cents(l.Record.Pmt), replay.payment);
        EXPECT_EQ(cents(l.Record.Interest), replay.interest);

        const int k = uniform(1, n);
        TbufRemainingBalance rb;
        rb.Record.PV = amount;
        rb.Record.NumPmts = static_cast<std::int16_t>(n);
        rb.Record.Rate = rate;
        rb.Record.BalAfter = static_cast<std::int16_t>(k);
        rb.Record.PYR = codes::fromListIndex<PaymentFrequency>(pyr);
        rb.Record.CmpPYR = codes::fromListIndex<Compounding>(pyr + 1);
        rb.Record.PmtMthd = codes::fromListIndex<PaymentTiming>(timing);
        rb.Calculate();
        EXPECT_EQ(cents(rb.Record.FV), replay.balances[static_cast<std::size_t>(k - 1)]);

        if (timing == 0 && n >= 3) {
            const int due = uniform(2, n);
            TbufBalloonPmt bp;
            bp.Record.PV = amount;
            bp.Record.Rate = rate;
            bp.Record.PeriodDue = static_cast<std::int16_t>(due);
            bp.Record.Pmt = l.Record.Pmt;
            bp.Record.PYR = codes::fromListIndex<PaymentFrequency>(pyr);
            bp.Record.CmpPYR = codes::fromListIndex<Compounding>(pyr + 1);
            bp.Calculate();
            // the balance after due - 1 payments and the interest of period due
            const std::int64_t before =
                due == 1 ? amountCents : replay.balances[static_cast<std::size_t>(due - 2)];
            EXPECT_EQ(cents(bp.Record.FV),
                      before + roundCents(static_cast<long double>(before) * r));
        }

        // the accelerated loan replayed: the extra amount with every payment from `start`
        const int start = uniform(1, n);
        const std::int64_t extra = uniform(100, 100000);
        std::int64_t balance = amountCents, interest = 0;
        int periods = 0;
        while (balance > 0 && periods < n) {
            ++periods;
            const std::int64_t charged =
                timing != 0 && periods == 1 ? 0 : roundCents(static_cast<long double>(balance) * r);
            interest += charged;
            balance += charged - replay.payment - (periods >= start ? extra : 0);
        }
        TbufAcceleratedPmt acc;
        acc.Record.PV = amount;
        acc.Record.NumPmts = static_cast<std::int16_t>(n);
        acc.Record.Rate = rate;
        acc.Record.IncAfter = static_cast<std::int16_t>(start);
        acc.Record.ExtraPd = static_cast<double>(extra) / 100;
        acc.Record.PYR = codes::fromListIndex<PaymentFrequency>(pyr);
        acc.Record.CmpPYR = codes::fromListIndex<Compounding>(pyr + 1);
        acc.Record.PmtMthd = codes::fromListIndex<PaymentTiming>(timing);
        try {
            acc.Calculate();
        } catch (const EQuorvantError& e) {
            // a payment that does not exceed a period's interest (702)
            EXPECT_EQ(e.code(), 702);
            continue;
        }
        EXPECT_EQ(acc.Record.NewNumPmts, periods);
        EXPECT_EQ(cents(acc.Record.IntSaved), replay.interest - interest);
        EXPECT_GE(acc.Record.IntSaved, 0);
        ++acceleratedChecked;
    }
    // every loan went through the other calculators; only a few are refused
    // by Accelerated Payment
    EXPECT_GE(acceleratedChecked, 380);
}

// Every amortizing method with a schedule: the Loan calculator's payment and
// interest are the schedule's (Amortization) and Remaining Balance's, and
// the balance after k payments is the schedule's row k.
TEST(OneLoanConsistency, EveryMethodAgreesAcrossLoanRemainingAndSchedule) {
    struct Case {
        double amount;
        float rate;
        int periods;
    } cases[] = {{12345.67, 7.35f, 36}, {200000, 6.5f, 360}, {999.99, 18, 12}, {50000, 3.21f, 120}};
    for (const Case& c : cases)
        for (int method : {0, 1, 2, 3, 5}) {
            SCOPED_TRACE(testing::Message() << c.amount << " at " << c.rate << " % over "
                                            << c.periods << ", method " << method);
            TbufLoan l;
            l.Record.PV = c.amount;
            l.Record.NumPmts = static_cast<std::int16_t>(c.periods);
            l.Record.Rate = c.rate;
            l.Record.AmortMthd = codes::fromListIndex<AmortizingMethod>(method);
            l.Calculate();

            TbufSimpleAmort s;
            s.Record.PV = c.amount;
            s.Record.NumPmts = static_cast<std::uint16_t>(c.periods);
            s.Record.Rate = c.rate;
            s.Record.OrgDate = DMYtoDate(1, 1, 2025);
            s.Record.FirstPmtDate = DMYtoDate(1, 2, 2025);
            s.Record.Points = 0;
            s.Settings.AmortMethod = static_cast<AmortizingMethod>(method);
            s.Calculate();
            EXPECT_EQ(cents(s.Schedule.Results.SolvedPayment), cents(l.Record.Pmt));
            EXPECT_EQ(s.Schedule.Results.FinanceCharge, MoneyFromFloat(l.Record.Interest));
            EXPECT_EQ(s.Schedule.Results.TotalPayments,
                      s.Schedule.Results.TotalPrincipal + s.Schedule.Results.FinanceCharge);

            for (int k : {1, c.periods / 2, c.periods - 1}) {
                TbufRemainingBalance rb;
                rb.Record.PV = c.amount;
                rb.Record.NumPmts = static_cast<std::int16_t>(c.periods);
                rb.Record.Rate = c.rate;
                rb.Record.BalAfter = static_cast<std::int16_t>(k);
                rb.Record.AmortMthd = codes::fromListIndex<AmortizingMethod>(method);
                rb.Calculate();
                EXPECT_EQ(cents(rb.Record.Pmt), cents(l.Record.Pmt)) << "k " << k;
                EXPECT_EQ(cents(rb.Record.FV),
                          cents(s.Schedule.Rows[static_cast<std::size_t>(k)].Balance))
                    << "k " << k;
            }
        }
}
