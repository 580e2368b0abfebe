#include "core/engines/flex_test_support.h"
#include "core/engines/payment_dates.h"
#include "core/engines/sch_int_only_amort.h"
#include "core/engines/sch_normal_amort.h"
#include "core/engines/sch_rules78_amort.h"
#include "core/engines/schedule_exception.h"
#include "core/equations/period_tables.h"

#include <gtest/gtest.h>

using namespace quorvant;
using namespace quorvant::test;

namespace {

// Growth of `balance` cents by factor g, rounded to the nearest cent (halves
// up, with the rounding's 1e-9 tolerance), less the balance.
std::int64_t grownInterest(std::int64_t balance, long double g) {
    const long double grown = balance * g;
    const long double whole = std::floor(grown);
    return static_cast<std::int64_t>(whole) + (grown - whole >= 0.5L - 1e-9L ? 1 : 0) - balance;
}

std::int64_t levelPayment(std::int64_t amount, long double r, int n) {
    return std::llround(amount * r / (1.0L - std::pow(1.0L + r, -n)));
}

// One period before `first`: day-counted frequencies by their days, month
// frequencies by their months.
Date periodBefore(Date first, int freq) {
    static constexpr int months[5] = {1, 2, 3, 6, 12};
    if (freq >= 6)
        return MonthlyPaymentDate(first, -1, months[freq - 6], false);
    return first - DaysPerPeriod(freq);
}

int daysInYear(Date date) {
    const int y = DateToDMY(date).year;
    return DaysInMonth(2, y) == 29 ? 366 : 365;
}

} // namespace

struct FlexCase {
    const char* name;
    int freq, basis, term;
    double amount, rate;
};

// Normal loans on a dated schedule against the closed forms: the payment is
// the level payment at the periodic rate rounded to cents; each row's interest
// is the previous balance grown over the row's period (a whole period at the
// periodic rate on the ordinary bases; the row's actual days at the daily rate
// on the actual bases), rounded to cents; principal sums to the amount,
// interest to payments less the amount, and the balance after the adjusted
// last payment is exactly 0.00.
TEST(FlexNormalAmort, AgreesWithClosedForms) {
    const FlexCase cases[] = {
        {"monthly", 6, 0, 360, 250000, 6.5},      {"weekly", 2, 0, 156, 12000, 9},
        {"biweekly", 3, 0, 78, 12000, 9},         {"every 4 weeks", 5, 0, 39, 12000, 9},
        {"bimonthly", 7, 0, 36, 30000, 7.25},     {"quarterly", 8, 0, 40, 80000, 8},
        {"semiannual", 9, 0, 20, 80000, 8},       {"annual", 10, 0, 10, 80000, 8},
        {"daily", 1, 0, 730, 8000, 10},           {"monthly ord/365", 6, 1, 120, 50000, 7},
        {"monthly ord/360", 6, 2, 120, 50000, 7}, {"weekly ord/360", 2, 2, 104, 9000, 11},
        {"monthly act/360", 6, 3, 120, 50000, 7}, {"monthly act/365", 6, 4, 120, 50000, 7},
        {"monthly act/act", 6, 5, 120, 50000, 7}, {"biweekly act/365", 3, 4, 104, 9000, 11},
    };
    for (const FlexCase& c : cases) {
        SCOPED_TRACE(c.name);
        FlexInputs in;
        in.freq = in.comp = c.freq;
        in.basis = c.basis;
        in.term = c.term;
        in.amount = c.amount;
        in.rate = c.rate;
        in.first = DMYtoDate(31, 1, 2025); // a month end: payments must not drift
        in.orig = periodBefore(in.first, c.freq);
        auto s = calculated(in);

        const long double R = c.rate / 100.0L;
        const int ppy = PeriodsPerYear(c.freq), days = DaysPerPeriod(c.freq);
        // the periodic rate of the payment: ordinary bases, actual ones
        // priced on a 360- (Actual/360) or 365-day year of regular periods
        // (rates reach the growth as 64-bit floats)
        const long double r =
            static_cast<double>(c.basis == 0                     ? R / ppy
                                : (c.basis == 2 || c.basis == 3) ? R / 360 * days
                                                                 : R / 365 * days);
        const std::int64_t amount = std::llround(c.amount * 100);
        const std::int64_t payment = levelPayment(amount, r, c.term);
        EXPECT_EQ(s->Results().LoanPayment, payment * 100);

        ASSERT_EQ(s->LastIndex(), c.term);
        const TschFlexRow& row0 = s->Rows[0];
        EXPECT_EQ(row0.Date, in.orig);
        EXPECT_EQ(row0.Label, "Init/1");
        EXPECT_EQ(cents(row0.Balance), amount);
        EXPECT_EQ(row0.Payment, 0.0);
        std::int64_t balance = amount, principal = 0, interest = 0, paid = 0;
        for (int i = 1; i <= c.term; ++i) {
            const TschFlexRow& row = s->Rows[static_cast<std::size_t>(i)];
            long double g;
            if (c.basis <= 2) {
                g = 1 + r;
            } else {
                // compounding as often as payments: the daily rate is the
                // periodic rate spread over the year's days
                const int d = c.basis == 3 ? 360 : c.basis == 4 ? 365 : daysInYear(row.Date);
                const long double daily = static_cast<double>(
                    std::pow(1 + R / ppy, static_cast<long double>(ppy) / d) - 1);
                const Date previous = s->Rows[static_cast<std::size_t>(i - 1)].Date;
                g = std::pow(1 + daily, static_cast<long double>(row.Date - previous));
            }
            const std::int64_t expected = grownInterest(balance, g);
            ASSERT_EQ(cents(row.Interest), expected) << "row " << i;
            if (i < c.term) {
                ASSERT_EQ(cents(row.Payment), payment) << "row " << i;
            }
            ASSERT_EQ(cents(row.Principal), cents(row.Payment) - expected);
            balance += expected - cents(row.Payment);
            ASSERT_EQ(cents(row.Balance), balance) << "row " << i;
            principal += cents(row.Principal);
            interest += expected;
            paid += cents(row.Payment);
            ASSERT_EQ(cents(s->CumPrincipalAt(i)), principal);
            ASSERT_EQ(cents(s->CumInterestAt(i)), interest);
            ASSERT_EQ(cents(s->CumPaymentsAt(i)), paid);
        }
        EXPECT_EQ(s->FinalBalance(), 0.0);
        EXPECT_EQ(principal, amount);
        EXPECT_EQ(interest, paid - amount);
        EXPECT_EQ(s->Results().TotalPrincipal, amount * 100);
        EXPECT_EQ(s->Results().FinanceCharge, interest * 100);
        EXPECT_EQ(s->Results().TotalPayments, paid * 100);
        EXPECT_EQ(s->Results().LastRowNo, c.term);
        EXPECT_EQ(s->Results().FinalPayment, s->Results().LastPayment);
        EXPECT_EQ(s->Results().DaysToLast, s->Results().LastPmtDate - in.orig);
    }
}

