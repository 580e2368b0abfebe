#include "core/equations/date_math.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace quorvant;
namespace chr = std::chrono;

namespace {

Date D(int day, int month, int year) {
    return DMYtoDate(day, month, year);
}

constexpr int Monthly = 6, Quarterly = 8, TwiceMonthly = 4;

// An independent expectation from the standard library's calendar: the last
// day of the month `i` months after (year, month), moved off a weekend.
Date adjustedMonthEnd(int year, unsigned month, int i, int rule) {
    const chr::year_month ym = chr::year{year} / chr::month{month} + chr::months{i};
    chr::sys_days day{ym / chr::last};
    const unsigned wd = chr::weekday{day}.c_encoding();
    if (rule != NoAdjustment && wd == 6)
        day += chr::days{rule == ForceMonday ? 2 : -1};
    else if (rule != NoAdjustment && wd == 0)
        day += chr::days{rule == ForceFriday ? -2 : 1};
    const chr::sys_days dayZero = chr::year{1600} / chr::January / 1;
    return static_cast<Date>((day - dayZero).count());
}

} // namespace

// 1 May 2021 is a Saturday, 2 May a Sunday.
TEST(TcalcDateMath, WeekendAdjust) {
    const Date saturday = D(1, 5, 2021), sunday = D(2, 5, 2021);
    const Date friday = D(30, 4, 2021), monday = D(3, 5, 2021);
    struct Case {
        Date date;
        int rule;
        Date expected;
    } cases[] = {
        {saturday, ClosestDay, friday},     {saturday, ForceFriday, friday},
        {saturday, ForceMonday, monday},    {sunday, ClosestDay, monday},
        {sunday, ForceFriday, friday},      {sunday, ForceMonday, monday},
        {friday, ForceMonday, friday},      {monday, ForceFriday, monday},
        {saturday, NoAdjustment, saturday}, {BadDate, ClosestDay, BadDate},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TcalcDateMath::WeekendAdjust(c.date, c.rule), c.expected)
            << c.date << " rule " << c.rule;
}

TEST(TcalcDateMath, MonthlyStepWithoutRuleDriftsThroughIncDate) {
    TcalcDateMath math;
    EXPECT_EQ(math.NextPaymentDate(Monthly, D(31, 1, 2023), NoAdjustment, 0), D(3, 3, 2023));
    EXPECT_EQ(math.LastMonth, 3);
    EXPECT_EQ(math.NextPaymentDate(2, D(31, 1, 2023), NoAdjustment, 0), D(7, 2, 2023));
    EXPECT_EQ(math.NextPaymentDate(10, D(29, 2, 2024), NoAdjustment, 0), D(1, 3, 2025));
    EXPECT_EQ(math.NextPaymentDate(1, D(31, 12, 2023), NoAdjustment, 0), D(1, 1, 2024));
    EXPECT_EQ(math.NextPaymentDate(Monthly, BadDate, NoAdjustment, 0), BadDate);
}

TEST(TcalcDateMath, NextMonthEndDateKeepsMonthEnds) {
    TcalcDateMath math;
    const Date feb = math.NextMonthEndDate(Monthly, D(31, 1, 2023), NoAdjustment, 0);
    EXPECT_EQ(feb, D(28, 2, 2023));
    EXPECT_EQ(math.NextMonthEndDate(Monthly, feb, NoAdjustment, 0), D(31, 3, 2023));
    EXPECT_EQ(math.NextMonthEndDate(Quarterly, D(30, 11, 2023), NoAdjustment, 0), D(29, 2, 2024));
    EXPECT_EQ(math.NextMonthEndDate(1, D(30, 11, 2023), NoAdjustment, 0), D(30, 11, 2023));
    // 31 August 2024 is a Saturday, moved to Monday 2 September; the next
    // month end is 30 September, not the end of October.
    Date date = math.NextMonthEndDate(Monthly, D(31, 7, 2024), ForceMonday, 0);
    EXPECT_EQ(date, D(2, 9, 2024));
    EXPECT_EQ(math.NextMonthEndDate(Monthly, date, ForceMonday, 0), D(30, 9, 2024));
}

