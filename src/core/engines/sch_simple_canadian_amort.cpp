#include "core/engines/sch_simple_canadian_amort.h"

#include "core/engines/schedule_exception.h"

namespace quorvant {

void TschSimpleCanadianAmort::SetLoan(std::uint16_t term, std::uint8_t pmtFreq, double amount,
                                      double payment, float annualRate, std::uint8_t compFreq,
                                      std::uint8_t method, std::uint8_t timing,
                                      std::uint8_t rateBasis, std::uint8_t oddInterestMode,
                                      std::uint8_t finalAdjust, bool usRule, double oddInterest) {
    constexpr std::uint8_t semiannual = 9, monthly = 6;
    if (compFreq != semiannual)
        throw EScheduleException(202);
    if (pmtFreq != monthly)
        throw EScheduleException(203);
    TschSimpleNormalAmort::SetLoan(term, pmtFreq, amount, payment, annualRate, compFreq, method,
                                   timing, rateBasis, oddInterestMode, finalAdjust, usRule,
                                   oddInterest);
}

} // namespace quorvant
