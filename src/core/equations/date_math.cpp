#include "core/equations/date_math.h"

#include "core/equations/period_tables.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace quorvant {

namespace {

constexpr int Daily = 1, Weekly = 2, BiWeekly = 3, TwiceMonthly = 4, Every4Weeks = 5, Monthly = 6,
              Annually = 10;

bool isMonthBased(int freq) {
    return freq >= Monthly && freq <= Annually;
}

// Months a period of a month-based frequency spans (Monthly to Annually).
int monthsOfPeriod(int freq) {
    static constexpr int months[5] = {1, 2, 3, 6, 12};
    return months[freq - Monthly];
}

Date addDays(Date date, long days) {
    if (!IsValidDate(date))
        return BadDate;
    const long result = date + days;
    return result >= MinDate && result <= MaxDate ? static_cast<Date>(result) : BadDate;
}

// A month one step outside 1 to 12 brought into the year before or after.
void wrapMonth(int& month, int& year) {
    if (month < 1) {
        month += 12;
        --year;
    } else if (month > 12) {
        month -= 12;
        ++year;
    }
}

// Day `day` of a month, cut to the month's last day.
Date clampedDay(int day, int month, int year) {
    wrapMonth(month, year);
    return DMYtoDate(std::clamp(day, 1, std::max(1, DaysInMonth(month, year))), month, year);
}

// The k-th weekday `weekDay` (0 Sunday to 6 Saturday) of a month.
Date nthWeekDay(int k, int weekDay, int month, int year) {
    wrapMonth(month, year);
    const Date first = DMYtoDate(1, month, year);
    if (first == BadDate)
        return BadDate;
    return first + (weekDay - DayOfWeek(first) + 7) % 7 + 7 * (k - 1);
}

} // namespace

void TcalcDateMath::SetFirstPaymentDate(Date firstPaymentDate) {
    const DayMonthYear dmy = DateToDMY(firstPaymentDate);
    if (dmy.day == 0)
        return;
    PaymentDay = dmy.day;
    LastMonth = dmy.month;
}

Date TcalcDateMath::WeekendAdjust(Date date, int rule) {
    if (rule == NoAdjustment)
        return date;
    switch (DayOfWeek(date)) {
    case Saturday:
        return addDays(date, rule == ForceMonday ? 2 : -1);
    case Sunday:
        return addDays(date, rule == ForceFriday ? -2 : 1);
    default:
        return date;
    }
}

// The regular payment date that `date` stands for: PaymentDay (cut to the
// month's last day) in the month of the last regular date, which a weekend
// shift may have moved into the month before or after.
Date TcalcDateMath::regularPaymentDate(Date date) const {
    const DayMonthYear dmy = DateToDMY(date);
    const Date same = clampedDay(PaymentDay, dmy.month, dmy.year);
    const Date next = clampedDay(PaymentDay, dmy.month + 1, dmy.year);
    const Date previous = clampedDay(PaymentDay, dmy.month - 1, dmy.year);
    if (LastMonth != 0) {
        if (dmy.month == LastMonth)
            return same;
        if (next != BadDate && DateToDMY(next).month == LastMonth)
            return next;
        if (previous != BadDate && DateToDMY(previous).month == LastMonth)
            return previous;
    }
    // No month on record: a weekend shift moves a date by two days at most.
    if (next != BadDate && next > date && next - date <= 2)
        return next;
    if (previous != BadDate && previous < date && date - previous <= 2)
        return previous;
    return same;
}

std::optional<Date> TcalcDateMath::weekBasedStep(int freq, Date date, int rule, int dayPair,
                                                 bool forward) {
    const int sign = forward ? 1 : -1;
    switch (freq) {
    case Weekly:
        return addDays(date, 7 * sign);
    case BiWeekly:
        return addDays(date, 14 * sign);
    case Every4Weeks:
        return addDays(date, 28 * sign);
    case TwiceMonthly:
        return TwiceMonthlyDate(forward ? 1 : 0, date, rule != NoAdjustment, dayPair);
    default:
        return std::nullopt;
    }
}

