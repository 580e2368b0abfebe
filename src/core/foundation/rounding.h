#pragma once

#include "core/foundation/money.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace quorvant {

// A value written in fixed-point notation the way the platform's float
// writer does it: the 18 most significant decimal digits of the binary value
// (nearest, halves to even), then cut to `decimals` places with halves away
// from zero. Digits only, no separators; a leading '-' for negative values.
// The value must be finite.
std::string decimalFixedText(long double value, int decimals);

// Rounds through decimal text: decimalFixedText, cut to 17 characters, read back.
// Raises EFinanceException 401 when the value is not finite.
long double RoundToDecimals(unsigned char decimals, double value);

// The same result, always through the text (the definition, for tests).
long double RoundToDecimalsByText(unsigned char decimals, double value);

// Rounds to the nearest unit of the last kept digit, halves away from zero;
// a remainder within 1e-9 of a unit of one half counts as a half.
long double RoundAtDigit(int decimals, long double value);

namespace rounding_detail {

// Values of 2^62 and beyond are whole numbers already.
inline constexpr long double wholeLimit = 4611686018427387904.0L; // 2^62

// A remainder this close to half a unit is a half: binary values just below
// a decimal half (1.005 is 1.00499999...) still round up.
inline constexpr long double halfTolerance = 1e-9L;

// The integer part of x (|x| < 2^62) as an integer, without branches: the
// step back from the nearest integer depends on the data and would be
// mispredicted half the time.
inline std::int64_t wholeUnits(long double x) {
    const std::int64_t n = nearestInt64(x);
    const long double w = static_cast<long double>(n);
    return n - static_cast<std::int64_t>(x >= 0 && w > x) +
           static_cast<std::int64_t>(x < 0 && w < x);
}

// RoundAtDigit's steps for 0 < decimals <= 4 and |value| < 2^62: the integer
// part of the value and the magnitude of the kept units after it.
struct DigitSplit {
    std::int64_t whole;
    std::int64_t units;
};

inline DigitSplit splitAtDigit(long double scale, long double value) {
    const std::int64_t whole = wholeUnits(value);
    const long double d = std::fabs(scale * (value - static_cast<long double>(whole)));
    // From the nearest integer n of d: d - n (exact) is the remainder when
    // not negative; when negative, the integer part is n - 1 and the
    // remainder above a half, so the unit is n either way.
    const std::int64_t n = nearestInt64(d);
    return {whole,
            n + static_cast<std::int64_t>(d - static_cast<long double>(n) >= 0.5L - halfTolerance)};
}

// n / 100 for the whole cents n from 0 to 100, each the correctly rounded
// quotient the division gives.
inline constexpr std::array<long double, 101> centFractions = [] {
    std::array<long double, 101> fractions{};
    for (int n = 0; n <= 100; ++n)
        fractions[static_cast<std::size_t>(n)] = static_cast<long double>(n) / 100.0L;
    return fractions;
}();

} // namespace rounding_detail

// RoundAtDigit(2, value), the same result, with the common case inline and
// the cents looked up rather than divided.
inline long double RoundAtCents(long double value) {
    using namespace rounding_detail;
    if (std::fabs(value) < wholeLimit) {
        const DigitSplit split = splitAtDigit(100.0L, value);
        if (split.units <= 100) {
            const long double fraction = centFractions[static_cast<std::size_t>(split.units)];
            return static_cast<long double>(split.whole) + (value < 0 ? -fraction : fraction);
        }
    }
    return RoundAtDigit(2, value);
}

// RoundAtCents(fv) and the growth from pv to it as money,
// MoneyFromFloat(RoundAtCents(fv) - pv), for pv = MoneyToExtended(balance).
struct CentGrowth {
    long double rounded = 0;
    Money interest = 0;
};

// CentGrowth of a growth from `balance` to `fv`, the same values, for fv
// below 2^37 in magnitude and a balance below 2^50 units; false, leaving
// `growth` as it is, for any other (or not finite) value. The interest is
// taken from the whole cents c of the rounded amount, as 100 c - balance,
// rather than through the rounded amount and a scaling: the rounded amount
// is within 2^-65 + 2^-27 of c / 100, pv within 2^-27 of balance / 10000,
// their difference rounds by at most 2^-26, so scaled by 10000 it is within
// 10000 x 2^-24 of 100 c - balance, and that product (below 2^52) rounds by
// at most 2^-12: far less than half a unit away, it rounds to the integer.
inline bool GrowthToCents(Money balance, long double fv, CentGrowth& growth) {
    using namespace rounding_detail;
    constexpr long double limit = 137438953472.0L; // 2^37
    constexpr Money balanceLimit = Money{1} << 50;
    if (!(std::fabs(fv) < limit) || balance >= balanceLimit || balance <= -balanceLimit)
        return false;
    const DigitSplit split = splitAtDigit(100.0L, fv);
    if (split.units > 100)
        return false;
    const long double fraction = centFractions[static_cast<std::size_t>(split.units)];
    const bool negative = fv < 0;
    const std::int64_t cents = split.whole * 100 + (negative ? -split.units : split.units);
    growth.rounded = static_cast<long double>(split.whole) + (negative ? -fraction : fraction);
    growth.interest = cents * (MoneyScale / 100) - balance;
    return true;
}

// The units of the last kept digit that RoundAtDigit rounds `value` to (with
// two decimals, 1.235 gives 124), taken from its steps rather than from its
// result. EMathError when the units do not fit 64 bits.
std::int64_t RoundAtDigitUnits(int decimals, long double value);

// An amount of currency (12.345) to a money value of whole cents (12.35 as
// 123500), halves away from zero as RoundAtDigit rounds. EMathError when the
// amount does not fit a money value.
std::int64_t RoundToCentMoney(long double amount);

} // namespace quorvant
