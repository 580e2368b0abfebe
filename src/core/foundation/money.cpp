#include "core/foundation/money.h"

#include "core/foundation/errors.h"
#include "core/foundation/float_guard.h"

#include <cmath>

namespace quorvant {

namespace {
[[noreturn]] void tooLarge() {
    throw EMathError("Amount too large: it does not fit a money value.");
}
} // namespace

void roundingOutOfRange(long double value) {
    checkedFinite(value);
    tooLarge();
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