Date TcalcDateMath::NextPaymentDate(int freq, Date date, int rule, int dayPair) {
    if (!IsValidDate(date))
        return BadDate;
    const bool adjusted = rule != NoAdjustment && isMonthBased(freq);
    Date stepped;
    if (const auto step = weekBasedStep(freq, date, rule, dayPair, true)) {
        stepped = *step;
    } else if (!isMonthBased(freq)) {
        stepped = addDays(date, 1);
    } else if (adjusted) {
        // Step from the regular date and keep the regular day, cut to the
        // month's last day, so that a day of 29 to 31 neither makes an
        // invalid date nor drifts into the month after.
        const DayMonthYear regular = DateToDMY(regularPaymentDate(date));
        const long months =
            static_cast<long>(regular.year) * 12 + regular.month - 1 + monthsOfPeriod(freq);
        const int year = static_cast<int>(months / 12);
        stepped = regular.year == 0 || year > MaxYear
                      ? BadDate
                      : clampedDay(PaymentDay, static_cast<int>(months % 12) + 1, year);
    } else {
        stepped = IncDate(date, 0, monthsOfPeriod(freq), 0);
    }
    if (stepped == BadDate)
        return BadDate;
    LastMonth = DateToDMY(stepped).month;
    return adjusted ? WeekendAdjust(stepped, rule) : stepped;
}

Date TcalcDateMath::NextMonthEndDate(int freq, Date date, int rule, int dayPair) const {
    if (!IsValidDate(date))
        return BadDate;
    Date stepped = date;
    if (const auto step = weekBasedStep(freq, date, rule, dayPair, true)) {
        stepped = *step;
    } else if (isMonthBased(freq)) {
        Date from = date;
        // A month end moved forward over a weekend lies on the 1st or 2nd
        // of the next month: step from the month end it stands for.
        const int day = DateToDMY(date).day;
        if (rule != NoAdjustment && day <= 2)
            from = date - day;
        stepped = LastDayOfMonth(IncDateTrunc(from, monthsOfPeriod(freq), 0));
    }
    if (stepped == BadDate)
        return BadDate;
    return rule != NoAdjustment ? WeekendAdjust(stepped, rule) : stepped;
}

Date TcalcDateMath::PreviousPaymentDate(int freq, Date date, int rule, int dayPair) const {
    if (!IsValidDate(date))
        return BadDate;
    Date stepped = date;
    if (const auto step = weekBasedStep(freq, date, rule, dayPair, false))
        stepped = *step;
    else if (freq == Daily)
        stepped = addDays(date, -1);
    else if (isMonthBased(freq))
        stepped = IncDate(date, 0, -monthsOfPeriod(freq), 0);
    if (stepped == BadDate)
        return BadDate;
    return rule != NoAdjustment ? WeekendAdjust(stepped, rule) : stepped;
}

