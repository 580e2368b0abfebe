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
#include "core/foundation/typed_rate.h"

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

namespace {

// A loan of `n` payments in advance replayed in cents by its method's rule:
// payment 1 falls on the loan's date, before any interest accrues; every
// later payment pays the interest of the period just ended (on the balance,
// rounded to the cent) and, Fixed Principal, its principal part A / n
// rounded, Interest Only, nothing more (the balance with the last payment).
// `method` 2 Fixed Principal, 3 Interest Only. The payment the calculators
// show: the principal part, or one period's interest on the amount.
Replay replayInAdvance(int method, std::int64_t amount, long double r, int n) {
    Replay out;
    const std::int64_t part = roundCents(static_cast<long double>(amount) / n);
    out.payment = method == 2 ? part : roundCents(static_cast<long double>(amount) * r);
    std::int64_t balance = amount;
    for (int k = 1; k <= n; ++k) {
        const std::int64_t interest =
            k == 1 ? 0 : roundCents(static_cast<long double>(balance) * r);
        out.interest += interest;
        if (method == 2)
            balance = k == n ? 0 : balance - part;
        else if (k == n)
            balance = 0;
        out.balances.push_back(balance);
    }
    return out;
}

// The loan `l` describes as a dated monthly schedule; in advance the first
// payment is due on the origination date.
TbufSimpleAmort scheduleOf(double amount, float rate, int periods, int method, bool advance) {
    TbufSimpleAmort s;
    s.Record.PV = amount;
    s.Record.NumPmts = static_cast<std::uint16_t>(periods);
    s.Record.Rate = rate;
    s.Record.OrgDate = DMYtoDate(1, 1, 2025);
    s.Record.FirstPmtDate = advance ? s.Record.OrgDate : DMYtoDate(1, 2, 2025);
    s.Record.Points = 0;
    s.Settings.AmortMethod = static_cast<AmortizingMethod>(method);
    return s;
}

} // namespace

// Payments in advance, every method: the Loan calculator, the dated
// schedule and Remaining Balance follow one rule (payment 1 on the loan's
// date, before any interest), and the Fixed Principal, Interest Only and
// Normal loans are their replays in cents. 1,200 over 12 months at 12 %
// Fixed Principal pays 66.00 of interest (0.01 x 100 x (11 + 10 + ... + 1));
// 10,000 at 6 % Interest Only pays 50.00 from payment 2, 550.00 in all.
TEST(OneLoanConsistency, PaymentsInAdvanceAgreeForEveryMethod) {
    struct Case {
        double amount;
        float rate;
        int periods;
    } cases[] = {{1200, 12, 12},      {10000, 6, 12},   {12345.67, 7.35f, 36},
                 {200000, 6.5f, 360}, {999.99, 18, 13}, {50000, 3.21f, 120}};
    for (const Case& c : cases)
        for (int method : {0, 1, 2, 3, 5}) {
            SCOPED_TRACE(testing::Message() << c.amount << " at " << c.rate << " % over "
                                            << c.periods << ", method " << method);
            TbufLoan l;
            l.Record.PV = c.amount;
            l.Record.NumPmts = static_cast<std::int16_t>(c.periods);
            l.Record.Rate = c.rate;
            l.Record.PmtMthd = PaymentTiming::Advance;
            l.Record.AmortMthd = codes::fromListIndex<AmortizingMethod>(method);
            l.Calculate();

            const long double r = periodicRate(std::round(c.rate * 10000.0L) / 10000.0L, 12);
            if (method == 0 || method == 2 || method == 3) {
                const Replay replay = method == 0
                                          ? replayNormal(cents(c.amount), r, c.periods, true)
                                          : replayInAdvance(method, cents(c.amount), r, c.periods);
                EXPECT_EQ(cents(l.Record.Pmt), replay.payment);
                EXPECT_EQ(cents(l.Record.Interest), replay.interest);
                for (int k : {1, 2, c.periods / 2, c.periods - 1}) {
                    TbufRemainingBalance rb;
                    rb.Record.PV = c.amount;
                    rb.Record.NumPmts = static_cast<std::int16_t>(c.periods);
                    rb.Record.Rate = c.rate;
                    rb.Record.BalAfter = static_cast<std::int16_t>(k);
                    rb.Record.PmtMthd = PaymentTiming::Advance;
                    rb.Record.AmortMthd = codes::fromListIndex<AmortizingMethod>(method);
                    rb.Calculate();
                    EXPECT_EQ(cents(rb.Record.Pmt), replay.payment) << "k " << k;
                    EXPECT_EQ(cents(rb.Record.FV), replay.balances[static_cast<std::size_t>(k - 1)])
                        << "k " << k;
                }
            }
            if (method == 5)
                continue; // the dated schedule has no Rule of 78's in advance
            TbufSimpleAmort s = scheduleOf(c.amount, c.rate, c.periods, method, true);
            s.Calculate();
            EXPECT_EQ(cents(s.Schedule.Results.SolvedPayment), cents(l.Record.Pmt));
            EXPECT_EQ(s.Schedule.Results.FinanceCharge, MoneyFromFloat(l.Record.Interest));
        }
}

