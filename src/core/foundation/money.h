#pragma once

#include <cmath>
#include <cstdint>

namespace quorvant {

// A money value: the amount times 10000 (four implied decimals).
using Money = std::int64_t;

inline constexpr Money MoneyScale = 10000;

// The number of decimals payments are rounded to.
inline constexpr unsigned char MoneyDecimals = 2;

// The nearest integer in the current rounding mode (nearest, halves to
// even), for a value known to lie within 64 bits.
inline std::int64_t nearestInt64(long double value) {
#if defined(__x86_64__) && defined(__GNUC__)
    std::int64_t result;
    asm("fistpll %0" : "=m"(result) : "t"(value) : "st");
    return result;
#else
    return std::llrint(value);
#endif
}

// Raises EMathError: the value is not finite or does not fit 64 bits.
[[noreturn]] void roundingOutOfRange(long double value);

// Rounds to the nearest integer, halves to the even neighbour. Raises
// EMathError when the value is not finite or does not fit 64 bits.
inline std::int64_t roundHalfEvenToInt64(long double value) {
    // 2^63 - 1 is exact in long double, and no long double lies between it
    // and 2^63, so every value up to it rounds into range; NaN fails both.
    if (!(value <= 9223372036854775807.0L && value >= -9223372036854775808.0L))
        roundingOutOfRange(value);
    return nearestInt64(value);
}

// Record money (12.34 means 12.34) to a money value: times 10000, halves to even.
inline Money MoneyFromFloat(long double amount) {
    return roundHalfEvenToInt64(amount * MoneyScale);
}

// Raises EMathError: an amount does not fit a money value.
[[noreturn]] void moneyTooLarge();

// Sums and differences of money values; EMathError when the result does not
// fit a money value (instead of wrapping around).
inline Money addMoney(Money a, Money b) {
    Money sum;
    if (__builtin_add_overflow(a, b, &sum))
        moneyTooLarge();
    return sum;
}
inline Money subMoney(Money a, Money b) {
    Money difference;
    if (__builtin_sub_overflow(a, b, &difference))
        moneyTooLarge();
    return difference;
}

// A money value back to record money.
inline double MoneyToFloat(Money value) {
    return static_cast<double>(value) / MoneyScale;
}
inline long double MoneyToExtended(Money value) {
    return static_cast<long double>(value) / MoneyScale;
}

} // namespace quorvant
