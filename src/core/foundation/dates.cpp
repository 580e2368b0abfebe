#include "core/foundation/dates.h"

#include <ctime>

namespace quorvant {

namespace {

// Days from 1 March of year 0 of the proleptic Gregorian calendar, counted in
// 400-year eras of 146097 days (each era starts on 1 March).
constexpr long daysFromCivil(long y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153L * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

constexpr long dayZero = daysFromCivil(1600, 1, 1);

static_assert(daysFromCivil(3999, 12, 31) - dayZero == MaxDate);

// The month after (year, month), as a year and month.
void nextMonth(int& month, int& year) {
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

void previousMonth(int& month, int& year) {
    if (--month < 1) {
        month = 12;
        --year;
    }
}

// Moves (month, year) by a number of months; false when the year leaves the range.
bool moveMonths(int& month, int& year, long months) {
    const long index = static_cast<long>(year) * 12 + (month - 1) + months;
    const long y = index >= 0 ? index / 12 : (index - 11) / 12;
    if (y < MinYear || y > MaxYear)
        return false;
    year = static_cast<int>(y);
    month = static_cast<int>(index - y * 12) + 1;
    return true;
}

} // namespace

int ResolveEpoch(int year, int epoch) {
    if (year < 0 || year >= 100)
        return year;
    const int century = epoch - epoch % 100;
    int full = century + year;
    if (full < epoch)
        full += 100;
    return full;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year, int epoch) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(ResolveEpoch(year, epoch)))
        return 29;
    return days[month - 1];
}

bool ValidDate(int day, int month, int year, int epoch) {
    year = ResolveEpoch(year, epoch);
    if (year < MinYear || year > MaxYear)
        return false;
    return day >= 1 && day <= DaysInMonth(month, year, epoch);
}

Date DMYtoDate(int day, int month, int year, int epoch) {
    if (!ValidDate(day, month, year, epoch))
        return BadDate;
    return static_cast<Date>(daysFromCivil(ResolveEpoch(year, epoch), month, day) - dayZero);
}

DayMonthYear DateToDMY(Date date) {
    if (!IsValidDate(date))
        return {};
    // The inverse of daysFromCivil.
    const long z = date + dayZero;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {day, month, year};
}

int DayOfWeek(Date date) {
    if (!IsValidDate(date))
        return -1;
    // 1 January 1600 was a Saturday.
    return (date + Saturday) % 7;
}

Date LastDayOfMonth(Date date) {
    if (!IsValidDate(date))
        return BadDate;
    const DayMonthYear dmy = DateToDMY(date);
    return date + DaysInMonth(dmy.month, dmy.year) - dmy.day;
}

Date IncDate(Date date, int days, int months, int years) {
    if (!IsValidDate(date))
        return BadDate;
    DayMonthYear dmy = DateToDMY(date);
    int excess = 0;
    if (dmy.day > 28) {
        excess = dmy.day - 28;
        dmy.day = 28;
    }
    if (!moveMonths(dmy.month, dmy.year, static_cast<long>(months) + 12L * years))
        return BadDate;
    const long result = static_cast<long>(DMYtoDate(dmy.day, dmy.month, dmy.year)) + excess + days;
    return result >= MinDate && result <= MaxDate ? static_cast<Date>(result) : BadDate;
}

Date IncDateTrunc(Date date, int months, int years) {
    if (!IsValidDate(date))
        return BadDate;
    DayMonthYear dmy = DateToDMY(date);
    if (!moveMonths(dmy.month, dmy.year, static_cast<long>(months) + 12L * years))
        return BadDate;
    const int last = DaysInMonth(dmy.month, dmy.year);
    return DMYtoDate(dmy.day > last ? last : dmy.day, dmy.month, dmy.year);
}

DateDifference DateDiff(Date date1, Date date2) {
    if (!IsValidDate(date1) || !IsValidDate(date2))
        return {};
    if (date1 > date2) {
        const Date t = date1;
        date1 = date2;
        date2 = t;
    }
    DayMonthYear a = DateToDMY(date1);
    DayMonthYear b = DateToDMY(date2);
    // A month end counts as day 0 of the month after it.
    if (a.day == DaysInMonth(a.month, a.year)) {
        a.day = 0;
        nextMonth(a.month, a.year);
    }
    if (b.day == DaysInMonth(b.month, b.year)) {
        b.day = 0;
        nextMonth(b.month, b.year);
    }
    DateDifference diff;
    if (b.day < a.day) {
        // borrow the month before the later date's month
        previousMonth(b.month, b.year);
        diff.days = b.day + DaysInMonth(b.month, b.year) - a.day;
    } else {
        diff.days = b.day - a.day;
    }
    if (b.month < a.month) {
        b.month += 12;
        --b.year;
    }
    diff.months = b.month - a.month;
    diff.years = b.year - a.year;
    return diff;
}

Date CurrentDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return DMYtoDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

} // namespace quorvant