// The worked case: a monthly schedule on the 1st under "Force Friday"; the
// 1 May 2021 payment (a Saturday) moved to Friday 30 April. The next step
// restores 1 May first and lands on 1 June (a Tuesday), not on 30 May.
TEST(TcalcDateMath, NextPaymentDateUndoesWeekendShift) {
    TcalcDateMath math;
    math.SetFirstPaymentDate(D(1, 4, 2021));
    const Date may = math.NextPaymentDate(Monthly, D(1, 4, 2021), ForceFriday, 0);
    EXPECT_EQ(may, D(30, 4, 2021));
    EXPECT_EQ(math.LastMonth, 5);
    EXPECT_EQ(math.NextPaymentDate(Monthly, may, ForceFriday, 0), D(1, 6, 2021));
}

// Mended: with LastMonth still 0 (only PaymentDay set, as the owner used to
// do), the first step used to take day 1 of the month after and skip May.
TEST(TcalcDateMath, FirstStepWithoutLastMonthSkipsNothing) {
    TcalcDateMath math;
    math.PaymentDay = 1;
    EXPECT_EQ(math.NextPaymentDate(Monthly, D(1, 4, 2021), ForceFriday, 0), D(30, 4, 2021));
    TcalcDateMath pulledBack;
    pulledBack.PaymentDay = 1;
    // a first date already pulled back from Saturday 1 May
    EXPECT_EQ(pulledBack.NextPaymentDate(Monthly, D(30, 4, 2021), ForceFriday, 0), D(1, 6, 2021));
}

// Mended: a payment day of 29 to 31 is cut to each month's last day, every
// month gets exactly one payment, and a month end pushed into the next month
// (Force Monday, Closest Day) steps to the following month end. Expected dates
// come from the standard library's calendar.
TEST(TcalcDateMath, PaymentDayAbove28StepsEveryMonth) {
    struct Case {
        int year;
        unsigned month;
        int rule;
    } cases[] = {{2023, 1, ClosestDay}, {2024, 7, ForceMonday}, {2023, 12, ForceFriday}};
    for (const auto& c : cases) {
        TcalcDateMath math;
        Date date = adjustedMonthEnd(c.year, c.month, 0, NoAdjustment);
        math.SetFirstPaymentDate(date);
        for (int i = 1; i <= 24; ++i) {
            date = math.NextPaymentDate(Monthly, date, c.rule, 0);
            ASSERT_EQ(date, adjustedMonthEnd(c.year, c.month, i, c.rule))
                << "rule " << c.rule << " step " << i;
        }
    }
}

