#pragma once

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

// The units of the last kept digit that RoundAtDigit rounds `value` to (with
// two decimals, 1.235 gives 124), taken from its steps rather than from its
// result. EMathError when the units do not fit 64 bits.
std::int64_t RoundAtDigitUnits(int decimals, long double value);

// An amount of currency (12.345) to a money value of whole cents (12.35 as
// 123500), halves away from zero as RoundAtDigit rounds. EMathError when the
// amount does not fit a money value.
std::int64_t RoundToCentMoney(long double amount);

} // namespace quorvant
