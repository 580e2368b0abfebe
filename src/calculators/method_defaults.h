#pragma once

#include "calculators/buf_loan.h"
#include "calculators/common_fields.h"

namespace quorvant {

// The Options page the Loan, Accelerated Payment and Remaining Balance
// calculators share: the amortizing method, timing, compounding, payment
// period and rate the calculator starts with. They differ only in the help
// topic of the rate.
template <int RateHelpTopic>
inline const TFieldDef<TLoanDefaults> MethodDefaultFields[] = {
    defaultOf(amortMethodField(&TLoanDefaults::AmortMthd, rowCaption<TLoanDefaults, 0>, 0),
              "lDefaultAmortMthd", "cbxDefaultAmortMthd", GlobalValue::AmortMethod),
    defaultOf(timingField(&TLoanDefaults::PmtMthd, rowCaption<TLoanDefaults, 1>, 0),
              "lDefaultPmtMthd", "cbxDefaultPmtMthd", GlobalValue::PaymentMethod),
    defaultOf(compoundingField(&TLoanDefaults::CmpPYR, rowCaption<TLoanDefaults, 2>, 0),
              "lDefaultCmpPYR", "cbxDefaultCmpPYR", GlobalValue::Compounding),
    defaultOf(paymentPeriodField(&TLoanDefaults::PYR, rowCaption<TLoanDefaults, 3>, 0),
              "lDefaultPYR", "cbxDefaultPYR", GlobalValue::PaymentPeriod),
    defaultOf(rateField(&TLoanDefaults::Rate, rowCaption<TLoanDefaults, 4>, RateHelpTopic, 0),
              "lDefaultRate", "oedDefaultRate", GlobalValue::AnnualRate),
};

} // namespace quorvant
