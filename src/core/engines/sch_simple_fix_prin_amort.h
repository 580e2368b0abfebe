#pragma once

#include "core/engines/sch_simple_base_amort.h"

namespace quorvant {

// Fixed principal: every payment repays the same principal plus the period's
// interest. The rounded principal may leave a residue on the last row, which
// AdjustFinalPayment settles.
class TschSimpleFixPrinAmort : public TschSimpleBaseAmort {
public:
    double FixedPrincipal = 0;

    // As the base, then FixedPrincipal = Amount / Term rounded to cents
    // (halves away from zero). Raises 234 for a term of 0.
    void SetLoan(const TSimpleLoanInputs& in) override;
    void BuildRows() override;

protected:
    Money SumInterest() override;

private:
    Money periodInterest(std::int32_t period, Money balance);
};

} // namespace quorvant
