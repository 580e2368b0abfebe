#pragma once

namespace quorvant {

// Converts annual rates (fractions) to rates per payment period.
class TequRate {
public:
    // Nominal rate compounded A times a year equivalent to `rate` compounded B times.
    static long double ConvertRate(int a, int b, long double rate);
    // The reverse direction.
    static long double ConvertRateBack(int a, int b, long double rate);

    long double SimplePeriodicRate(int freq, int basis, long double annualRate);
    long double PeriodicRate(int freq, int comp, int basis, long double annualRate);
    // Basis 5 (Actual/Actual) measured on the calendar year `year`.
    long double PeriodicRateOnDate(int freq, int comp, int year, int basis, long double annualRate);

    static long double YearFraction(int count, int freq, int basis);
    static long double YearFractionOnDate(int count, int freq, int year, int basis);

    // The year length used by the last conversion that needed one.
    int DaysInYear = 0;

    static int DaysInCalendarYear(int year);
};

} // namespace quorvant
