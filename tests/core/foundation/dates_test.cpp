/*
 * Tests the calendar that stores a date as a count of days from 1 January 1600. It covers
 * conversion to and from day, month and year, the weekday, month lengths, the range limits and
 * BadDate handling, and two-digit years. It also covers two ways of adding months and the year,
 * month and day difference between dates. A sweep over every day from 1900 to 2100 checks the core
 * conversions against std::chrono.
 */
#include "core/foundation/dates.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace quorvant;
namespace chr = std::chrono;

namespace {

Date D(int day, int month, int year) {
    return DMYtoDate(day, month, year);
}

} // namespace

// Every day from 1900 to 2100 against the standard library's calendar: the
// day number is the distance from 1 January 1600, and the conversions, the
// day of week and the month lengths agree.
TEST(Dates, SweepAgreesWithStandardCalendar) {
    // Subtracting dayZero from a day gives the expected day number directly.
    const chr::sys_days dayZero = chr::year{1600} / chr::January / 1;
    const chr::sys_days first = chr::year{1900} / chr::January / 1;
    const chr::sys_days last = chr::year{2100} / chr::December / 31;
    for (chr::sys_days day = first; day <= last; day += chr::days{1}) {
        const chr::year_month_day ymd{day};
        const int y = static_cast<int>(ymd.year());
        const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
        const Date expected = static_cast<Date>((day - dayZero).count());
        ASSERT_EQ(DMYtoDate(d, m, y), expected) << y << "-" << m << "-" << d;
        ASSERT_EQ(DateToDMY(expected), (DayMonthYear{d, m, y})) << expected;
        // c_encoding numbers Sunday as 0, the same scheme DayOfWeek uses.
        ASSERT_EQ(DayOfWeek(expected),
                  static_cast<int>(chr::weekday{day}.c_encoding())); // 0 is Sunday
        const chr::year_month_day_last monthEnd{ymd.year(), chr::month_day_last{ymd.month()}};
        ASSERT_EQ(DaysInMonth(m, y), static_cast<int>(static_cast<unsigned>(monthEnd.day())));
        ASSERT_EQ(LastDayOfMonth(expected),
                  static_cast<Date>((chr::sys_days{monthEnd} - dayZero).count()));
    }
}

TEST(Dates, RangeBadDatesAndEpoch) {
    EXPECT_EQ(D(1, 1, 1600), 0);
    EXPECT_EQ(DayOfWeek(0), Saturday); // 1 January 1600
    // The valid range runs from day 0 to 31 December 3999.
    EXPECT_EQ(D(31, 12, 3999), MaxDate);
    EXPECT_EQ(DateToDMY(MaxDate), (DayMonthYear{31, 12, 3999}));
    struct Case {
        int day, month, year;
    } bad[] = {{31, 12, 1599}, {1, 1, 4000},  {29, 2, 1900}, {31, 4, 2023},
               {0, 1, 2023},   {1, 13, 2023}, {1, 0, 2023},  {32, 1, 2023}};
    // These fall outside the range, or fall on days that do not exist. 1900 is not a leap year
    // because it is a century year not divisible by 400.
    for (const auto& c : bad)
        EXPECT_EQ(D(c.day, c.month, c.year), BadDate) << c.day << "/" << c.month << "/" << c.year;
    EXPECT_NE(D(29, 2, 2000), BadDate); // divisible by 400
    EXPECT_EQ(DateToDMY(BadDate), DayMonthYear{});
    // Any day number past MaxDate converts to an all-zero DayMonthYear, as BadDate does.
    EXPECT_EQ(DateToDMY(MaxDate + 1), DayMonthYear{});
    EXPECT_EQ(DayOfWeek(BadDate), -1);
    // two-digit years against the epoch 1980
    EXPECT_EQ(D(1, 1, 80), D(1, 1, 1980));
    // Years below 100 fall in the window 1980–2079: 80 and 99 land in the 1900s, 0 and 79 in the
    // 2000s.
    EXPECT_EQ(D(31, 12, 99), D(31, 12, 1999));
    EXPECT_EQ(D(1, 1, 0), D(1, 1, 2000));
    EXPECT_EQ(D(31, 12, 79), D(31, 12, 2079));
    // DaysInMonth resolves a two-digit year the same way, so year 0 is the leap year 2000.
    EXPECT_EQ(DaysInMonth(2, 0), 29); // 2000
    // With a pivot year of 1950, 5 resolves to 2005 and 55 to 1955, a window of 1950–2049.
    EXPECT_EQ(ResolveEpoch(5, 1950), 2005);
    EXPECT_EQ(ResolveEpoch(55, 1950), 1955);
}

