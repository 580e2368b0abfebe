#pragma once

#include "core/engines/sch_simple_normal_amort.h"

namespace quorvant {

// The Canadian method: monthly payments on a rate compounded semiannually,
// laid out as the normal method.
class TschSimpleCanadianAmort : public TschSimpleNormalAmort {
public:
    // Raises 202 unless compounding is semiannual, then 203 unless payments
    // are monthly; then as the normal method.
    void SetLoan(std::uint16_t term, std::uint8_t pmtFreq, double amount, double payment,
                 float annualRate, std::uint8_t compFreq, std::uint8_t method, std::uint8_t timing,
                 std::uint8_t rateBasis, std::uint8_t oddInterestMode, std::uint8_t finalAdjust,
                 bool usRule, double oddInterest) override;
};

} // namespace quorvant
