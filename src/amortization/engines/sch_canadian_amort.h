#pragma once

#include "amortization/engines/sch_normal_amort.h"

namespace quorvant {

// The Canadian method: monthly payments, semiannual compounding.
class TschCanadianAmort : public TschNormalAmort {
public:
    // Raises 202 unless compounding is semiannual, then 203 unless payments
    // are monthly, before the checks of every schedule.
    void SetSchedule(
        int loanTerm, Date origDate, Money loanAmount, Money loanPayment, double loanRate,
        Date firstPmtDate, int balloonTerm, Money balloonAmount, int ioPeriods, double pointsPct,
        std::uint8_t paymentFreq, std::uint8_t compoundFreq, std::uint8_t amortMethod,
        std::uint8_t rateBasisCode, std::uint8_t accelerationMethod, std::uint8_t finalAdjustMode,
        std::uint8_t weekendAdjustment, std::uint8_t lastDayOfMonth, std::uint8_t oddInterestCalc,
        std::uint8_t oddInterestHow, std::uint8_t pointsHow, std::uint8_t shortPeriodCalc,
        std::uint8_t shortPeriodHow, std::uint8_t twiceMonthlyDays, std::uint8_t usRuleOn,
        std::uint16_t forcePayment, std::uint16_t optimizeOn, std::uint16_t reservedWord) override;
};

} // namespace quorvant
