#pragma once

#include "foundation/errors.h"

#include <cfenv>
#include <cmath>
#include <utility>

namespace quorvant {

// Raises EMathError when a floating fault flag is set.
void checkFloatFlags(std::fexcept_t flags);

// Runs a calculation and turns division by zero, invalid operations and
// overflow inside it into EMathError. Guards nest: the flags raised before
// the guard are restored afterwards, so an outer guard still sees them.
template <class F> decltype(auto) guardedCalculation(F&& calculation) {
    std::fexcept_t outer;
    std::fegetexceptflag(&outer, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    struct Restore {
        std::fexcept_t flags;
        ~Restore() { std::fesetexceptflag(&flags, FE_ALL_EXCEPT); }
    } restore{outer};
    // The compiler may move floating operations across the flag test; the
    // barriers below make the calculation's results complete before it.
    if constexpr (std::is_void_v<decltype(calculation())>) {
        std::forward<F>(calculation)();
        asm volatile("" ::: "memory");
        checkFloatFlags(static_cast<std::fexcept_t>(
            std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW)));
    } else {
        decltype(auto) result = std::forward<F>(calculation)();
        asm volatile("" : : "m"(result) : "memory");
        checkFloatFlags(static_cast<std::fexcept_t>(
            std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW)));
        return result;
    }
}

// A value that must be finite to be used: NaN is an invalid operation,
// an infinity an overflow.
long double checkedFinite(long double value);

} // namespace quorvant
