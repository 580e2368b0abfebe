#include "core/equations/apr.h"
#include "core/equations/period_tables.h"
#include "core/foundation/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace quorvant;

namespace {

Date ymd(int year, int month, int day) {
    return DMYtoDate(day, month, year);
}

// Payment k (from 1) of a regular schedule starting on `start`, the 1st of a
// month: months or days stepped from the start, twice-monthly on the 1st and
// the 16th.
Date regularDate(Date start, PaymentFrequency freq, int k) {
    const DayMonthYear s = DateToDMY(start);
    auto monthsOn = [&](int months, int day) {
        const int m = s.month - 1 + months;
        return DMYtoDate(day, m % 12 + 1, s.year + m / 12);
    };
    switch (freq) {
    case PaymentFrequency::Daily:
        return start + k;
    case PaymentFrequency::Weekly:
        return start + 7 * k;
    case PaymentFrequency::BiWeekly:
        return start + 14 * k;
    case PaymentFrequency::Every4Weeks:
        return start + 28 * k;
    case PaymentFrequency::TwiceMonthly:
        return monthsOn(k / 2, k % 2 == 1 ? 16 : 1);
    case PaymentFrequency::Monthly:
        return monthsOn(k, 1);
    case PaymentFrequency::BiMonthly:
        return monthsOn(2 * k, 1);
    case PaymentFrequency::Quarterly:
        return monthsOn(3 * k, 1);
    case PaymentFrequency::Semiannually:
        return monthsOn(6 * k, 1);
    case PaymentFrequency::Annually:
        return monthsOn(12 * k, 1);
    }
    return start;
}

// A level-payment loan at periodic rate i, paid exactly (no rounding).
TAprInputs levelLoan(PaymentFrequency freq, long double amount, long double i, int n,
                     AprMethod method = AprMethod::Us) {
    TAprInputs in;
    in.start = ymd(2026, 1, 1);
    in.amountFinanced = amount;
    in.unitPeriod = freq;
    in.method = method;
    const long double payment = amount * i / (1 - std::pow(1 + i, -static_cast<long double>(n)));
    for (int k = 1; k <= n; ++k)
        in.payments.push_back({regularDate(in.start, freq, k), payment});
    return in;
}

} // namespace

// The time of a payment in unit-periods: whole months counted back from the
// payment (month ends to month ends), the days left over 30 (semimonths over
// 15); days and weeks by the days between.
TEST(Apr, UnitPeriodsBetweenDates) {
    struct Case {
        Date start, date;
        PaymentFrequency unit;
        long long whole;
        long double fraction;
    } cases[] = {
        {ymd(2026, 1, 15), ymd(2026, 3, 1), PaymentFrequency::Monthly, 1, 17.0L / 30},
        {ymd(2026, 1, 1), ymd(2026, 2, 1), PaymentFrequency::Monthly, 1, 0},
        {ymd(2023, 1, 31), ymd(2023, 2, 28), PaymentFrequency::Monthly, 1, 0}, // month ends
        {ymd(2026, 1, 31), ymd(2026, 4, 30), PaymentFrequency::Monthly, 3, 0},
        {ymd(2026, 1, 20), ymd(2026, 2, 10), PaymentFrequency::Monthly, 0, 21.0L / 30},
        {ymd(2026, 1, 1), ymd(2026, 5, 11), PaymentFrequency::Quarterly, 1, 40.0L / 90},
        {ymd(2026, 1, 1), ymd(2026, 1, 11), PaymentFrequency::Weekly, 1, 3.0L / 7},
        {ymd(2026, 1, 1), ymd(2026, 1, 1), PaymentFrequency::Daily, 0, 0},
        {ymd(2026, 1, 1), ymd(2026, 2, 20), PaymentFrequency::TwiceMonthly, 3, 4.0L / 15},
        {ymd(2026, 1, 1), ymd(2026, 1, 16), PaymentFrequency::TwiceMonthly, 1, 0},
    };
    for (const Case& c : cases) {
        const TUnitTime u = UnitPeriodsBetween(c.start, c.date, c.unit);
        EXPECT_EQ(u.whole, c.whole) << DateToDMY(c.date).month << "/" << DateToDMY(c.date).day;
        EXPECT_NEAR(static_cast<double>(u.fraction), static_cast<double>(c.fraction), 1e-15);
    }
}

// With no charges and regular periods the US rate is the note rate for every
// payment period, and the EU rate of a monthly loan is its effective rate
// (1 + r/12)^12 - 1.
TEST(Apr, RegularLoansGiveTheirNoteRate) {
    for (int code = 1; code <= 10; ++code) {
        const PaymentFrequency freq = codes::paymentFrequencyFromCode(code);
        const int perYear = PeriodsPerYear(code);
        const int n = std::min(perYear * 30, 10950);
        const TAprResult r = SolveApr(levelLoan(freq, 200000, 0.065L / perYear, n));
        EXPECT_NEAR(static_cast<double>(r.annualRate), 6.5, 1e-9) << code;
    }
    const TAprResult eu =
        SolveApr(levelLoan(PaymentFrequency::Monthly, 10000, 0.06L / 12, 48, AprMethod::Eu));
    EXPECT_NEAR(static_cast<double>(eu.annualRate), (std::pow(1 + 0.06 / 12, 12) - 1) * 100, 1e-9);
}

