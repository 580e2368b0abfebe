#pragma once

#include "core/foundation/errors.h"

#include <cfenv>
#include <cmath>
#include <utility>

namespace quorvant {

// Raises EMathError when a floating fault flag is set.
void checkFloatFlags(std::fexcept_t flags);

// The fault flags a calculation must not raise.
inline constexpr int calculationFaults = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// fetestexcept for the fault flags, inline: the x87 status word and the SSE
// control/status register hold the same flag bits.
inline int raisedFaults() {
#if defined(__x86_64__) && defined(__GNUC__)
    unsigned short x87;
    unsigned int sse;
    asm volatile("fnstsw %0" : "=am"(x87));
    asm volatile("stmxcsr %0" : "=m"(sse));
    return static_cast<int>((x87 | sse) & calculationFaults);
#else
    return std::fetestexcept(calculationFaults);
#endif
}

// Runs a calculation and turns division by zero, invalid operations and
// overflow inside it into EMathError. Guards nest: fault flags raised before
// the guard are restored afterwards, so an outer guard still sees them.
// Reading the flags is cheap and writing them is not, so the usual case (no
// fault pending at entry) reads them once more at the end and writes them
// only after a fault.
template <class F> decltype(auto) guardedCalculation(F&& calculation) {
    const int pending = raisedFaults();
    std::fexcept_t outer{};
    if (pending != 0) {
        std::fegetexceptflag(&outer, calculationFaults);
        std::feclearexcept(calculationFaults);
    }
    // Puts the flags back as they were at entry: on the way out of a fault,
    // or of an exception thrown by the calculation itself.
    struct Restore {
        int pending;
        std::fexcept_t flags;
        bool clean = false;
        ~Restore() {
            if (pending != 0)
                std::fesetexceptflag(&flags, calculationFaults);
            else if (!clean && raisedFaults() != 0)
                std::feclearexcept(calculationFaults);
        }
    } restore{pending, outer};
    // The compiler may move floating operations across the flag test; the
    // barriers below make the calculation's results complete before it.
    if constexpr (std::is_void_v<decltype(calculation())>) {
        std::forward<F>(calculation)();
        asm volatile("" ::: "memory");
        const int raised = raisedFaults();
        restore.clean = raised == 0;
        checkFloatFlags(static_cast<std::fexcept_t>(raised));
    } else {
        decltype(auto) result = std::forward<F>(calculation)();
        asm volatile("" : : "m"(result) : "memory");
        const int raised = raisedFaults();
        restore.clean = raised == 0;
        checkFloatFlags(static_cast<std::fexcept_t>(raised));
        return result;
    }
}

// Runs a search in which probing values may overflow or fail on the way:
// the faults it raises are dropped when it ends, the caller's kept.
class QuietFaults {
public:
    QuietFaults() : pending_(raisedFaults()) {
        if (pending_ != 0) {
            std::fegetexceptflag(&saved_, calculationFaults);
            std::feclearexcept(calculationFaults);
        }
    }
    ~QuietFaults() {
        if (pending_ != 0)
            std::fesetexceptflag(&saved_, calculationFaults);
        else if (raisedFaults() != 0)
            std::feclearexcept(calculationFaults);
    }
    QuietFaults(const QuietFaults&) = delete;
    QuietFaults& operator=(const QuietFaults&) = delete;

private:
    int pending_;
    std::fexcept_t saved_{};
};

// A value that must be finite to be used: NaN is an invalid operation,
// an infinity an overflow.
[[noreturn]] void notFinite(long double value);
inline long double checkedFinite(long double value) {
    if (!std::isfinite(value))
        notFinite(value);
    return value;
}

} // namespace quorvant