// Monthly payments from a first payment on the 31st keep to the month ends
// they can reach: 31 January, 28 February, 31 March, 30 April, ...
TEST(FlexNormalAmort, MonthlyDatesDoNotDrift) {
    FlexInputs in;
    in.term = 26;
    in.orig = DMYtoDate(31, 12, 2024);
    in.first = DMYtoDate(31, 1, 2025);
    auto s = calculated(in);
    const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int k = 0; k < 26; ++k) {
        const DayMonthYear d = DateToDMY(s->Rows[static_cast<std::size_t>(k + 1)].Date);
        EXPECT_EQ(d.month, k % 12 + 1) << k;
        EXPECT_EQ(d.day, monthDays[k % 12]) << k;
    }
    EXPECT_EQ(s->Rows[13].Label, "13/02");
    EXPECT_EQ(s->Rows[13].LoanYear, 2);
    EXPECT_EQ(s->Rows[12].Label, "12/01");

    // quarterly from 30 November: 28 February, 30 May, 30 August, 30 November
    in.freq = in.comp = 8;
    in.term = 5;
    in.orig = DMYtoDate(30, 8, 2024);
    in.first = DMYtoDate(30, 11, 2024);
    auto q = calculated(in);
    EXPECT_EQ(q->Rows[2].Date, DMYtoDate(28, 2, 2025));
    EXPECT_EQ(q->Rows[3].Date, DMYtoDate(30, 5, 2025));
    EXPECT_EQ(q->Rows[5].Date, DMYtoDate(30, 11, 2025));
}

