// The disclosure of a dated schedule: amount financed, finance charge, total
// of payments and the annual percentage rate.
#include "amort_test_support.h"
#include "core/foundation/errors.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvant;
using test::setLoan;
using test::ymd;

// A regular loan with nothing charged but interest discloses its note rate,
// and its finance charge is its interest.
TEST(ScheduleDisclosure, RegularLoanDisclosesItsNoteRate) {
    TbufSimpleAmort b;
    setLoan(b, 200000, 360, 6.5f, ymd(2026, 1, 1), ymd(2026, 2, 1));
    b.Calculate();
    const TDisclosure d = b.Disclosure(0, AprMethod::Us);
    EXPECT_NEAR(static_cast<double>(d.Apr), 6.5, 0.0005);
    EXPECT_EQ(d.Payments, 360);
    EXPECT_NEAR(static_cast<double>(d.AmountFinanced), 200000.0, 0.001);
    EXPECT_NEAR(static_cast<double>(d.FinanceCharge),
                static_cast<double>(MoneyToExtended(b.Schedule.Results.TotalPayments)) - 200000.0,
                0.005);
}

// Points paid with origination, odd-days interest charged there and fees come
// off the amount financed; the rate balances the general equation on the
// schedule's own dates.
TEST(ScheduleDisclosure, PointsOddDaysAndFeesRaiseTheRate) {
    TbufSimpleAmort b;
    setLoan(b, 200000, 360, 6.5f, ymd(2026, 1, 15), ymd(2026, 3, 1));
    b.Record.Points = 2;
    b.Settings.PointsHow = PointsPaid::WithOrigination;
    b.Calculate();
    const TDisclosure d = b.Disclosure(1500, AprMethod::Us);
    // row 0: 4,000 of points and the interest of 15 January to 1 February
    const long double atOrigination = b.Schedule.Rows.front().Payment;
    EXPECT_GT(atOrigination, 4000.0L);
    EXPECT_NEAR(static_cast<double>(d.AmountFinanced),
                static_cast<double>(200000 - atOrigination - 1500), 0.005);
    EXPECT_NEAR(static_cast<double>(d.TotalOfPayments - d.AmountFinanced),
                static_cast<double>(d.FinanceCharge), 0.005);
    EXPECT_GT(d.Apr, 6.7L);
    // the EU rate is the effective yearly rate: above the nominal one
    EXPECT_GT(b.Disclosure(1500, AprMethod::Eu).Apr, d.Apr);
}

TEST(ScheduleDisclosure, RefusesWithoutASchedule) {
    TbufSimpleAmort b;
    EXPECT_THROW(b.Disclosure(0, AprMethod::Us), EQuorvantError);
    setLoan(b, 1000, 12, 6, ymd(2026, 1, 1), ymd(2026, 2, 1));
    b.Calculate();
    EXPECT_THROW(b.Disclosure(-1, AprMethod::Us), EQuorvantError);
    EXPECT_THROW(b.Disclosure(5000, AprMethod::Us), EQuorvantError); // fees above the loan
}
