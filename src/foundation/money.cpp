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
    const long double rounded = std::nearbyintl(value); // current mode: nearest, halves to even
    // 2^63 is exactly representable; every long double below it in magnitude fits.
    constexpr long double limit = 9223372036854775808.0L;
    if (!(rounded < limit && rounded >= -limit))
        tooLarge();
    return static_cast<std::int64_t>(rounded);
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