TEST(TcalcDateMath, TwiceMonthlyDayPairs) {
    struct Case {
        int direction;
        Date date;
        int pair;
        Date expected;
    } cases[] = {
        // "1st & 15th" and "1st & 16th"
        {1, D(14, 3, 2023), 0, D(15, 3, 2023)},
        {1, D(15, 3, 2023), 0, D(1, 4, 2023)},
        {1, D(20, 12, 2023), 0, D(1, 1, 2024)},
        {0, D(15, 3, 2023), 0, D(1, 3, 2023)},
        {0, D(1, 1, 2024), 0, D(15, 12, 2023)},
        {1, D(15, 3, 2023), 1, D(16, 3, 2023)},
        {1, D(16, 3, 2023), 1, D(1, 4, 2023)},
        {0, D(16, 3, 2023), 1, D(1, 3, 2023)},
        {0, D(1, 3, 2023), 1, D(16, 2, 2023)},
        // "15th & Last Day"
        {1, D(30, 4, 2023), 2, D(15, 5, 2023)},
        {1, D(20, 4, 2023), 2, D(30, 4, 2023)},
        {1, D(10, 2, 2024), 2, D(15, 2, 2024)},
        {1, D(15, 2, 2024), 2, D(29, 2, 2024)},
        {0, D(30, 4, 2023), 2, D(15, 4, 2023)},
        {0, D(15, 4, 2023), 2, D(31, 3, 2023)},
        // "1st & 3rd Mon.": Mondays of May 2021 are 3, 10, 17, 24, 31;
        // of June 7, 14, 21, 28; of April 5, 12, 19, 26.
        {1, D(1, 5, 2021), 3, D(3, 5, 2021)},
        {1, D(3, 5, 2021), 3, D(17, 5, 2021)},
        {1, D(10, 5, 2021), 3, D(17, 5, 2021)},
        {1, D(17, 5, 2021), 3, D(7, 6, 2021)},
        {1, D(31, 5, 2021), 3, D(7, 6, 2021)},
        {0, D(3, 5, 2021), 3, D(19, 4, 2021)},
        {0, D(17, 5, 2021), 3, D(3, 5, 2021)},
        {0, D(18, 5, 2021), 3, D(17, 5, 2021)},
        // "2nd & 4th Mon." and "1st & 3rd Fri." (Fridays of May 2021: 7, 14, 21, 28)
        {1, D(10, 5, 2021), 8, D(24, 5, 2021)},
        {1, D(24, 5, 2021), 8, D(14, 6, 2021)},
        {0, D(10, 5, 2021), 8, D(26, 4, 2021)},
        {1, D(7, 5, 2021), 7, D(21, 5, 2021)},
        {1, D(21, 5, 2021), 7, D(4, 6, 2021)},
        // any other pair leaves the date
        {1, D(7, 5, 2021), 13, D(7, 5, 2021)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TcalcDateMath::TwiceMonthlyDate(c.direction, c.date, false, c.pair), c.expected)
            << "pair " << c.pair << " direction " << c.direction << " from " << c.date;
}

// Shifted dates: a payment pulled back over a weekend still finds its
// regular successor.
TEST(TcalcDateMath, TwiceMonthlyAfterWeekendShift) {
    // 15 October 2023 is a Sunday, paid Friday 13 October
    EXPECT_EQ(TcalcDateMath::TwiceMonthlyDate(1, D(13, 10, 2023), true, 0), D(1, 11, 2023));
    // 1 October 2023 is a Sunday, paid Friday 29 September
    EXPECT_EQ(TcalcDateMath::TwiceMonthlyDate(1, D(29, 9, 2023), true, 0), D(15, 10, 2023));
    // "15th & Last Day": 31 August 2024 (Saturday) paid Friday 30 August goes
    // on to 15 September rather than to 31 August again.
    EXPECT_EQ(TcalcDateMath::TwiceMonthlyDate(1, D(30, 8, 2024), true, 2), D(15, 9, 2024));
    EXPECT_EQ(TcalcDateMath::TwiceMonthlyDate(1, D(16, 9, 2024), true, 2), D(30, 9, 2024));
    EXPECT_EQ(TcalcDateMath::TwiceMonthlyDate(0, D(2, 9, 2024), true, 2), D(15, 8, 2024));
    // a month-end schedule under Force Friday never repeats a date
    TcalcDateMath math;
    Date date = D(15, 8, 2024);
    for (int i = 0; i < 48; ++i) {
        const Date next = math.NextMonthEndDate(TwiceMonthly, date, ForceFriday, 2);
        ASSERT_GT(next, date);
        ASSERT_LE(next - date, 18);
        date = next;
    }
}

TEST(TcalcDateMath, PreviousPaymentDate) {
    TcalcDateMath math;
    EXPECT_EQ(math.PreviousPaymentDate(Monthly, D(15, 3, 2023), NoAdjustment, 0), D(15, 2, 2023));
    EXPECT_EQ(math.PreviousPaymentDate(Quarterly, D(31, 5, 2023), NoAdjustment, 0),
              D(3, 3, 2023)); // IncDate: 28 Feb + 3
    EXPECT_EQ(math.PreviousPaymentDate(5, D(15, 3, 2023), NoAdjustment, 0), D(15, 2, 2023));
    EXPECT_EQ(math.PreviousPaymentDate(TwiceMonthly, D(1, 3, 2023), NoAdjustment, 0),
              D(15, 2, 2023));
    // 1 May 2021 is a Saturday
    EXPECT_EQ(math.PreviousPaymentDate(Monthly, D(1, 6, 2021), ForceMonday, 0), D(3, 5, 2021));
}

TEST(TcalcDateMath, IsMonthEnd) {
    EXPECT_TRUE(TcalcDateMath::IsMonthEnd(D(29, 2, 2024)));
    EXPECT_FALSE(TcalcDateMath::IsMonthEnd(D(28, 2, 2024)));
    EXPECT_TRUE(TcalcDateMath::IsMonthEnd(D(28, 2, 2023)));
    EXPECT_FALSE(TcalcDateMath::IsMonthEnd(BadDate));
}

// Expected values worked by hand from the rules: DateDiff gives the whole
// months, the rest is counted from the start to the end moved back by them.
TEST(TcalcDateMath, PeriodsBetween) {
    struct Case {
        Date start, end;
        int freq;
        double result;
        int whole, odd, periodDays, extra;
    } cases[] = {
        // 3 months, nothing left: one quarter of 90 days
        {D(15, 1, 2023), D(15, 4, 2023), Quarterly, 1.0, 1, 0, 90, 0},
        // 1 month and 17 days (1 Feb back to 15 Jan); extra = 1 Feb - 15 Jan
        {D(15, 1, 2023), D(1, 3, 2023), Monthly, 1 + 17 / 30.0, 1, 17, 47, 17},
        // 19 days weekly: 2 weeks and 5 days; 12 days beyond one week
        {D(1, 1, 2023), D(20, 1, 2023), 2, 19 / 7.0, 2, 5, 19, 12},
        // daily: every field the day count except ExtraDays
        {D(1, 1, 2023), D(11, 1, 2023), 1, 10.0, 10, 10, 10, 0},
        // 1 month and 19 days twice monthly: 2 + 1 periods, 4 days over
        {D(1, 1, 2023), D(20, 2, 2023), TwiceMonthly, 3 + 4 / 15.0, 3, 4, 49, 0},
        // 18 months annually: 1 year and 6 x 30 odd days; 1 Jul 2020 - 1 Jan 2020
        {D(1, 1, 2020), D(1, 7, 2021), 10, 1.5, 1, 180, 540, 182},
        {D(1, 1, 2020), D(1, 1, 2020), Monthly, 0.0, 0, 0, 0, 0},
        {D(1, 1, 2020), D(1, 7, 2021), 11, 0.0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TcalcDateMath math;
        math.OddDays = math.ExtraDays = 99; // cleared by every call
        EXPECT_NEAR(math.PeriodsBetween(c.start, c.end, c.freq), c.result, 1e-12)
            << c.start << " " << c.end << " freq " << c.freq;
        EXPECT_EQ(math.WholePeriods, c.whole) << c.start << " freq " << c.freq;
        EXPECT_EQ(math.OddDays, c.odd) << c.start << " freq " << c.freq;
        EXPECT_EQ(math.PeriodDays, c.periodDays) << c.start << " freq " << c.freq;
        EXPECT_EQ(math.ExtraDays, c.extra) << c.start << " freq " << c.freq;
    }
}

TEST(TcalcDateMath, PairText) {
    EXPECT_EQ(TcalcDateMath::PairText(3, 7, '.', '0', true), "3.07");
    EXPECT_EQ(TcalcDateMath::PairText(3, 7, '.', '0', false), "3.7");
    EXPECT_EQ(TcalcDateMath::PairText(13, 2, '/', '0', true), "13/02");
    EXPECT_EQ(TcalcDateMath::PairText(13, 12, '/', '0', true), "13/12");
    EXPECT_EQ(TcalcDateMath::PairText(1234567, 98, '/', '0', true), "12345/98");
    EXPECT_EQ(TcalcDateMath::PairText(123456, 123456, '/', '0', true), "12345/12");
}
