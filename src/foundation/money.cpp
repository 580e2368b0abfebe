#include "foundation/money.h"

#include "foundation/errors.h"
#include "foundation/float_guard.h"

#include <cmath>

namespace quorvant {

namespace {
[[noreturn]] void tooLarge() {
    throw EMathError("Amount too large: it does not fit a money value.");
}
} // namespace

std::int64_t roundHalfEvenToInt64(long double value) {
    checkedFinite(value);
    // 2^63 - 1 is exact in long double, and no long double lies between it
    // and 2^63, so every value up to it rounds into range.
    constexpr long double high = 9223372036854775807.0L;
    constexpr long double low = -9223372036854775808.0L;
    if (!(value <= high && value >= low))
        tooLarge();
    // the current rounding mode: nearest, halves to even, straight to an integer
    return std::llrint(value);
}

Money MoneyFromFloat(long double amount) {
    return roundHalfEvenToInt64(amount * MoneyScale);
}

Money addMoney(Money a, Money b) {
    Money sum;
    if (__builtin_add_overflow(a, b, &sum))
        tooLarge();
    return sum;
}

Money subMoney(Money a, Money b) {
    Money difference;
    if (__builtin_sub_overflow(a, b, &difference))
        tooLarge();
    return difference;
}

} // namespace quorvant
