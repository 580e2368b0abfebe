#include "core/equations/period_tables.h"
#include "core/equations/tequ_fv.h"
#include "core/equations/tequ_power.h"
#include "core/equations/tequ_pv.h"
#include "core/equations/tequ_rate.h"
#include "core/foundation/finance_exception.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvant;

TEST(TequRate, PeriodicRateByCompounding) {
    TequRate rate;
    // monthly payments, monthly compounding, ordinary basis: exactly r / 12
    EXPECT_EQ(rate.PeriodicRate(6, 6, 0, 0.06L), 0.06L / 12);
    // monthly, semiannual: 1.03^(1/6) - 1 = 0.00493862...
    EXPECT_NEAR(static_cast<double>(rate.PeriodicRate(6, 9, 0, 0.06L)), std::pow(1.03, 1.0 / 6) - 1,
                1e-15);
    EXPECT_NEAR(static_cast<double>(rate.PeriodicRate(6, 9, 0, 0.06L)), 0.00493862, 1e-8);
    // simple interest: the annual rate divided by the payments a year
    EXPECT_EQ(rate.PeriodicRate(3, CompSimple, 0, 0.052L), 0.052L / 26);
    // continuous: e^(r / periods) - 1
    EXPECT_NEAR(static_cast<double>(rate.PeriodicRate(6, CompContinuous, 0, 0.06L)),
                std::expm1(0.005), 1e-16);
    // daily payments on a 360-day year
    EXPECT_EQ(rate.PeriodicRate(1, CompSimple, 3, 0.09L), 0.09L / 360);
    EXPECT_EQ(rate.DaysInYear, 360);
    // bases 1 and 2 scale by the days of a period: 30 / 365 of the year
    EXPECT_NEAR(static_cast<double>(rate.PeriodicRate(6, 6, 1, 0.06L)),
                static_cast<double>(TequRate::ConvertRate(12, 12, 0.06L) / 365 * 30), 1e-18);
}

TEST(TequRate, ActualActualUsesTheCalendarYear) {
    TequRate rate;
    EXPECT_EQ(rate.PeriodicRateOnDate(1, CompSimple, 2004, 5, 0.0732L), 0.0732L / 366);
    EXPECT_EQ(rate.DaysInYear, 366);
    EXPECT_EQ(rate.PeriodicRateOnDate(1, CompSimple, 2003, 5, 0.0730L), 0.0730L / 365);
    EXPECT_EQ(rate.PeriodicRateOnDate(1, CompSimple, 2000, 5, 0.0732L), 0.0732L / 366);
    EXPECT_EQ(rate.PeriodicRateOnDate(1, CompSimple, 1900, 5, 0.0730L), 0.0730L / 365);
}

TEST(TequRate, ConversionsAndYearFractions) {
    EXPECT_NEAR(static_cast<double>(TequRate::ConvertRateBack(12, -1, 0.01L)), std::log(1.01),
                1e-16);
    EXPECT_EQ(TequRate::ConvertRate(12, 0, 0.06L), 0.06L);
    // round trip through a quarterly rate
    const long double q = TequRate::ConvertRate(12, 4, 0.08L);
    EXPECT_NEAR(static_cast<double>(TequRate::ConvertRateBack(12, 4, q)), 0.08, 1e-15);
    EXPECT_EQ(TequRate::YearFraction(6, 6, 0), 0.5L);
    EXPECT_EQ(TequRate::YearFraction(73, 1, 4), 0.2L);
    EXPECT_EQ(TequRate::YearFraction(1, 1, 6), -1.0L);
    EXPECT_EQ(TequRate::YearFractionOnDate(366, 1, 2004, 5), 1.0L);
    EXPECT_THROW(PeriodsPerYear(11), EQuorvantError);
    EXPECT_THROW(CompPerYear(-1), EQuorvantError);
}

