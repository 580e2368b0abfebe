#pragma once

#include "calculators/buf_loan.h"
#include "calculators/field_description.h"

namespace quorvant {

// The Options page the Loan, Accelerated Payment and Remaining Balance
// calculators share: the amortizing method, timing, compounding, payment
// period and rate the calculator starts with. They differ only in the help
// topic of the rate.
template <int RateHelpTopic>
inline const TFieldDef<TLoanDefaults> MethodDefaultFields[] = {
    {.labelName = "lDefaultAmortMthd",
     .controlName = "cbxDefaultAmortMthd",
     .kind = FieldKind::List,
     .helpTopic = 12,
     .caption = rowCaption<TLoanDefaults, 0>,
     .value = &TLoanDefaults::AmortMthd,
     .list = AmortizingMethodCaptions,
     .global = GlobalValue::AmortMethod,
     .option = "method"},
    {.labelName = "lDefaultPmtMthd",
     .controlName = "cbxDefaultPmtMthd",
     .kind = FieldKind::List,
     .helpTopic = 17,
     .caption = rowCaption<TLoanDefaults, 1>,
     .value = &TLoanDefaults::PmtMthd,
     .list = PaymentMethodCaptions,
     .global = GlobalValue::PaymentMethod,
     .option = "timing"},
    {.labelName = "lDefaultCmpPYR",
     .controlName = "cbxDefaultCmpPYR",
     .kind = FieldKind::List,
     .helpTopic = 13,
     .caption = rowCaption<TLoanDefaults, 2>,
     .value = &TLoanDefaults::CmpPYR,
     .list = CompoundingCaptions,
     .listDefault = 6,
     .global = GlobalValue::Compounding,
     .option = "compounding"},
    {.labelName = "lDefaultPYR",
     .controlName = "cbxDefaultPYR",
     .kind = FieldKind::List,
     .helpTopic = 127,
     .caption = rowCaption<TLoanDefaults, 3>,
     .value = &TLoanDefaults::PYR,
     .list = PaymentPeriodCaptions,
     .listDefault = 5,
     .global = GlobalValue::PaymentPeriod,
     .option = "payment-period"},
    {.labelName = "lDefaultRate",
     .controlName = "oedDefaultRate",
     .kind = FieldKind::Rate,
     .helpTopic = RateHelpTopic,
     .caption = rowCaption<TLoanDefaults, 4>,
     .value = &TLoanDefaults::Rate,
     .global = GlobalValue::AnnualRate,
     .option = "rate"},
};

} // namespace quorvant
