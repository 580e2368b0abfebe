#pragma once

#include <optional>

#include "core/foundation/dates.h"

#include <string>

namespace quorvant {

// Weekend rules: the items of the weekend-adjustment list.
enum WeekendRule { NoAdjustment = 0, ClosestDay = 1, ForceFriday = 2, ForceMonday = 3 };

// Payment-date rules of the schedules that carry dates: stepping from one
// payment date to the next, whole periods and odd days between two dates,
// payments moved off weekends. Frequencies are the payment codes 1 (Daily) to
// 10 (Annually); twice-monthly day pairs are the items of the twice-monthly
// list (0 "1st & 15th" to 12 "2nd & 4th Fri.").
class TcalcDateMath {
public:
    // Results of the last PeriodsBetween.
    int PeriodDays = 0;   // whole periods times days per period, plus OddDays
    int ExtraDays = 0;    // days by which the interval exceeds one period
    int OddDays = 0;      // days left after the whole periods
    int WholePeriods = 0; // whole periods

    // The schedule's regular day of the month for monthly and longer payments.
    int PaymentDay = 1;
    // Month of the last regular (unadjusted) date NextPaymentDate produced;
    // 0 until a first payment date is known.
    int LastMonth = 0;

    // Sets PaymentDay and LastMonth from the schedule's first payment date.
    // Owners call this before the first NextPaymentDate.
    void SetFirstPaymentDate(Date firstPaymentDate);

    // A Saturday moves to the Monday after under ForceMonday, else to the Friday
    // before; a Sunday moves to the Friday before under ForceFriday, else to the
    // Monday after. Weekdays, and every date under NoAdjustment, stay.
    static Date WeekendAdjust(Date date, int rule);

    Date NextPaymentDate(int freq, Date date, int rule, int dayPair);
    // The next date of a schedule whose payments fall on month ends.
    Date NextMonthEndDate(int freq, Date date, int rule, int dayPair) const;
    // One period back.
    Date PreviousPaymentDate(int freq, Date date, int rule, int dayPair) const;
    // The next (direction 1) or previous (direction 0) date of the day pair.
    // `shifted` says that `date` may have been moved over a weekend.
    static Date TwiceMonthlyDate(int direction, Date date, bool shifted, int dayPair);

    static bool IsMonthEnd(Date date);

    // The number of payment periods from `start` to `end`, fractional; fills
    // the four result fields.
    double PeriodsBetween(Date start, Date end, int freq);

    // "3.07" from (3, 7, '.', '0', true): each number cut to 5 characters,
    // the whole cut to 8.
    static std::string PairText(int first, int second, char separator, char pad, bool padSecond);

private:
    Date regularPaymentDate(Date date) const;
    // One step of the weekly, biweekly, twice-monthly and every-4-weeks
    // payments, forward or back; nullopt for the other frequencies.
    static std::optional<Date> weekBasedStep(int freq, Date date, int rule, int dayPair,
                                             bool forward);
};

} // namespace quorvant
