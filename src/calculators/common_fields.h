#pragma once

#include "calculators/field_description.h"
#include "core/foundation/captions.h"

#include <string>

namespace quorvant {

// The lists the calculators share, each described once: the same label,
// control, help topic, items, default, option and JSON member wherever they
// appear. A calculator gives its record's member, caption and JSON place.

template <class R>
constexpr TFieldDef<R> paymentPeriodField(TChoice R::*member, std::string& (*caption)(R&),
                                          int jsonRank) {
    return {.labelName = "lPYR",
            .controlName = "cbxPYR",
            .kind = FieldKind::List,
            .helpTopic = 127,
            .caption = caption,
            .value = member,
            .list = PaymentPeriodCaptions,
            .listDefault = 5,
            .option = "payment-period",
            .json = "payment_period",
            .jsonRank = jsonRank};
}

template <class R>
constexpr TFieldDef<R> compoundingField(TChoice R::*member, std::string& (*caption)(R&),
                                        int jsonRank) {
    return {.labelName = "lCmpPYR",
            .controlName = "cbxCmpPYR",
            .kind = FieldKind::List,
            .helpTopic = 13,
            .caption = caption,
            .value = member,
            .list = CompoundingCaptions,
            .listDefault = 6,
            .option = "compounding",
            .json = "compounding",
            .jsonRank = jsonRank};
}

template <class R>
constexpr TFieldDef<R> timingField(TChoice R::*member, std::string& (*caption)(R&), int jsonRank) {
    return {.labelName = "lPmtMthd",
            .controlName = "cbxPmtMthd",
            .kind = FieldKind::List,
            .helpTopic = 17,
            .caption = caption,
            .value = member,
            .list = PaymentMethodCaptions,
            .option = "timing",
            .json = "timing",
            .jsonRank = jsonRank};
}

template <class R>
constexpr TFieldDef<R> amortMethodField(TChoice R::*member, std::string& (*caption)(R&),
                                        int jsonRank) {
    return {.labelName = "lAmortMthd",
            .controlName = "cbxAmortMthd",
            .kind = FieldKind::List,
            .helpTopic = 12,
            .caption = caption,
            .value = member,
            .list = AmortizingMethodCaptions,
            .option = "method",
            .json = "method",
            .jsonRank = jsonRank};
}

} // namespace quorvant
