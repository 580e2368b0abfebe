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
    void SetLoan(std::uint16_t term, std::uint8_t pmtFreq, double amount, double payment,
                 float annualRate, std::uint8_t compFreq, std::uint8_t method, std::uint8_t timing,
                 std::uint8_t rateBasis, std::uint8_t oddInterestMode, std::uint8_t finalAdjust,
                 bool usRule, double oddInterest) override;
    void BuildRows() override;

protected:
    Money SumInterest() override;
};

} // namespace quorvant
