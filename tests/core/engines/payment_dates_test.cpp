// The calendar helpers a schedule asks for every row.
#include "core/engines/payment_dates.h"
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
