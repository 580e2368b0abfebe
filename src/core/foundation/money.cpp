#include "core/foundation/money.h"

#include "core/foundation/errors.h"
#include "core/foundation/float_guard.h"

#include <cmath>

namespace quorvant {

void moneyTooLarge() {
    throw EMathError("Amount too large: it does not fit a money value.");
}

void roundingOutOfRange(long double value) {
    checkedFinite(value);
    moneyTooLarge();
}

} // namespace quorvant