// Fees and points lower the amount financed and raise the rate; whatever the
// loan, the solved rate balances the general equation.
TEST(Apr, SolvedRateBalancesTheEquation) {
    std::mt19937 rng(27);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    for (int trial = 0; trial < 300; ++trial) {
        const int code = std::uniform_int_distribution<int>(1, 10)(rng);
        const PaymentFrequency freq = codes::paymentFrequencyFromCode(code);
        const int perYear = PeriodsPerYear(code);
        const int n = std::uniform_int_distribution<int>(1, std::min(perYear * 30, 2000))(rng);
        const long double amount = uniform(1000, 500000);
        TAprInputs in = levelLoan(freq, amount, uniform(0.0, 0.15) / perYear, n,
                                  trial % 3 == 0 ? AprMethod::Eu : AprMethod::Us);
        // an odd first period of up to a month, payments rounded to the cent,
        // and up to 5 % of the amount in fees
        in.start -= std::uniform_int_distribution<int>(0, 30)(rng);
        for (auto& p : in.payments)
            p.amount = std::round(p.amount * 100) / 100;
        in.amountFinanced = amount * (1 - uniform(0, 0.05));
        const TAprResult r = SolveApr(in);
        EXPECT_NEAR(static_cast<double>(AprEquationBalance(in, r.periodicRate)), 0.0, 1e-9)
            << trial;
        EXPECT_LT(r.iterations, 60) << trial;
    }
}

// A worked disclosure: 200,000 at 6.5 % over 30 years of monthly payments
// (1,264.14), 2 points (4,000) and 1,500 of other fees paid at closing: the
// amount financed is 194,500, and the rate that discounts the payments to it
// is 6.770 % a year (6.7702306700 by 30-digit root finding on the closed form
// of the annuity, 1,264.14 x (1 - (1 + i)^-360) / i = 194,500).
TEST(Apr, MortgageWithPointsAndFees) {
    TAprInputs in;
    in.start = ymd(2026, 1, 1);
    in.amountFinanced = 200000 - 4000 - 1500;
    for (int k = 1; k <= 360; ++k)
        in.payments.push_back({regularDate(in.start, PaymentFrequency::Monthly, k), 1264.14L});
    const TAprResult r = SolveApr(in);
    const long double i = r.periodicRate;
    const long double annuity = 1264.14L * (1 - std::pow(1 + i, -360.0L)) / i;
    EXPECT_NEAR(static_cast<double>(annuity), 194500.0, 1e-7);
    EXPECT_NEAR(static_cast<double>(r.annualRate), 6.77023067004912, 1e-11);
}

// Published disclosures of monthly installment loans. The regulation's APR
// tables (volume I, monthly payment plans) give the finance charge per 100
// of amount financed for each number of payments and rate; its line for 36
// payments reads 17.01 at 10.50 % and 19.57 at 12.00 %, and a rate is
// disclosed accurately within 1/8 of a percentage point. The loans:
//  - 5,000 financed, 36 payments of 166.07 (the payment of 12 % rounded to
//    the cent): 19.57 per 100, so 12.00 % from the table; 11.9994 % by
//    30-digit root finding (mpmath);
//  - a textbook's used car: 5,200 financed, 36 payments of 169, finance
//    charge 884, 17.00 per 100: the table's nearest line gives 10.50 %, the
//    rate disclosed; 10.4948 % by root finding.
TEST(Apr, PublishedTableExamples) {
    struct Case {
        long double financed, payment;
        double perHundred, table, exact;
    };
    for (const Case& c : {Case{5000, 166.07L, 19.57, 12.00, 11.99935133811},
                          Case{5200, 169, 17.00, 10.50, 10.49481781223}}) {
        TAprInputs in;
        in.start = ymd(2026, 1, 1);
        in.amountFinanced = c.financed;
        for (int k = 1; k <= 36; ++k)
            in.payments.push_back({regularDate(in.start, PaymentFrequency::Monthly, k), c.payment});
        const TAprResult r = SolveApr(in);
        EXPECT_NEAR(static_cast<double>(r.annualRate), c.exact, 1e-9);
        EXPECT_LE(std::fabs(static_cast<double>(r.annualRate) - c.table), 0.125);
    }
}

// Hostile cash flows end with a clear error, never a rate that is not one.
TEST(Apr, RefusesWhatHasNoRate) {
    const TAprInputs good = levelLoan(PaymentFrequency::Monthly, 1000, 0.01L, 12);
    struct Case {
        const char* what;
        void (*change)(TAprInputs&);
    } cases[] = {
        {"no payments", [](TAprInputs& in) { in.payments.clear(); }},
        {"payment before start", [](TAprInputs& in) { in.payments[0].date = in.start - 1; }},
        {"negative payment", [](TAprInputs& in) { in.payments[3].amount = -5; }},
        {"huge payment", [](TAprInputs& in) { in.payments[3].amount = 1e300L; }},
        {"NaN payment", [](TAprInputs& in) { in.payments[3].amount = std::nanl(""); }},
        {"zero amount", [](TAprInputs& in) { in.amountFinanced = 0; }},
        {"never repaid", [](TAprInputs& in) { in.amountFinanced = 1e6L; }},
        {"beyond 1,000 %", [](TAprInputs& in) { in.amountFinanced = 10; }},
        {"out of order", [](TAprInputs& in) { std::swap(in.payments[0], in.payments[5]); }},
        {"bad date", [](TAprInputs& in) { in.payments[2].date = BadDate; }},
    };
    for (const Case& c : cases) {
        TAprInputs in = good;
        c.change(in);
        EXPECT_THROW(SolveApr(in), EQuorvantError) << c.what;
    }
    // payments that add up to the amount exactly: no charge, a rate of 0
    TAprInputs free = good;
    for (auto& p : free.payments)
        p.amount = 1000.0L / 12;
    EXPECT_EQ(SolveApr(free).annualRate, 0);
}