// A rate the Loan calculator solves is the rate it shows, and the interest
// it gives is that loan's: the schedule of the loan at the rate shown and a
// replay in cents at that rate (the payment given, the last settling) agree.
// Among them the loans whose payment barely covers the interest, where a
// rate rounded once more moved the interest by hundreds.
TEST(OneLoanConsistency, ASolvedRatesInterestIsTheScheduleOfTheRateShown) {
    struct Case {
        double amount, payment;
        int periods, pyr, comp; // list indexes
    } cases[] = {
        {100000, 678.53, 360, 5, 6}, {250000, 1500, 360, 5, 6},  {3648851.26, 0, 488, 4, 9},
        {1200, 105, 12, 5, 6},       {98765.43, 2500, 48, 5, 6}, {1000000, 6000.01, 240, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.amount << " paying " << c.payment << " over " << c.periods);
        TbufLoan l;
        l.Record.PV = c.amount;
        l.Record.NumPmts = static_cast<std::int16_t>(c.periods);
        l.Record.PYR = codes::fromListIndex<PaymentFrequency>(c.pyr);
        l.Record.CmpPYR = codes::fromListIndex<Compounding>(c.comp);
        if (c.payment == 0) {
            // the payment of a loan at 27.734201 % every 4 weeks, compounded
            // twice a year, then the rate solved back from it
            l.Record.Rate = 27.734201f;
            l.Calculate();
            l.Record.Rate = 0;
        } else {
            l.Record.Pmt = c.payment;
            l.Record.Rate = 0;
        }
        l.Calculate();
        const long double shown = RateFromFloat(l.Record.Rate);

        // the replay at the rate shown: the periodic rate of the nominal
        // annual rate compounded `cpy` times a year, paid `ppy` times
        const int ppy = PeriodsPerYear(c.pyr + 1);
        const int cpy = CompPerYear(c.comp);
        const long double r =
            std::pow(1.0L + shown / 100.0L / cpy, static_cast<long double>(cpy) / ppy) - 1.0L;
        std::int64_t balance = cents(c.amount), interest = 0;
        for (int k = 1; k <= c.periods && balance > 0; ++k) {
            const std::int64_t charged = roundCents(static_cast<long double>(balance) * r);
            interest += charged;
            balance += charged - (k == c.periods ? balance + charged : cents(l.Record.Pmt));
        }
        EXPECT_EQ(cents(l.Record.Interest), interest) << "rate " << static_cast<double>(shown);

        if (c.pyr == 5 && c.comp == 6) {
            TbufSimpleAmort s = scheduleOf(c.amount, l.Record.Rate, c.periods, 0, false);
            s.Calculate();
            EXPECT_EQ(cents(s.Schedule.Results.SolvedPayment), cents(l.Record.Pmt));
            EXPECT_EQ(s.Schedule.Results.FinanceCharge, MoneyFromFloat(l.Record.Interest));
        }
    }
}

// Continuous compounding grows a balance by the exact e^(rate x time) in the
// payment and in every period's interest alike: a weekly loan at 17.2403 %
// over 1,307 weeks paying 69.32 is replayed in cents with the periodic rate
// e^(0.172403 / 52) - 1 (the amount its present value; 70,002.70 of
// interest, where the constant 2.718281828 gave 70,002.47).
TEST(OneLoanConsistency, ContinuousCompoundingUsesTheExactExponential) {
    struct Case {
        double payment;
        float rate;
        int periods, pyr;
    } cases[] = {{69.32, 17.2403f, 1307, 1}, {1500, 6.5f, 360, 5}, {250, 9.99f, 104, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.payment << " at " << c.rate << " % over " << c.periods);
        TbufLoan l;
        l.Record.PV = 0;
        l.Record.Pmt = c.payment;
        l.Record.NumPmts = static_cast<std::int16_t>(c.periods);
        l.Record.Rate = c.rate;
        l.Record.PYR = codes::fromListIndex<PaymentFrequency>(c.pyr);
        l.Record.CmpPYR = Compounding::Continuous;
        l.Calculate();

        const int ppy = PeriodsPerYear(c.pyr + 1);
        const long double annual = std::round(c.rate * 10000.0L) / 10000.0L / 100.0L;
        const long double i = std::expm1(annual / ppy);
        const std::int64_t payment = cents(c.payment);
        const std::int64_t amount = roundCents(static_cast<long double>(payment) *
                                               (1.0L - std::pow(1.0L + i, -c.periods)) / i);
        EXPECT_EQ(cents(l.Record.PV), amount);
        std::int64_t balance = amount, interest = 0;
        for (int k = 1; k <= c.periods && balance > 0; ++k) {
            const std::int64_t charged = roundCents(static_cast<long double>(balance) * i);
            interest += charged;
            balance += charged - (k == c.periods ? balance + charged : payment);
        }
        EXPECT_EQ(cents(l.Record.Interest), interest);
    }
}

