#pragma once

#include <cstdint>

namespace quorvant {

// A money value: the amount times 10000 (four implied decimals).
using Money = std::int64_t;

inline constexpr Money MoneyScale = 10000;

// The number of decimals payments are rounded to.
inline constexpr unsigned char MoneyDecimals = 2;

// Rounds to the nearest integer, halves to the even neighbour. Raises
// EMathError when the value is not finite or does not fit 64 bits.
std::int64_t roundHalfEvenToInt64(long double value);

// Record money (12.34 means 12.34) to a money value: times 10000, halves to even.
Money MoneyFromFloat(long double amount);

// Sums and differences of money values; EMathError when the result does not
// fit a money value (instead of wrapping around).
Money addMoney(Money a, Money b);
Money subMoney(Money a, Money b);

// A money value back to record money.
inline double MoneyToFloat(Money value) {
    return static_cast<double>(value) / MoneyScale;
}
inline long double MoneyToExtended(Money value) {
    return static_cast<long double>(value) / MoneyScale;
}

} // namespace quorvant