TEST(FlexNormalAmort, FirstPeriods) {
    const long double r = 0.01L; // 12% monthly
    // one month: a regular first period, no odd interest
    {
        FlexInputs in;
        auto s = calculated(in);
        EXPECT_EQ(s->Results().FirstPeriodKind, 1);
        EXPECT_EQ(s->Results().OddInterest, 0);
        EXPECT_DOUBLE_EQ(s->Rows[1].Interest, 10.00);
        EXPECT_EQ(s->Rows[1].PeriodFraction, 1.0);
    }
    // due at origination: payments in advance, nothing accrues before payment 1
    {
        FlexInputs in;
        in.first = in.orig;
        auto s = calculated(in);
        EXPECT_TRUE(s->Results().AdvanceStart);
        EXPECT_EQ(s->Results().FirstPeriodKind, 1);
        EXPECT_EQ(s->Rows[1].Interest, 0.0);
        EXPECT_EQ(s->Rows[1].Date, in.orig);
        // annuity-due payment 1000 / (1 + a(11)) at 1%: 87.9745 (as the loan
        // equation's four-decimal factor gives it)
        EXPECT_DOUBLE_EQ(s->Rows[1].Payment, 87.97);
        EXPECT_EQ(s->FinalBalance(), 0.0);
    }
    // 10 days: a short period; payment 1 lower by the interest not incurred
    {
        FlexInputs in;
        in.orig = in.first - 10;
        auto s = calculated(in);
        EXPECT_EQ(s->Results().FirstPeriodKind, 0);
        EXPECT_EQ(s->Results().OddDays, 10);
        const std::int64_t full = grownInterest(100000, 1 + r);                       // 10.00
        const std::int64_t part = grownInterest(100000, std::pow(1 + r, 10.0L / 30)); // 3.32
        EXPECT_EQ(cents(s->Rows[1].Interest), part);
        EXPECT_EQ(cents(s->Rows[1].Payment), 8885 - (full - part));
        EXPECT_EQ(cents(s->Rows[1].Principal), cents(s->Rows[2].Payment) - full);
        EXPECT_EQ(s->FinalBalance(), 0.0);
    }
    // 45 days: a long period; 15 odd days charged at origination, then a
    // full period
    {
        FlexInputs in;
        in.orig = DMYtoDate(1, 1, 2025);
        in.first = DMYtoDate(15, 2, 2025);
        auto s = calculated(in);
        EXPECT_EQ(s->Results().FirstPeriodKind, 2);
        EXPECT_EQ(s->Results().OddDays, 14); // 1 to 15 January
        const std::int64_t odd = grownInterest(100000, std::pow(1 + r, 14.0L / 30));
        EXPECT_EQ(cents(s->Rows[0].Interest), odd);
        EXPECT_EQ(cents(s->Rows[0].Payment), odd);
        EXPECT_EQ(s->Results().OddInterest, odd * 100);
        EXPECT_DOUBLE_EQ(s->Rows[1].Interest, 10.00);
        EXPECT_EQ(s->Rows[1].PeriodFraction, 1.0);
    }
    // 30 January to a first payment on 28 February: the payment day is the
    // 28th, so this is a short period of 29 days (not a negative odd period)
    {
        FlexInputs in;
        in.orig = DMYtoDate(30, 1, 2025);
        in.first = DMYtoDate(28, 2, 2025);
        auto s = calculated(in);
        EXPECT_EQ(s->Results().FirstPeriodKind, 0);
        EXPECT_EQ(s->Results().OddDays, 29);
        EXPECT_EQ(cents(s->Rows[1].Interest), grownInterest(100000, std::pow(1 + r, 29.0L / 30)));
    }
    // 31 December to 31 January, and 30 November to 31 January bimonthly:
    // one whole period each
    for (int freq : {6, 7}) {
        FlexInputs in;
        in.freq = in.comp = freq;
        in.first = DMYtoDate(31, 1, 2025);
        in.orig = freq == 6 ? DMYtoDate(31, 12, 2024) : DMYtoDate(30, 11, 2024);
        auto s = calculated(in);
        EXPECT_EQ(s->Results().FirstPeriodKind, 1) << freq;
        EXPECT_EQ(s->Results().OddInterest, 0) << freq;
    }
}

