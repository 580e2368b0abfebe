#pragma once

#include <cstdint>

namespace quorvant {

// A date is a day number: day 0 is 1 January 1600, and the valid dates run to
// 31 December 3999. Records and files store day numbers as 32-bit integers.
using Date = std::int32_t;

// The bad date: what a conversion or a step that leaves the valid range gives.
// Every operation hands a bad date on unchanged.
inline constexpr Date BadDate = -1;

inline constexpr int MinYear = 1600;
inline constexpr int MaxYear = 3999;
inline constexpr Date MinDate = 0;
inline constexpr Date MaxDate = 876581; // 31 December 3999

// Two-digit years are read against this epoch: 80 to 99 are 1980 to 1999,
// 00 to 79 are 2000 to 2079.
inline constexpr int DefaultEpoch = 1980;

// Day of the week, as DayOfWeek numbers them.
enum WeekDay { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct DayMonthYear {
    int day = 0;
    int month = 0;
    int year = 0;
    friend bool operator==(const DayMonthYear&, const DayMonthYear&) = default;
};

// A year below 100 read against `epoch` (the century in which epoch..epoch+99
// fall); other years are returned as they are.
int ResolveEpoch(int year, int epoch = DefaultEpoch);

bool IsLeapYear(int year);
// Days of `month` (1 to 12) in `year`, two-digit years read against the
// epoch; 0 for a month outside 1 to 12.
int DaysInMonth(int month, int year, int epoch = DefaultEpoch);
// True when the day, month and year (two-digit years read against the epoch)
// name a day between 1 January 1600 and 31 December 3999.
bool ValidDate(int day, int month, int year, int epoch = DefaultEpoch);

// The day number of a calendar date; BadDate when it is not a valid date.
Date DMYtoDate(int day, int month, int year, int epoch = DefaultEpoch);
// The calendar date of a day number; all zero for a date out of range.
DayMonthYear DateToDMY(Date date);

inline bool IsValidDate(Date date) {
    return date >= MinDate && date <= MaxDate;
}
// 0 Sunday to 6 Saturday; -1 for a bad date.
int DayOfWeek(Date date);
// The last day of the date's month; BadDate for a bad date.
Date LastDayOfMonth(Date date);

// Moves by whole months and years keeping the day of the month, except that a
// day above 28 is set to 28 first and the excess added back as days after the
// move; then adds `days`. 31 January plus one month is 3 March in a common year.
Date IncDate(Date date, int days, int months, int years);
// The same month move, but a day that the target month lacks becomes that
// month's last day: 31 January plus one month is 28 or 29 February.
Date IncDateTrunc(Date date, int months, int years);

struct DateDifference {
    int days = 0;
    int months = 0;
    int years = 0;
};
// The calendar difference of the later minus the earlier date, a month-end
// date counting as day 0 of the following month. All zero when either date is bad.
DateDifference DateDiff(Date date1, Date date2);

// Today's date on the local clock.
Date CurrentDate();

} // namespace quorvant