TEST(Dates, IncDateCarriesDaysAbove28) {
    struct Case {
        Date from;
        int days, months, years;
        Date expected;
    } cases[] = {
        {D(31, 1, 2023), 0, 1, 0, D(3, 3, 2023)}, // 28 Feb + 3 days
        {D(31, 1, 2024), 0, 1, 0, D(2, 3, 2024)}, // 28 Feb + 3 days in a leap year
        {D(29, 2, 2024), 0, 0, 1, D(1, 3, 2025)}, // 28 Feb 2025 + 1
        {D(31, 3, 2023), 0, -1, 0, D(3, 3, 2023)},   {D(15, 3, 2024), 0, -3, 0, D(15, 12, 2023)},
        {D(15, 11, 2023), 0, 14, 0, D(15, 1, 2025)}, {D(15, 1, 2023), 10, 0, 0, D(25, 1, 2023)},
        {D(30, 12, 2023), 5, 1, 1, D(4, 2, 2025)}, // 28 Jan 2025 + 2 + 5
        {D(15, 1, 2023), 0, 0, 0, D(15, 1, 2023)},   {D(1, 12, 3999), 0, 1, 0, BadDate},
        {D(1, 1, 1600), -1, 0, 0, BadDate},          {BadDate, 0, 1, 0, BadDate},
    };
    // IncDate cuts the day to at most 28, moves the month and year, then adds back the cut days
    // and the day offset. For 31 January 2023 plus one month that gives 28 February plus 3, which
    // is 3 March. Results outside the range become BadDate.
    for (const auto& c : cases)
        EXPECT_EQ(IncDate(c.from, c.days, c.months, c.years), c.expected) << c.from;
}

TEST(Dates, IncDateTruncCutsToMonthEnd) {
    struct Case {
        Date from;
        int months, years;
        Date expected;
    } cases[] = {
        {D(31, 1, 2023), 1, 0, D(28, 2, 2023)},    {D(31, 1, 2024), 1, 0, D(29, 2, 2024)},
        {D(31, 3, 2023), -1, 0, D(28, 2, 2023)},   {D(30, 8, 2023), 6, 0, D(29, 2, 2024)},
        {D(29, 2, 2024), 0, 1, D(28, 2, 2025)},    {D(28, 2, 2023), 1, 0, D(28, 3, 2023)},
        {D(15, 1, 2023), -13, 0, D(15, 12, 2021)}, {BadDate, 1, 0, BadDate},
    };
    // IncDateTrunc cuts to the target month's last day instead: 30 August 2023 plus 6 months is 29
    // February 2024. 28 February plus one month stays on the 28th, so a month end is not carried
    // forward.
    for (const auto& c : cases)
        EXPECT_EQ(IncDateTrunc(c.from, c.months, c.years), c.expected) << c.from;
}

// Expected differences: the earlier date plus the years and months, plus the
// days, gives the later date (checked by hand on the calendar).
TEST(Dates, DateDiffCountsMonthEndsAsDayZero) {
    struct Case {
        Date a, b;
        int days, months, years;
    } cases[] = {
        {D(15, 1, 2023), D(15, 4, 2023), 0, 3, 0},
        {D(15, 4, 2023), D(15, 1, 2023), 0, 3, 0}, // order does not matter
        {D(31, 1, 2023), D(28, 2, 2023), 0, 1, 0}, // both month ends
        {D(30, 4, 2023), D(31, 5, 2023), 0, 1, 0},
        {D(15, 1, 2023), D(31, 3, 2023), 16, 2, 0}, // 15 Mar + 16 days
        {D(15, 1, 2020), D(14, 3, 2021), 27, 1, 1}, // 15 Feb 2021 + 27 days
        {D(10, 12, 2022), D(5, 1, 2023), 26, 0, 0}, // across the year end
        {D(1, 1, 2000), D(1, 1, 2000), 0, 0, 0},
    };
    // DateDiff takes the earlier date, adds whole years and months, then counts the remaining
    // days. Two month ends count as the same day, so 31 January to 28 February is exactly one
    // month. For 15 January 2020 to 14 March 2021: one year and one month reach 15 February 2021,
    // and 27 days remain.
    for (const auto& c : cases) {
        const DateDifference diff = DateDiff(c.a, c.b);
        EXPECT_EQ(diff.days, c.days) << c.a << " " << c.b;
        EXPECT_EQ(diff.months, c.months) << c.a << " " << c.b;
        EXPECT_EQ(diff.years, c.years) << c.a << " " << c.b;
    }
    // A BadDate argument yields all zeros.
    const DateDifference bad = DateDiff(BadDate, D(1, 1, 2000));
    EXPECT_EQ(bad.days + bad.months + bad.years, 0);
}

TEST(Dates, CurrentDateIsValid) {
    // The clock's date must convert within 1600–3999.
    EXPECT_TRUE(IsValidDate(CurrentDate()));
}