TEST(FlexNormalAmort, Points) {
    FlexInputs in;
    in.points = 2;
    in.pointsHow = 1;
    auto withOrigination = calculated(in);
    EXPECT_DOUBLE_EQ(withOrigination->Rows[0].Interest, 20.00);
    EXPECT_DOUBLE_EQ(withOrigination->Rows[0].Payment, 20.00);
    EXPECT_DOUBLE_EQ(withOrigination->Rows[1].Payment, 88.85);

    in.pointsHow = 2;
    auto withFirst = calculated(in);
    EXPECT_DOUBLE_EQ(withFirst->Rows[1].Interest, 30.00);
    EXPECT_DOUBLE_EQ(withFirst->Rows[1].Payment, 108.85);
    EXPECT_DOUBLE_EQ(withFirst->Rows[1].Principal, 78.85);

    in.pointsHow = 3;
    auto financed = calculated(in);
    EXPECT_DOUBLE_EQ(financed->Rows[0].Balance, 1020.00);
    // level payment on 1020.00: 1020 x 0.01 / (1 - 1.01^-12) = 90.6247
    EXPECT_EQ(financed->Results().LoanPayment, 906300);
    EXPECT_DOUBLE_EQ(financed->Rows[1].Interest, 10.20);
    EXPECT_EQ(financed->FinalBalance(), 0.0);
}

TEST(FlexNormalAmort, PaymentSolveErrorsReachTheCaller) {
    // a term to solve with a payment below the interest: the loan equation's 702
    FlexInputs in;
    in.term = 0;
    in.payment = 5;
    EXPECT_EQ(errorOf([&] { calculated(in); }), 702);
    // and a term it can solve is used
    in.payment = 88.85;
    auto s = calculated(in);
    EXPECT_EQ(s->Results().LoanTerm, 12);
    EXPECT_EQ(s->Results().Unknown, 2);
    // two unknowns
    in.term = 0;
    in.payment = 0;
    EXPECT_EQ(errorOf([&] { calculated(in); }), 708);
}

TEST(FlexNormalAmort, GivenPaymentIsKept) {
    FlexInputs in;
    in.payment = 100;
    auto s = calculated(in);
    EXPECT_DOUBLE_EQ(s->Rows[1].Payment, 100);
    EXPECT_LT(s->Results().LastRowNo, 12); // overpaid: ends early, last payment lowered
    EXPECT_EQ(s->FinalBalance(), 0.0);
    EXPECT_LT(s->Results().FinalAdjustAmount, 0);
}

TEST(FlexNormalAmort, OptimisedPaymentOnActualDays) {
    FlexInputs in;
    in.term = 360;
    in.amount = 200000;
    in.rate = 6.5;
    in.basis = 4;
    in.optimize = 1;
    auto s = calculated(in);
    const double regular = s->Rows[1].Payment;
    EXPECT_LE(s->Results().FinalPayment, MoneyFromFloat(regular) + 100);
    EXPECT_EQ(s->Results().LastRowNo, 360);
    EXPECT_EQ(s->FinalBalance(), 0.0);
    // without the search the actual days leave a larger last payment
    in.optimize = 0;
    auto plain = calculated(in);
    EXPECT_GT(plain->Results().FinalPayment, MoneyFromFloat(plain->Rows[1].Payment) + 100);
}

// The search ends on rows built for the payment it found: the same rows as a
// schedule given that payment outright, daily and monthly, up and down; and
// the same again from a schedule object that searched for another loan before.
TEST(FlexNormalAmort, OptimisedRowsAreThoseOfTheFoundPayment) {
    auto reused = CreateFlexSchedule(0);
    for (int freq : {1, 6})
        for (int basis : {0, 4})
            for (int finalAdjust : {1, 2}) {
                FlexInputs in;
                in.freq = in.comp = freq;
                in.term = freq == 1 ? 3000 : 240;
                in.first = in.orig + (freq == 1 ? 1 : 31);
                in.amount = 150000;
                in.rate = 7.25;
                in.basis = basis;
                in.finalAdjust = finalAdjust;
                in.optimize = 1;
                auto found = calculated(in);
                FlexInputs other = in;
                other.rate = 9.5;
                other.amount = 90000;
                setUp(*reused, other);
                reused->Calculate();
                setUp(*reused, in);
                reused->Calculate();
                ASSERT_EQ(reused->Rows, found->Rows) << freq << " " << basis;
                in.optimize = 0;
                in.payment = MoneyToFloat(found->Results().LoanPayment);
                auto given = calculated(in);
                ASSERT_EQ(found->Rows.size(), given->Rows.size()) << freq << " " << basis;
                for (std::size_t k = 0; k < found->Rows.size(); ++k)
                    ASSERT_EQ(found->Rows[k], given->Rows[k]) << "row " << k;
                EXPECT_EQ(found->Results().FinalPayment, given->Results().FinalPayment);
            }
}