TEST(TequFV, AnnuityRoundsToCentsByTheNextDigit) {
    TequFV fv;
    // 12-month loan of 1000 at 1 % a month repaid by the rounded payment
    // 88.85: 1000 x 1.01^12 - 88.85 x (1.01^12 - 1) / 0.01 = -0.01536...
    EXPECT_NEAR(static_cast<double>(fv.FVAnnuity(12, 0, 1000, -88.85L, 0.01)), -0.02, 1e-12);
    EXPECT_EQ(fv.PV, 1000);
    EXPECT_NEAR(static_cast<double>(fv.FVAnnuityExact(12, 0, 1000, -88.85L, 0.01L)), -0.01536,
                1e-5);
    // no periods: PV rounded to cents and no interest
    EXPECT_NEAR(static_cast<double>(fv.FVAnnuity(0, 0, 1000.25L, -10, 0.01)), 1000.25, 1e-12);
    EXPECT_NEAR(static_cast<double>(fv.Interest), 0.0, 1e-12);
    // the next-digit rule: 123.456 becomes 123.46, the difference counts as interest
    EXPECT_NEAR(static_cast<double>(fv.FVAnnuity(0, 0, 123.456L, -10, 0.01)), 123.46, 1e-12);
}

TEST(TequFV, LumpSumsGrowAtSmallRealRates) {
    TequFV fv;
    // tiny amounts are copied, then rounded by the next digit
    EXPECT_NEAR(static_cast<double>(fv.FVLumpSum(10, false, 0.005L, 0.01)), 0.01, 1e-12);
    // 10000 at 0.01 % a year, daily for a year: 10000 x (1 + 0.0001/365)^365 = 10001.00005
    EXPECT_NEAR(static_cast<double>(fv.FVLumpSum(365, false, 10000, 0.0001 / 365)), 10001.00, 1e-9);
    EXPECT_NEAR(static_cast<double>(fv.Interest), 1.00, 1e-9);
    EXPECT_NEAR(static_cast<double>(fv.FVLumpSumFractional(true, 10000, 365, 0.0001 / 365)),
                10001.00, 1e-9);
    // continuous growth: 10000 x e^0.00001 = 10000.10
    EXPECT_NEAR(static_cast<double>(fv.FVContinuous(10000, 0.00001L, 1.0)), 10000.10, 1e-9);
    EXPECT_EQ(fv.FVLumpSum(12, false, 500, 0.0), 500);
    // simple interest: 1000 x (1 + 0.01 x 12)
    EXPECT_NEAR(static_cast<double>(fv.FVLumpSum(12, true, 1000, 0.01)), 1120.0, 1e-9);
}

TEST(TequFV, EffectiveRate) {
    TequFV fv;
    fv.FVLumpSum(12, false, 1000, 0.01);
    fv.YearLength = 12;
    fv.TermLength = 12;
    // 1000 x 1.01^12 = 1126.83 (to cents): 12.683 % a year
    EXPECT_NEAR(static_cast<double>(fv.EffectiveRate()), 12.683, 1e-9);
}

TEST(TequPower, IntegralAndRealExponents) {
    EXPECT_EQ(TequPower::IntPower(2, 10), 1024);
    EXPECT_EQ(TequPower::IntPower(2, -2), 0.25L);
    EXPECT_EQ(TequPower::IntPower(7, 0), 1);
    EXPECT_EQ(TequPower::Power(0, 3.5L), 0);
    EXPECT_EQ(TequPower::Power(-2, 3), -8);
    EXPECT_NEAR(static_cast<double>(TequPower::Power(1.03L, 1.0L / 6)), std::pow(1.03, 1.0 / 6),
                1e-15);
    EXPECT_NEAR(static_cast<double>(TequPV::PVLumpSum(12, false, 1126.83L, 0.01)), 1000.0, 0.01);
    EXPECT_NEAR(static_cast<double>(TequPV::PVLumpSum(12, true, 1120, 0.01)), 1000.0, 1e-12);
}

TEST(EFinanceException, MessagesByCode) {
    EXPECT_STREQ(EFinanceException(402).what(), "");
    EXPECT_STREQ(EFinanceException(999).what(), "Unknown schedule error.");
    EXPECT_STREQ(EFinanceException(407).what(), "Rate can't be zero.");
    EXPECT_EQ(EFinanceException(412).code(), 412);
}