Date TcalcDateMath::TwiceMonthlyDate(int direction, Date date, bool shifted, int dayPair) {
    if (!IsValidDate(date))
        return BadDate;
    const bool forward = direction == 1;
    if (dayPair == 0 || dayPair == 1) {
        // "1st & 15th" and "1st & 16th"; from two days on when the date may
        // have been pulled back over a weekend.
        const int second = dayPair == 0 ? 15 : 16;
        const Date from = shifted ? addDays(date, 2) : date;
        if (from == BadDate)
            return BadDate;
        const DayMonthYear d = DateToDMY(from);
        if (forward)
            return d.day < second ? DMYtoDate(second, d.month, d.year)
                                  : clampedDay(1, d.month + 1, d.year);
        return d.day >= second ? DMYtoDate(1, d.month, d.year)
                               : clampedDay(second, d.month - 1, d.year);
    }
    if (dayPair == 2) {
        // "15th & Last Day". A shifted date is read as the regular date it
        // stands for: forward from two days on (a month end pulled back to the
        // 29th lands on the month end again, instead of repeating it); back
        // from the month end when it was pushed to the 1st or 2nd.
        Date from = date;
        if (shifted) {
            const int day = DateToDMY(date).day;
            from = forward ? addDays(date, 2) : (day <= 2 ? date - day : date);
        }
        if (from == BadDate)
            return BadDate;
        const DayMonthYear d = DateToDMY(from);
        if (forward) {
            if (IsMonthEnd(from))
                return clampedDay(15, d.month + 1, d.year);
            if (d.day < 15)
                return DMYtoDate(15, d.month, d.year);
            return LastDayOfMonth(from);
        }
        if (d.day > 15)
            return DMYtoDate(15, d.month, d.year);
        return addDays(from, -d.day);
    }
    if (dayPair >= 3 && dayPair <= 12) {
        // First and third (pairs 3 to 7) or second and fourth (8 to 12)
        // Monday to Friday of the month.
        const int weekDay = (dayPair - 3) % 5 + Monday;
        const int k = dayPair <= 7 ? 1 : 2;
        const DayMonthYear d = DateToDMY(date);
        const Date a = nthWeekDay(k, weekDay, d.month, d.year);
        if (forward) {
            if (date < a)
                return a;
            if (date < a + 14)
                return addDays(a, 14);
            return nthWeekDay(k, weekDay, d.month + 1, d.year);
        }
        if (a + 14 < date)
            return a + 14;
        if (a < date)
            return a;
        const Date previous = nthWeekDay(k, weekDay, d.month - 1, d.year);
        return previous == BadDate ? BadDate : previous + 14;
    }
    return date;
}

bool TcalcDateMath::IsMonthEnd(Date date) {
    return IsValidDate(date) && LastDayOfMonth(date) == date;
}

double TcalcDateMath::PeriodsBetween(Date start, Date end, int freq) {
    PeriodDays = ExtraDays = OddDays = WholePeriods = 0;
    if (start == end || !IsValidDate(start) || !IsValidDate(end))
        return 0;
    const int days = end - start;
    if (freq == Daily) {
        PeriodDays = OddDays = WholePeriods = days;
        return days;
    }
    if (freq < Weekly || freq > Annually)
        return 0;
    const DateDifference diff = DateDiff(start, end);
    const int months = diff.months + (diff.years > 0 ? 12 * diff.years : 0);
    const int p = DaysPerPeriod(freq);
    double result = 0;
    if (freq == Weekly || freq == BiWeekly || freq == Every4Weeks) {
        OddDays = days % p;
        result = static_cast<double>(days) / p;
        ExtraDays = std::max(0, days - p);
    } else {
        int rest = days;
        if (months != 0) {
            const Date back = IncDate(end, 0, -months, 0);
            if (back != BadDate)
                rest = back - start;
        }
        if (freq == TwiceMonthly) {
            OddDays = rest % 15;
            result = OddDays / 15.0 + 2 * months + rest / 15;
        } else {
            const int k = monthsOfPeriod(freq);
            OddDays = freq == Monthly ? rest : (months % k) * 30 + rest;
            result = freq == Monthly ? rest / 30.0 + months
                                     : static_cast<double>(OddDays) / p + months / k;
            const Date back = IncDate(end, 0, -k, 0);
            ExtraDays = back == BadDate ? 0 : std::max(0, back - start);
        }
    }
    WholePeriods = static_cast<int>(result);
    PeriodDays = p * WholePeriods + OddDays;
    return result;
}

std::string TcalcDateMath::PairText(int first, int second, char separator, char pad,
                                    bool padSecond) {
    // each number to at most 5 characters, the whole to at most 8
    char buf[32];
    auto put = [](char* at, int value) {
        char digits[16];
        auto res = std::to_chars(digits, digits + sizeof digits, value);
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(res.ptr - digits), 5);
        std::memcpy(at, digits, n);
        return at + n;
    };
    char* end = put(buf, first);
    *end++ = separator;
    if (padSecond && second < 10)
        *end++ = pad;
    end = put(end, second);
    return std::string(buf, std::min<std::size_t>(static_cast<std::size_t>(end - buf), 8));
}

} // namespace quorvant
