#pragma once

#include "core/engines/sch_simple_normal_amort.h"

namespace quorvant {

// The Canadian method: monthly payments on a rate compounded semiannually,
// laid out as the normal method.
class TschSimpleCanadianAmort : public TschSimpleNormalAmort {
public:
    // Raises 202 unless compounding is semiannual, then 203 unless payments
    // are monthly; then as the normal method.
    void SetLoan(const TSimpleLoanInputs& in) override;
};

} // namespace quorvant
