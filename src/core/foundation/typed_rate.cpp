#include "core/foundation/typed_rate.h"

#include "core/foundation/money.h"

#include <charconv>
#include <cmath>

namespace quorvant {

long double RateFromFloat(float stored, int decimals) {
    if (!std::isfinite(stored) || stored == 0)
        return stored;
    // A float has 24 significant bits: times 10^d (d <= 12) it is exact in
    // long double, and n / 10^d is the long double nearest to the decimal
    // n / 10^d, as reading its text would give.
    const long double value = stored;
    long double scale = 1.0L;
    for (int d = 0; d <= decimals && d <= 12; ++d, scale *= 10.0L) {
        const long double scaled = value * scale;
        if (!(std::fabs(scaled) < 9.0e18L))
            break;
        const long double decimal = static_cast<long double>(nearestInt64(scaled)) / scale;
        if (static_cast<float>(decimal) == stored)
            return decimal;
    }
    // the shortest decimal that reads back as the float
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, stored);
    long double decimal = value;
    std::from_chars(buf, res.ptr, decimal);
    return decimal;
}

} // namespace quorvant
