#include "amortization/engines/sch_canadian_amort.h"

#include "amortization/engines/schedule_exception.h"

namespace quorvant {

void TschCanadianAmort::SetSchedule(
    int loanTerm, Date origDate, Money loanAmount, Money loanPayment, double loanRate,
    Date firstPmtDate, int balloonTerm, Money balloonAmount, int ioPeriods, double pointsPct,
    std::uint8_t paymentFreq, std::uint8_t compoundFreq, std::uint8_t amortMethod,
    std::uint8_t rateBasisCode, std::uint8_t accelerationMethod, std::uint8_t finalAdjustMode,
    std::uint8_t weekendAdjustment, std::uint8_t lastDayOfMonth, std::uint8_t oddInterestCalc,
    std::uint8_t oddInterestHow, std::uint8_t pointsHow, std::uint8_t shortPeriodCalc,
    std::uint8_t shortPeriodHow, std::uint8_t twiceMonthlyDays, std::uint8_t usRuleOn,
    std::uint16_t forcePayment, std::uint16_t optimizeOn, std::uint16_t reservedWord) {
    constexpr std::uint8_t semiannual = 9, monthly = 6;
    if (compoundFreq != semiannual)
        throw EScheduleException(202);
    if (paymentFreq != monthly)
        throw EScheduleException(203);
    TschNormalAmort::SetSchedule(
        loanTerm, origDate, loanAmount, loanPayment, loanRate, firstPmtDate, balloonTerm,
        balloonAmount, ioPeriods, pointsPct, paymentFreq, compoundFreq, amortMethod, rateBasisCode,
        accelerationMethod, finalAdjustMode, weekendAdjustment, lastDayOfMonth, oddInterestCalc,
        oddInterestHow, pointsHow, shortPeriodCalc, shortPeriodHow, twiceMonthlyDays, usRuleOn,
        forcePayment, optimizeOn, reservedWord);
}

} // namespace quorvant