TEST(FlexSchedules, Validation) {
    auto code = [](FlexInputs in) { return errorOf([&] { calculated(in); }); };
    FlexInputs in;
    in.first = in.orig - 1;
    EXPECT_EQ(code(in), 218);
    in = {};
    in.comp = 1; // daily compounding, monthly payments, US rule
    EXPECT_EQ(code(in), 204);
    in.usRule = 0;
    EXPECT_EQ(code(in), 0);
    in = {};
    in.method = 5;
    in.basis = 1;
    EXPECT_EQ(code(in), 223);
    in.basis = 0;
    in.comp = 9;
    EXPECT_EQ(code(in), 224);
    in = {};
    in.method = 1;
    in.comp = 8;
    in.freq = 8;
    EXPECT_EQ(code(in), 202); // quarterly compounding, whatever the payments
    in.comp = 9;
    EXPECT_EQ(code(in), 203); // semiannual compounding, quarterly payments
    in = {};
    in.method = 2;
    in.optimize = 1;
    EXPECT_EQ(code(in), 228);
    in = {};
    in.term = 720; // monthly from 2025: passes 1 January 2079
    EXPECT_EQ(code(in), 221);
    in.first = DMYtoDate(2, 1, 2079);
    in.orig = in.first - 30;
    in.term = 1;
    EXPECT_EQ(code(in), 221);
    EXPECT_EQ(errorOf([] { CreateFlexSchedule(6); }), 215);
}

TEST(FlexSchedules, OtherMethods) {
    // interest only over 12 periods: 10.00 a month, the 12th repays the balance
    FlexInputs in;
    in.method = 3;
    auto io = calculated(in);
    ASSERT_EQ(io->LastIndex(), 12);
    for (int i = 1; i < 12; ++i) {
        EXPECT_DOUBLE_EQ(io->Rows[static_cast<std::size_t>(i)].Payment, 10.00);
        EXPECT_DOUBLE_EQ(io->Rows[static_cast<std::size_t>(i)].Balance, 1000.00);
    }
    EXPECT_DOUBLE_EQ(io->Rows[12].Payment, 1010.00);
    EXPECT_EQ(io->FinalBalance(), 0.0);
    EXPECT_EQ(io->Results().TotalPrincipal, MoneyFromFloat(1000));

    // fixed principal 1000 / 7 = 142.86; the residue -0.02 lowers the last payment
    in.method = 2;
    in.term = 7;
    auto fp = calculated(in);
    ASSERT_EQ(fp->LastIndex(), 7);
    EXPECT_DOUBLE_EQ(fp->Rows[1].Principal, 142.86);
    EXPECT_DOUBLE_EQ(fp->Rows[1].Interest, 10.00);
    EXPECT_DOUBLE_EQ(fp->Rows[2].Interest, 8.57);
    EXPECT_DOUBLE_EQ(fp->Rows[7].Principal, 142.84);
    EXPECT_EQ(fp->Results().FinalAdjustAmount, MoneyFromFloat(-0.02));
    EXPECT_EQ(fp->FinalBalance(), 0.0);

    // no interest: equal repayments, no interest at all
    in.method = 4;
    in.term = 4;
    auto ni = calculated(in);
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(ni->Rows[static_cast<std::size_t>(i)].Interest, 0.0);
    EXPECT_DOUBLE_EQ(ni->Rows[1].Payment, 250.00);
    EXPECT_EQ(ni->FinalBalance(), 0.0);
    EXPECT_EQ(ni->Results().FinanceCharge, 0);

    // rule of 78s: 12 x 88.85 - 1000 = 66.20; after k payments the rule has
    // earned 66.20 x C(k) / 78, C(k) = 12 + 11 + ... + (13 - k)
    in.method = 5;
    in.term = 12;
    auto r78 = calculated(in);
    auto earned = [](int k) { return std::llround(6620.0 * (12 * k - k * (k - 1) / 2) / 78); };
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(cents(r78->Rows[static_cast<std::size_t>(k)].Interest), earned(k) - earned(k - 1))
            << k;
    EXPECT_EQ(r78->FinalBalance(), 0.0);
    EXPECT_EQ(r78->Results().TotalPrincipal, MoneyFromFloat(1000));
}

