#include "core/equations/tequ_rate.h"

#include "core/equations/period_tables.h"
#include "core/equations/tequ_power.h"
#include "core/foundation/dates.h"

#include <cmath>

namespace quorvant {

long double TequRate::ConvertRate(int a, int b, long double rate) {
    if (b == a)
        return rate; // the same compounding: exactly the rate itself
    if (b > 0)
        return a * (TequPower::Power(1.0L + rate / b, static_cast<long double>(b) / a) - 1.0L);
    if (b == -1)
        return std::exp(rate) - 1.0L;
    return rate;
}

long double TequRate::ConvertRateBack(int a, int b, long double rate) {
    if (b == a)
        return rate;
    if (b > 0)
        return b * (TequPower::Power(1.0L + rate / a, static_cast<long double>(a) / b) - 1.0L);
    if (b == -1)
        return std::log(1.0L + rate);
    return rate;
}

long double TequRate::SimplePeriodicRate(int freq, int basis, long double annualRate) {
    DaysInYear = basis > 4 ? 365 : DaysInYearOfBasis(basis);
    switch (basis) {
    case 0:
        return annualRate / PeriodsPerYear(freq);
    case 1:
    case 2:
        return annualRate / DaysInYear * DaysPerPeriod(freq);
    case 3:
    case 4:
        return annualRate / DaysInYear;
    default:
        return annualRate;
    }
}

long double TequRate::PeriodicRate(int freq, int comp, int basis, long double annualRate) {
    const int a = basis < 3 ? PeriodsPerYear(freq) : DaysInYearOfBasis(basis);
    DaysInYear = DaysInYearOfBasis(basis);
    const long double r = ConvertRate(a, CompPerYear(comp), annualRate);
    if (comp == CompSimple)
        return SimplePeriodicRate(freq, basis, annualRate);
    if (comp == CompContinuous) {
        switch (basis) {
        case 0:
            return std::exp(annualRate / PeriodsPerYear(freq)) - 1.0L;
        case 1:
        case 2:
            return std::exp(annualRate / DaysInYear * DaysPerPeriod(freq)) - 1.0L;
        default:
            return std::exp(annualRate / DaysInYear) - 1.0L;
        }
    }
    switch (basis) {
    case 0:
        return r / PeriodsPerYear(freq);
    case 1:
    case 2:
        return r / DaysInYear * DaysPerPeriod(freq);
    default:
        return r / DaysInYear;
    }
}

int TequRate::DaysInCalendarYear(int year) {
    return IsLeapYear(year) ? 366 : 365;
}

long double TequRate::PeriodicRateOnDate(int freq, int comp, int year, int basis,
                                         long double annualRate) {
    if (basis != 5)
        return PeriodicRate(freq, comp, basis, annualRate);
    const int d = DaysInCalendarYear(year);
    DaysInYear = d;
    if (comp == CompContinuous)
        return std::exp(annualRate / d) - 1.0L;
    if (comp == CompSimple)
        return annualRate / d;
    return ConvertRate(d, CompPerYear(comp), annualRate) / d;
}

long double TequRate::YearFraction(int count, int freq, int basis) {
    switch (basis) {
    case 0:
        return static_cast<long double>(count) / PeriodsPerYear(freq);
    case 1:
        return static_cast<long double>(count) * DaysPerPeriod(freq) / 365.0L;
    case 2:
        return static_cast<long double>(count) * DaysPerPeriod(freq) / 360.0L;
    case 3:
        return count / 360.0L;
    case 4:
        return count / 365.0L;
    default:
        return -1.0L;
    }
}

long double TequRate::YearFractionOnDate(int count, int freq, int year, int basis) {
    if (basis >= 5)
        return static_cast<long double>(count) / DaysInCalendarYear(year);
    return YearFraction(count, freq, basis);
}

} // namespace quorvant
