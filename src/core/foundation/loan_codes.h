#pragma once

#include "core/foundation/captions.h"
#include "core/foundation/errors.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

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

// When a payment falls in its period.
enum class PaymentTiming : std::uint8_t { Arrears = 0, Advance };

// The day basis of the interest calculator: the two actual-day bases.
enum class InterestDayBasis : std::uint8_t { Actual360 = 0, Actual365 };

// How a refinanced loan's points are paid: with the first payment or
// amortized (no origination choice there).
enum class RefinancePoints : std::uint8_t { WithFirst = 0, Amortized };

// Whether interest and points are deductible from taxed income.
enum class TaxEffect : std::uint8_t { Deductible = 0, NotDeductible };

enum class YesNo : std::uint8_t { No = 0, Yes };

// Each code table: the drop-down list that shows it and the code of its
// first item. A list's item index and the code differ by that first code
// only; the conversions below are the only place that knows it.
template <class E> struct CodeTable;

#define QUORVANT_CODE_TABLE(E, List, First, What)                                                  \
    template <> struct CodeTable<E> {                                                              \
        static constexpr CaptionList captions = List;                                              \
        static constexpr int first = First;                                                        \
        static constexpr const char* what = What;                                                  \
    }

QUORVANT_CODE_TABLE(PaymentFrequency, PaymentPeriodCaptions, 1, "Payment frequency");
QUORVANT_CODE_TABLE(Compounding, CompoundingCaptions, 0, "Compounding");
QUORVANT_CODE_TABLE(AmortizingMethod, AmortizingMethodCaptions, 0, "Amortizing method");
QUORVANT_CODE_TABLE(RateBasis, RateBasisCaptions, 0, "Rate basis");
QUORVANT_CODE_TABLE(PointsPaid, FeesPaidCaptions, 1, "Points paid");
QUORVANT_CODE_TABLE(PaymentTiming, PaymentMethodCaptions, 0, "Payment timing");
QUORVANT_CODE_TABLE(InterestDayBasis, InterestDayBasisCaptions, 0, "Day basis");
QUORVANT_CODE_TABLE(RefinancePoints, PointsPaidCaptions, 0, "Points paid");
QUORVANT_CODE_TABLE(TaxEffect, TaxEffectCaptions, 0, "Tax effect");
QUORVANT_CODE_TABLE(YesNo, YesNoCaptions, 0, "Yes/No");

#undef QUORVANT_CODE_TABLE

namespace codes {

// An enum with a code table.
template <class E>
concept Coded = std::is_enum_v<E> && requires {
    CodeTable<E>::first;
};

[[noreturn]] inline void outOfRange(const char* what, int value) {
    throw EQuorvantError(0, std::string(what) + " code " + std::to_string(value) +
                                " is not in its list.");
}

template <class E> constexpr std::uint8_t code(E value) {
    return static_cast<std::uint8_t>(value);
}

template <Coded E> constexpr CaptionList captions() {
    return CodeTable<E>::captions;
}
template <Coded E> constexpr int listSize() {
    return static_cast<int>(CodeTable<E>::captions.size());
}
template <Coded E> constexpr bool isListIndex(int index) {
    return index >= 0 && index < listSize<E>();
}
// The item index of a value in its list.
template <Coded E> constexpr int listIndex(E value) {
    return static_cast<int>(value) - CodeTable<E>::first;
}
// The value of a list item; an index outside the list is an error.
template <Coded E> E fromListIndex(int index) {
    if (!isListIndex<E>(index))
        outOfRange(CodeTable<E>::what, index + CodeTable<E>::first);
    return static_cast<E>(index + CodeTable<E>::first);
}
// The value of a code; a code outside the list is an error.
template <Coded E> E fromCode(int code) {
    return fromListIndex<E>(code - CodeTable<E>::first);
}
// The caption a list shows for a value.
template <Coded E> std::string_view caption(E value) {
    const int i = listIndex(value);
    return isListIndex<E>(i) ? CodeTable<E>::captions[static_cast<std::size_t>(i)]
                             : std::string_view();
}

template <Coded E> std::string text(E value) {
    return std::string(caption(value));
}

inline PaymentFrequency paymentFrequencyFromCode(int code) {
    return fromCode<PaymentFrequency>(code);
}
inline Compounding compoundingFromCode(int code) {
    return fromCode<Compounding>(code);
}
inline AmortizingMethod amortizingMethodFromCode(int code) {
    return fromCode<AmortizingMethod>(code);
}
inline RateBasis rateBasisFromCode(int code) {
    return fromCode<RateBasis>(code);
}
inline PointsPaid pointsPaidFromCode(int code) {
    return fromCode<PointsPaid>(code);
}

inline bool countsActualDays(RateBasis basis) {
    return basis >= RateBasis::Actual360;
}
inline RateBasis rateBasisOf(InterestDayBasis basis) {
    return basis == InterestDayBasis::Actual365 ? RateBasis::Actual365 : RateBasis::Actual360;
}
inline PointsPaid pointsPaidOf(RefinancePoints points) {
    return points == RefinancePoints::Amortized ? PointsPaid::Amortized : PointsPaid::WithFirst;
}

} // namespace codes

} // namespace quorvant
