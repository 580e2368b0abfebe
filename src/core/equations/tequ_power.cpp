#include "core/equations/tequ_power.h"

#include "core/foundation/money.h"

#include <cmath>
#include <cstdint>

namespace quorvant {

long double TequPower::IntPower(long double base, long long n) {
    unsigned long long e =
        n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    long double result = 1.0L;
    long double square = base;
    while (e != 0) {
        if (e & 1ULL)
            result *= square;
        e >>= 1;
        if (e != 0)
            square *= square;
    }
    return n < 0 ? 1.0L / result : result;
}

long double TequPower::Power(long double base, long double exponent) {
    if (exponent == 0)
        return 1.0L;
    if (base == 0 && exponent > 0)
        return 0.0L;
    if (exponent == 1)
        return base;
    if (std::fabs(exponent) <= 2147483647.0L) {
        const std::int64_t whole = nearestInt64(exponent);
        if (static_cast<long double>(whole) == exponent)
            return IntPower(base, whole);
    }
    return std::exp(exponent * std::log(base));
}

} // namespace quorvant
