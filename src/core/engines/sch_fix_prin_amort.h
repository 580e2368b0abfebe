#pragma once

#include "core/engines/sch_flex_amort.h"

namespace quorvant {

// Fixed principal: each payment repays the same principal plus the period's
// interest.
class TschFixPrinAmort : public TschFlexAmort {
public:
    double FixedPrincipal = 0;

    // The given payment when there is one (negative or at least 0.01), else
    // LoanAmount / LoanTerm; rounded to cents, halves away from zero. Raises
    // 234 for a term of 0.
    void ComputeFixedPrincipal();
    void AddFirstPayment() override;
    void BuildRows() override;

protected:
    Money RegularPrincipal() const override { return M(FixedPrincipal); }
};

} // namespace quorvant
