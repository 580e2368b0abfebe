#include "core/engines/payment_dates.h"

#include "core/equations/period_tables.h"

#include <algorithm>

namespace quorvant {

namespace {

constexpr int TwiceMonthly = 4;
constexpr int Monthly = 6;
constexpr int Annually = 10;

int monthsOfPeriod(int freq) {
    static constexpr int months[5] = {1, 2, 3, 6, 12};
    return months[freq - Monthly];
}

} // namespace

Date MonthlyPaymentDate(Date first, int k, int monthsPerPeriod, bool monthEnds) {
    return MonthlyPaymentDate(DateToDMY(first), k, monthsPerPeriod, monthEnds);
}

Date MonthlyPaymentDate(const DayMonthYear& start, int k, int monthsPerPeriod, bool monthEnds) {
    if (start.day == 0)
        return BadDate;
    const long months = static_cast<long>(start.year) * 12 + (start.month - 1) +
                        static_cast<long>(k) * monthsPerPeriod;
    if (months < 0 || months / 12 > MaxYear)
        return BadDate;
    const int year = static_cast<int>(months / 12);
    const int month = static_cast<int>(months % 12) + 1;
    const int last = DaysInMonth(month, year);
    return DMYtoDate(monthEnds ? last : std::min(start.day, last), month, year);
}

Date PreviousPaymentDate(const TcalcDateMath& math, int freq, Date first, int weekendRule,
                         int dayPair) {
    if (freq >= Monthly && freq <= Annually) {
        const Date regular = MonthlyPaymentDate(first, -1, monthsOfPeriod(freq), false);
        return regular == BadDate ? BadDate : TcalcDateMath::WeekendAdjust(regular, weekendRule);
    }
    return math.PreviousPaymentDate(freq, first, weekendRule, dayPair);
}

PaymentDates::PaymentDates(Date first, int freq, int weekendRule, int dayPair, bool monthEnds)
    : first_(first), firstDay_(DateToDMY(first)), freq_(freq), rule_(weekendRule),
      dayPair_(dayPair), monthEnds_(monthEnds),
      plainMonthly_(freq == Monthly && weekendRule == NoAdjustment && IsValidDate(first)) {
    math_.SetFirstPaymentDate(first);
}

Date PaymentDates::monthlyDate(int index) {
    const int months = monthsOfPeriod(freq_);
    if (lastIndex_ >= 0 && index == lastIndex_ + 1) {
        int month = lastMonth_, year = lastYear_;
        Date start = lastMonthStart_;
        for (int i = 0; i < months; ++i) {
            start += daysOfMonth(month, year);
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
        if (year <= MaxYear) {
            lastIndex_ = index;
            lastMonth_ = month;
            lastYear_ = year;
            lastMonthStart_ = start;
            const int last = daysOfMonth(month, year);
            return start + (monthEnds_ ? last : std::min(firstDay_.day, last)) - 1;
        }
    }
    const Date date = MonthlyPaymentDate(firstDay_, index, months, monthEnds_);
    lastIndex_ = -1;
    if (date != BadDate) {
        const DayMonthYear d = DateToDMY(date);
        lastIndex_ = index;
        lastMonth_ = d.month;
        lastYear_ = d.year;
        lastMonthStart_ = date - (d.day - 1);
    }
    return date;
}

Date PaymentDates::nextDate(int k, Date previous) {
    if (!IsValidDate(first_) || !IsValidDate(previous))
        return BadDate;
    if (freq_ >= Monthly && freq_ <= Annually) {
        const Date regular = monthlyDate(k + 1);
        if (regular == BadDate || rule_ == NoAdjustment)
            return regular;
        return TcalcDateMath::WeekendAdjust(regular, rule_);
    }
    if (freq_ == TwiceMonthly)
        return math_.NextPaymentDate(freq_, previous, rule_, dayPair_);
    const long date = static_cast<long>(first_) + static_cast<long>(k + 1) * DaysPerPeriod(freq_);
    return date <= MaxDate ? static_cast<Date>(date) : BadDate;
}

namespace {

// A month end as day 0 of the month after it, as DateDiff takes it.
DayMonthYear monthEndAsDayZero(DayMonthYear d) {
    if (d.day == DaysInMonth(d.month, d.year)) {
        d.day = 0;
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    return d;
}

} // namespace

YearsSince::YearsSince(Date start) : start_(start), from_(monthEndAsDayZero(DateToDMY(start))) {}

int YearsSince::countYears(Date date) {
    if (date < start_ || !IsValidDate(start_) || !IsValidDate(date))
        return DateDiff(start_, date).years;
    // DateDiff borrows a month when the day is earlier and a year when the
    // month then is: one year less exactly when (month, day) comes earlier
    const DayMonthYear to = monthEndAsDayZero(DateToDMY(date));
    const bool earlier = to.month < from_.month || (to.month == from_.month && to.day < from_.day);
    years_ = to.year - from_.year - (earlier ? 1 : 0);
    yearFrom_ = years_ == 0 ? start_ : anniversary(years_);
    yearUntil_ = anniversary(years_ + 1);
    return years_;
}

Date YearsSince::anniversary(int years) const {
    // The count reaches `years` when (year, month, day), a month end taken
    // as day 0 of the month after, reaches start's with the year moved on.
    int year = from_.year + years;
    int month = from_.month;
    if (year > MaxYear)
        return MaxDate + 1;
    if (from_.day == 0) {
        // day 0 is the end of the month before
        if (--month < 1) {
            month = 12;
            --year;
        }
        return DMYtoDate(DaysInMonth(month, year), month, year);
    }
    // a day the month does not have: its last day already counts as day 0
    // of the month after, which comes later
    return DMYtoDate(std::min(from_.day, DaysInMonth(month, year)), month, year);
}

} // namespace quorvant

namespace quorvant {

PeriodSpan MonthlyPeriodsBetween(Date start, Date end, int freq) {
    PeriodSpan span;
    if (!IsValidDate(start) || !IsValidDate(end) || end <= start || freq < 6 || freq > 10)
        return span;
    static constexpr int months[5] = {1, 2, 3, 6, 12};
    const int m = months[freq - 6];
    Date back = end;
    for (;;) {
        const Date earlier = MonthlyPaymentDate(end, -(span.whole + 1), m, false);
        if (earlier == BadDate || earlier < start)
            break;
        ++span.whole;
        back = earlier;
    }
    span.oddDays = back - start;
    const Date onePeriod = MonthlyPaymentDate(end, -1, m, false);
    span.extraDays = onePeriod == BadDate ? 0 : std::max(0, onePeriod - start);
    span.periods = span.whole + static_cast<double>(span.oddDays) / DaysPerPeriod(freq);
    return span;
}

} // namespace quorvant