TEST(FlexSchedules, AccessorsAndRowLists) {
    auto s = calculated(FlexInputs{});
    const int count = s->LastIndex() + 1;
    for (int i : {-1, count}) {
        EXPECT_EQ(errorOf([&] { s->InterestAt(i); }), 214);
        EXPECT_EQ(errorOf([&] { s->PaymentAt(i); }), 214);
        EXPECT_EQ(errorOf([&] { s->PrincipalAt(i); }), 214);
        EXPECT_EQ(errorOf([&] { s->CumInterestAt(i); }), 214);
        EXPECT_EQ(errorOf([&] { s->CumPaymentsAt(i); }), 214);
        EXPECT_EQ(errorOf([&] { s->CumPrincipalAt(i); }), 214);
    }
    EXPECT_EQ(s->FinalPeriod(), 12);
    EXPECT_EQ(errorOf([&] { s->CopyRows(nullptr); }), 220);
    EXPECT_EQ(errorOf([&] { s->CopyRow(s->Rows[0], nullptr); }), 219);
    EXPECT_EQ(errorOf([&] { s->LoadRows(nullptr); }), 229);
    s->CopyRows(&s->Rows); // its own list: nothing happens
    EXPECT_EQ(s->LastIndex(), 12);

    TschFlexAmort::RowList copy;
    s->CopyRows(&copy);
    EXPECT_EQ(copy, s->Rows);
    copy.erase(copy.begin() + 3); // rows out of step with their numbers
    s->LoadRows(&copy);
    EXPECT_EQ(errorOf([&] { s->CumInterestAt(5); }), 225);

    TschRules78Amort r78;
    copy[2].ExtraPayment = 50;
    EXPECT_EQ(errorOf([&] { r78.LoadRows(&copy); }), 237);
}

// A first payment on the 31st on actual days: the full first period runs from
// the 28th of February (the payment day cut to February's end), 31 days, not
// from the 3rd of March.
TEST(FlexNormalAmort, MonthEndFirstPeriodOnActualDays) {
    // monthly compounding on a 365-day year: daily factor 1.01^(12/365)
    const long double daily = std::pow(1.01L, 12.0L / 365);
    {
        // 15 to 31 March: a short period of 16 days out of 31
        FlexInputs in;
        in.basis = 4;
        in.orig = DMYtoDate(15, 3, 2025);
        in.first = DMYtoDate(31, 3, 2025);
        auto s = calculated(in);
        EXPECT_EQ(s->Results().FirstPeriodKind, 0);
        const std::int64_t full = grownInterest(100000, std::pow(daily, 31.0L)); // 10.19
        const std::int64_t part = grownInterest(100000, std::pow(daily, 16.0L)); // 5.25
        EXPECT_EQ(full, 1019);
        EXPECT_EQ(cents(s->Rows[1].Interest), part);
        // payment 1 is lower by the interest not incurred
        EXPECT_EQ(cents(s->Rows[1].Payment), cents(s->Rows[2].Payment) - (full - part));
        EXPECT_EQ(s->FinalBalance(), 0.0);
    }
    {
        // 10 February to 31 March: 18 odd days to the 28th, then 31 days
        FlexInputs in;
        in.basis = 4;
        in.orig = DMYtoDate(10, 2, 2025);
        in.first = DMYtoDate(31, 3, 2025);
        auto s = calculated(in);
        EXPECT_EQ(s->Results().FirstPeriodKind, 2);
        EXPECT_EQ(s->Rows[0].DaysInPeriod, 18);
        EXPECT_EQ(s->Rows[1].DaysInPeriod, 31);
        EXPECT_EQ(s->FinalBalance(), 0.0);
    }
}