// Extra principal on an Interest Only loan: with "shorter term" the
// borrower keeps paying the payment paid before (what is over the interest
// repays principal), in the Accelerated Payment calculator and the schedule
// alike; with "lower payment" the schedule's payment falls with the
// interest. Both against replays in cents.
TEST(OneLoanConsistency, InterestOnlyExtraPrincipalKeepsOrLowersThePayment) {
    struct Case {
        double amount;
        float rate;
        int periods, start;
        double extra;
    } cases[] = {
        {5243.40, 9.39f, 329, 181, 8.97}, {100000, 6, 120, 13, 250}, {20000, 4.5f, 60, 1, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " at " << c.rate << " % over " << c.periods
                                        << ", extra " << c.extra << " from " << c.start);
        const long double r = periodicRate(std::round(c.rate * 10000.0L) / 10000.0L, 12);
        const std::int64_t payment = roundCents(static_cast<long double>(cents(c.amount)) * r);
        const std::int64_t extra = cents(c.extra);
        // interest and payments of the loan replayed; `keep` the payment
        auto replay = [&](bool withExtra, bool keep, int& periods) {
            std::int64_t balance = cents(c.amount), interest = 0;
            periods = 0;
            while (balance > 0 && periods < c.periods) {
                ++periods;
                const std::int64_t charged = roundCents(static_cast<long double>(balance) * r);
                interest += charged;
                std::int64_t paid =
                    keep ? std::max(charged, std::min(payment, balance + charged)) : charged;
                if (periods == c.periods)
                    paid = balance + charged;
                balance += charged - paid;
                if (withExtra && periods >= c.start)
                    balance -= std::min(extra, balance);
            }
            return interest;
        };
        int regularPeriods = 0, keptPeriods = 0, loweredPeriods = 0;
        const std::int64_t regular = replay(false, false, regularPeriods);
        const std::int64_t kept = replay(true, true, keptPeriods);
        const std::int64_t lowered = replay(true, false, loweredPeriods);

        TbufAcceleratedPmt acc;
        acc.Record.PV = c.amount;
        acc.Record.NumPmts = static_cast<std::int16_t>(c.periods);
        acc.Record.Rate = c.rate;
        acc.Record.IncAfter = static_cast<std::int16_t>(c.start);
        acc.Record.ExtraPd = c.extra;
        acc.Record.AmortMthd = AmortizingMethod::InterestOnly;
        acc.Record.PYR = PaymentFrequency::Monthly;
        acc.Record.CmpPYR = Compounding::Monthly;
        acc.Calculate();
        EXPECT_EQ(cents(acc.Record.IntSaved), regular - kept);
        EXPECT_EQ(acc.Record.NewNumPmts, keptPeriods);

        for (bool lowers : {false, true}) {
            SCOPED_TRACE(lowers ? "lower payment" : "shorter term");
            TbufSimpleAmort s = scheduleOf(c.amount, c.rate, c.periods, 3, false);
            s.Changes.List.push_back({.Kind = ChangeKind::Extra,
                                      .Amount = MoneyFromFloat(c.extra),
                                      .StartPayment = c.start});
            s.Changes.ExtraLowersPayment = lowers;
            s.Calculate();
            EXPECT_EQ(cents(MoneyToFloat(s.Schedule.Results.BaselineInterest)), regular);
            EXPECT_EQ(cents(MoneyToFloat(s.Schedule.InterestSaved())),
                      regular - (lowers ? lowered : kept));
            EXPECT_EQ(s.Schedule.Results.LastRowNo, lowers ? loweredPeriods : keptPeriods);
        }
    }
}
