#pragma once

#include "core/equations/date_math.h"
#include "core/foundation/dates.h"

#include <algorithm>

namespace quorvant {

// The payment dates of a schedule, counted from its first payment date.
// Month-based payments (monthly to annually) fall on the first payment's day
// of the month k periods later, cut to that month's last day, so that a
// first payment on the 29th to 31st never drifts into the following month
// (31 January, 28 February, 31 March, ...); with `monthEnds` every payment
// falls on a month end. Day-counted payments step by their days; twice-monthly
// payments by the day pair.
class PaymentDates {
public:
    PaymentDates(Date first, int freq, int weekendRule, int dayPair, bool monthEnds);

    // The date of payment k + 1 (k = 0 is the first payment date), given the
    // date of payment k. BadDate past the end of the calendar.
    Date Next(int k, Date previous) {
        // the common case inline: monthly payments without a weekend rule,
        // asked for in turn, a month on from the month kept
        if (plainMonthly_ && k == lastIndex_ && k >= 0 && IsValidDate(previous) &&
            lastYear_ < MaxYear) {
            lastMonthStart_ += daysOfMonth(lastMonth_, lastYear_);
            if (++lastMonth_ > 12) {
                lastMonth_ = 1;
                ++lastYear_;
            }
            lastIndex_ = k + 1;
            const int last = daysOfMonth(lastMonth_, lastYear_);
            return lastMonthStart_ + (monthEnds_ ? last : std::min(firstDay_.day, last)) - 1;
        }
        return nextDate(k, previous);
    }

private:
    // DaysInMonth for a month 1 to 12 of a full year (no two-digit year).
    static int daysOfMonth(int month, int year) {
        static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
            return 29;
        return days[month - 1];
    }
    Date nextDate(int k, Date previous);
    // The month-based date of payment `index` + 1 (MonthlyPaymentDate of
    // first_ and `index`). A schedule asks for the payments in turn: the
    // month of the date given last is kept, with the day number of its 1st,
    // and the next month's is that plus the days of the months between.
    Date monthlyDate(int index);

    Date first_;
    DayMonthYear firstDay_; // first_ as calendar fields, worked out once
    int freq_;
    int rule_;
    int dayPair_;
    bool monthEnds_;
    // monthly, without a weekend rule, from a valid first payment date
    bool plainMonthly_;
    TcalcDateMath math_;
    // the month of payment index lastIndex_ and the day number of its 1st
    int lastIndex_ = -1;
    int lastMonth_ = 0, lastYear_ = 0;
    Date lastMonthStart_ = 0;
};

// The month-based date k periods after `first` (see PaymentDates), before
// any weekend rule.
Date MonthlyPaymentDate(Date first, int k, int monthsPerPeriod, bool monthEnds);
// The same from `first` as calendar fields (day 0: no date).
Date MonthlyPaymentDate(const DayMonthYear& first, int k, int monthsPerPeriod, bool monthEnds);

// Whole years from `start` to a date as DateDiff counts them (a month end
// counts as day 0 of the month after it), with start's calendar fields
// worked out once: a schedule asks this for every row. The count only grows
// with the date, so the dates of the year last asked for are kept.
class YearsSince {
public:
    explicit YearsSince(Date start);
    Date start() const { return start_; }
    // DateDiff(start, date).years
    int yearsTo(Date date) {
        return date >= yearFrom_ && date < yearUntil_ ? years_ : countYears(date);
    }

private:
    // yearsTo outside the year counted last.
    int countYears(Date date);
    // The first date `years` (1 or more) whole years after start; past the
    // calendar, the day after its end.
    Date anniversary(int years) const;

    Date start_;
    DayMonthYear from_; // start as DateDiff compares it
    // the dates from yearFrom_ to the day before yearUntil_ count years_
    int years_ = 0;
    Date yearFrom_ = 0, yearUntil_ = 0;
};

// The regular payment date one period before `first`: for month-based
// payments on the first payment's day of the month, cut to that month's last
// day (31 March goes back to 28 February, not 3 March); for the others the
// date arithmetic's previous payment date.
Date PreviousPaymentDate(const TcalcDateMath& math, int freq, Date first, int weekendRule,
                         int dayPair);

} // namespace quorvant

namespace quorvant {

// Whole payment periods and odd days from `start` to `end` for month-based
// payments, counted back from `end` one period at a time on the payment day
// of `end`, cut to each month's last day (as the payment dates are), so that
// 30 November to 31 January is one bimonthly period: the odd days are what
// lies before the earliest step that is not before `start`.
struct PeriodSpan {
    int whole = 0;
    int oddDays = 0;
    int extraDays = 0;  // days by which the interval exceeds one period
    double periods = 0; // whole + oddDays / days per period
};
PeriodSpan MonthlyPeriodsBetween(Date start, Date end, int freq);

} // namespace quorvant
