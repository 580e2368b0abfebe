#pragma once

#include "core/foundation/errors.h"

#include <cstdint>
#include <string>

namespace quorvant {

// The code tables a loan is described by. Each enum holds the code the
// equations, the engines and the stored records use; the index base of each
// drop-down list is written once, in its conversion below.

// Payment frequency: code = payment-period list index + 1.
enum class PaymentFrequency : std::uint8_t {
    Daily = 1,
    Weekly,
    BiWeekly,
    TwiceMonthly,
    Every4Weeks,
    Monthly,
    BiMonthly,
    Quarterly,
    Semiannually,
    Annually
};

// Compounding: code = compounding list index.
enum class Compounding : std::uint8_t {
    Continuous = 0,
    Daily,
    Weekly,
    BiWeekly,
    TwiceMonthly,
    Every4Weeks,
    Monthly,
    BiMonthly,
    Quarterly,
    Semiannually,
    Annually,
    Simple
};

// Amortizing method: code = amortizing-method list index.
enum class AmortizingMethod : std::uint8_t {
    Normal = 0,
    Canadian,
    FixedPrincipal,
    InterestOnly,
    NoInterest,
    RuleOf78
};

// Rate basis: code = rate-basis list index. Codes 3 and above count the
// actual days between payment dates.
enum class RateBasis : std::uint8_t {
    Ordinary = 0,
    Ordinary365,
    Ordinary360,
    Actual360,
    Actual365,
    ActualActual
};

// How points are paid: code 1 with origination, 2 with the first payment,
// 3 amortized (added to the loan).
enum class PointsPaid : std::uint8_t { WithOrigination = 1, WithFirst, Amortized };

namespace codes {

[[noreturn]] inline void outOfRange(const char* what, int value) {
    throw EQuorvantError(0, std::string(what) + " code " + std::to_string(value) +
                                " is not in its list.");
}

template <class E> constexpr std::uint8_t code(E value) {
    return static_cast<std::uint8_t>(value);
}

inline PaymentFrequency paymentFrequencyFromCode(int code) {
    if (code < 1 || code > 10)
        outOfRange("Payment frequency", code);
    return static_cast<PaymentFrequency>(code);
}
inline PaymentFrequency paymentFrequencyFromIndex(int index) {
    return paymentFrequencyFromCode(index + 1);
}
inline Compounding compoundingFromCode(int code) {
    if (code < 0 || code > 11)
        outOfRange("Compounding", code);
    return static_cast<Compounding>(code);
}
inline Compounding compoundingFromIndex(int index) {
    return compoundingFromCode(index);
}
inline AmortizingMethod amortizingMethodFromCode(int code) {
    if (code < 0 || code > 5)
        outOfRange("Amortizing method", code);
    return static_cast<AmortizingMethod>(code);
}
inline AmortizingMethod amortizingMethodFromIndex(int index) {
    return amortizingMethodFromCode(index);
}
inline RateBasis rateBasisFromCode(int code) {
    if (code < 0 || code > 5)
        outOfRange("Rate basis", code);
    return static_cast<RateBasis>(code);
}
inline RateBasis rateBasisFromIndex(int index) {
    return rateBasisFromCode(index);
}
inline PointsPaid pointsPaidFromCode(int code) {
    if (code < 1 || code > 3)
        outOfRange("Points paid", code);
    return static_cast<PointsPaid>(code);
}
// The fees-paid list ("With Origination", "With First", "Amortized"): code = index + 1.
inline PointsPaid pointsPaidFromIndex(int index) {
    return pointsPaidFromCode(index + 1);
}

inline bool countsActualDays(RateBasis basis) {
    return basis >= RateBasis::Actual360;
}

} // namespace codes

} // namespace quorvant