// The results are those of the loan as solved and of the rows as settled,
// for every method, with the unknown in each of the places it can be.
TEST(FlexSchedules, ResultsAreThoseOfTheRows) {
    struct Case {
        const char* name;
        int method, comp;
        double rate;
        double payment; // 0: solved
        double points;
        bool level; // every payment after the first is the loan's payment
    } cases[] = {
        {"normal, payment solved", 0, 6, 12, 0, 1, true},
        {"normal, payment given", 0, 6, 12, 90, 0, true},
        {"canadian", 1, 9, 12, 0, 2, true},
        {"fixed principal", 2, 6, 12, 0, 1, false},
        {"interest only", 3, 6, 12, 0, 0, true},
        {"no interest", 4, 6, 0, 0, 0, true},
        {"rule of 78's", 5, 6, 12, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlexInputs in;
        in.method = c.method;
        in.comp = c.comp;
        in.rate = c.rate;
        in.payment = c.payment;
        in.points = c.points;
        in.orig = DMYtoDate(1, 1, 2025);
        in.first = DMYtoDate(20, 2, 2025); // a long first period, with odd days
        auto s = calculated(in);
        const TScheduleResults r = s->Results();
        const TschFlexRow& last = s->Rows.back();
        EXPECT_EQ(r.LoanTerm, in.term);
        EXPECT_EQ(r.LoanAmount, MoneyFromFloat(in.amount));
        EXPECT_EQ(r.LoanRate, in.rate);
        if (c.payment != 0) {
            EXPECT_EQ(r.LoanPayment, MoneyFromFloat(c.payment));
        }
        if (c.level) {
            EXPECT_EQ(r.LoanPayment, MoneyFromFloat(s->Rows[2].Payment));
        }
        EXPECT_EQ(r.Unknown, 4);
        EXPECT_FALSE(r.AdvanceStart);
        EXPECT_EQ(r.PointsAmount, MoneyFromFloat(in.amount * c.points / 100));
        EXPECT_EQ(r.FirstPeriodKind, 2);
        EXPECT_EQ(r.OddDays, 19);
        EXPECT_EQ(r.LastRowNo, last.RowNo);
        EXPECT_EQ(r.LastPmtDate, last.Date);
        EXPECT_EQ(r.LastLoanYear, last.LoanYear);
        EXPECT_EQ(r.DaysToLast, last.Date - in.orig);
        EXPECT_EQ(r.FinalPayment, MoneyFromFloat(last.Payment));
        EXPECT_EQ(r.LastPayment, MoneyFromFloat(last.Payment));
        EXPECT_EQ(r.LastInterest, MoneyFromFloat(last.Interest));
        EXPECT_EQ(r.LastPrincipal, MoneyFromFloat(last.Principal));
        EXPECT_EQ(r.TotalPayments, MoneyFromFloat(last.CumPayments));
        EXPECT_EQ(r.TotalPrincipal, MoneyFromFloat(last.CumPrincipal));
        EXPECT_EQ(r.FinanceCharge, MoneyFromFloat(last.CumInterest));
        // the last payment settled what the rows left
        EXPECT_EQ(r.EndBalance, r.FinalAdjustAmount);
        EXPECT_EQ(last.Balance, 0.0);
    }
}

// Every payment row is labelled "row/year" as PairText writes it: the year
// padded to two digits, the whole cut to 8 characters (a daily schedule's
// rows reach five digits).
TEST(FlexNormalAmort, PaymentRowsAreLabelledWithTheirNumberAndLoanYear) {
    struct Case {
        int term, freq;
        Date orig, first;
        const char* last;
    };
    const Case cases[] = {
        {360, 6, DMYtoDate(1, 1, 2025), DMYtoDate(1, 2, 2025), "360/30"},
        {12, 6, DMYtoDate(15, 1, 2025), DMYtoDate(15, 2, 2025), "12/01"},
        {1300, 2, DMYtoDate(1, 1, 2025), DMYtoDate(8, 1, 2025), "1300/25"},
        {10950, 1, DMYtoDate(31, 1, 2025), DMYtoDate(1, 2, 2025), "10950/30"},
    };
    for (const Case& c : cases) {
        FlexInputs in;
        in.term = c.term;
        in.freq = in.comp = c.freq;
        in.orig = c.orig;
        in.first = c.first;
        in.amount = 100000;
        in.rate = 6;
        auto s = calculated(in);
        ASSERT_EQ(s->Rows.size(), static_cast<std::size_t>(c.term) + 1) << c.term;
        EXPECT_EQ(s->Rows.front().Label, "Init/1");
        for (std::size_t i = 1; i < s->Rows.size(); ++i) {
            const TschFlexRow& row = s->Rows[i];
            ASSERT_EQ(row.Label, TcalcDateMath::PairText(row.RowNo, row.LoanYear, '/', '0', true))
                << c.term << " row " << i;
        }
        EXPECT_EQ(s->Rows.back().Label, c.last);
    }
}
