#pragma once

#include "core/foundation/money.h"

#include <cstdint>

namespace quorvant {

// The rule of 78s: after k of n payments, the interest earned is the share
// C(k) / D of the finance charge, where C(k) sums the first k terms of the
// digits n, n - 1, ..., 1 and D = n (n + 1) / 2. Each payment's interest is
// the rounded cumulative share less the rounded share before it, so the
// interest column adds up to the finance charge exactly and the balance after
// k payments is the rule's payoff.
namespace rules78 {

// Sum of the first k digits of n, n - 1, ..., 1 (k beyond n counts n).
constexpr std::int64_t digitsThrough(std::int64_t n, std::int64_t k) {
    if (k <= 0 || n <= 0)
        return 0;
    if (k > n)
        k = n;
    return k * n - k * (k - 1) / 2;
}

// The finance charge's share earned after k payments, to the cent (halves
// away from zero), in money units. Exact integer arithmetic.
inline Money cumulativeShare(Money financeCharge, std::int64_t n, std::int64_t k) {
    constexpr Money unitsPerCent = MoneyScale / 100;
    const std::int64_t d = n * (n + 1) / 2;
    if (d <= 0)
        return 0;
    const bool negative = financeCharge < 0;
    const __int128 magnitude = negative ? -static_cast<__int128>(financeCharge) : financeCharge;
    // the charge to the cent, then its share to the cent
    const __int128 cents = (magnitude + unitsPerCent / 2) / unitsPerCent;
    const __int128 num = cents * digitsThrough(n, k);
    const __int128 share = (2 * num + d) / (2 * static_cast<__int128>(d));
    const Money units = static_cast<Money>(share * unitsPerCent);
    return negative ? -units : units;
}

// The interest of payment k.
inline Money interestOfPayment(Money financeCharge, std::int64_t n, std::int64_t k) {
    return cumulativeShare(financeCharge, n, k) - cumulativeShare(financeCharge, n, k - 1);
}

} // namespace rules78
} // namespace quorvant
