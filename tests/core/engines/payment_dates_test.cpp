// The calendar helpers a schedule asks for every row.
#include "core/engines/payment_dates.h"
#include "core/equations/date_math.h"
#include "core/foundation/dates.h"

#include <gtest/gtest.h>

#include <random>

using namespace quorvant;

// The loan year of a row counts whole years from the first payment as
// DateDiff does; the row-by-row shortcut gives the same for every pair.
TEST(YearsSince, CountsTheYearsDateDiffCounts) {
    // month ends, leap days and the days 29 to 31, in leap and common years
    const Date starts[] = {DMYtoDate(1, 2, 2025),   DMYtoDate(31, 1, 2024), DMYtoDate(29, 2, 2024),
                           DMYtoDate(28, 2, 2025),  DMYtoDate(28, 2, 2024), DMYtoDate(30, 4, 2023),
                           DMYtoDate(31, 12, 2022), DMYtoDate(1, 1, 2023),  DMYtoDate(15, 6, 1999),
                           DMYtoDate(30, 11, 2026), DMYtoDate(31, 3, 2027), DMYtoDate(29, 1, 2025)};
    std::mt19937 rng(9);
    for (const Date start : starts) {
        YearsSince years(start);
        // 40 years after (every day), and a few days before, where DateDiff swaps
        for (Date d = start - 40; d <= start + 40 * 366; ++d)
            ASSERT_EQ(years.yearsTo(d), DateDiff(start, d).years)
                << DateToDMY(start).day << "/" << DateToDMY(start).month << " to " << d;
        // in any order, to the end of the calendar
        for (int i = 0; i < 20000; ++i) {
            const Date d = start - 400 +
                           static_cast<Date>(rng() % static_cast<unsigned>(MaxDate - start + 401));
            ASSERT_EQ(years.yearsTo(d), DateDiff(start, d).years) << start << " to " << d;
        }
    }
    YearsSince last(DMYtoDate(15, 6, 3998));
    EXPECT_EQ(last.yearsTo(MaxDate), 1);
    EXPECT_EQ(last.yearsTo(DMYtoDate(14, 6, 3999)), 0);
    // the worked example: 31 January 2024 to 30 January 2025 is not yet a year
    EXPECT_EQ(YearsSince(DMYtoDate(31, 1, 2024)).yearsTo(DMYtoDate(30, 1, 2025)), 0);
    EXPECT_EQ(YearsSince(DMYtoDate(31, 1, 2024)).yearsTo(DMYtoDate(31, 1, 2025)), 1);
}

// Payment dates from the first payment's calendar fields, worked out once,
// fall where they fall from the date itself.
TEST(MonthlyPaymentDate, FromCalendarFieldsAsFromTheDate) {
    for (const Date first :
         {DMYtoDate(31, 1, 2024), DMYtoDate(29, 2, 2024), DMYtoDate(15, 7, 2025)})
        for (int months : {1, 2, 3, 6, 12})
            for (int k = -3; k < 400; ++k)
                for (bool monthEnds : {false, true})
                    ASSERT_EQ(MonthlyPaymentDate(DateToDMY(first), k, months, monthEnds),
                              MonthlyPaymentDate(first, k, months, monthEnds));
    // 31 January, monthly: 29 February in a leap year, then 31 March
    EXPECT_EQ(MonthlyPaymentDate(DMYtoDate(31, 1, 2024), 1, 1, false), DMYtoDate(29, 2, 2024));
    EXPECT_EQ(MonthlyPaymentDate(DMYtoDate(31, 1, 2024), 2, 1, false), DMYtoDate(31, 3, 2024));
}

// The month-based dates a schedule asks for in turn, stepped on from the
// month of the date before, fall where MonthlyPaymentDate puts them: for
// first payments on the 28th to 31st and month ends, every month-based
// period, with and without month ends and a weekend rule; asked in turn,
// again from the start, skipping ahead, and up to the end of the calendar.
TEST(PaymentDates, MonthBasedDatesInTurnAsFromTheFirst) {
    const int months[] = {1, 2, 3, 6, 12}; // frequency codes 6 to 10
    const Date firsts[] = {DMYtoDate(31, 1, 2024), DMYtoDate(29, 2, 2024),  DMYtoDate(28, 2, 2023),
                           DMYtoDate(30, 4, 2025), DMYtoDate(31, 12, 1999), DMYtoDate(15, 7, 2025),
                           DMYtoDate(31, 8, 3990), DMYtoDate(1, 3, 2100)};
    for (const Date first : firsts)
        for (int f = 0; f < 5; ++f)
            for (bool monthEnds : {false, true})
                for (int rule : {0, 2}) {
                    PaymentDates dates(first, 6 + f, rule, 0, monthEnds);
                    auto expected = [&](int k) {
                        const Date d = MonthlyPaymentDate(first, k + 1, months[f], monthEnds);
                        return d == BadDate ? BadDate : TcalcDateMath::WeekendAdjust(d, rule);
                    };
                    for (int pass = 0; pass < 2; ++pass) {
                        Date previous = first;
                        for (int k = 0; k < 600; ++k) {
                            const Date d = dates.Next(k, previous);
                            ASSERT_EQ(d, expected(k))
                                << first << " every " << months[f] << " months, payment " << k + 2;
                            if (d == BadDate)
                                break;
                            previous = d;
                        }
                    }
                    for (int k : {5, 7, 3, 40, 41, 0, 1})
                        ASSERT_EQ(dates.Next(k, first), expected(k)) << first << " payment " << k;
                }
    // the last payment of the calendar, then none
    PaymentDates yearly(DMYtoDate(31, 12, 3997), 10, 0, 0, false);
    EXPECT_EQ(yearly.Next(0, DMYtoDate(31, 12, 3997)), DMYtoDate(31, 12, 3998));
    EXPECT_EQ(yearly.Next(1, DMYtoDate(31, 12, 3998)), MaxDate);
    EXPECT_EQ(yearly.Next(2, MaxDate), BadDate);
}
