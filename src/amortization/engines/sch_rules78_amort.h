#pragma once

#include "amortization/engines/sch_flex_amort.h"

namespace quorvant {

// The rule of 78s on a dated schedule: level payments whose interest is the
// finance charge allocated by the sum of the digits: each row takes the
// rounded cumulative share less the share before it, so the interest adds up
// to the finance charge to the cent.
class TschRules78Amort : public TschFlexAmort {
public:
    // Stores as every schedule, then raises 223 unless the rate basis is
    // "Ordinary" and 224 unless compounding matches payments.
    void SetSchedule(
        int loanTerm, Date origDate, Money loanAmount, Money loanPayment, double loanRate,
        Date firstPmtDate, int balloonTerm, Money balloonAmount, int ioPeriods, double pointsPct,
        std::uint8_t paymentFreq, std::uint8_t compoundFreq, std::uint8_t amortMethod,
        std::uint8_t rateBasisCode, std::uint8_t accelerationMethod, std::uint8_t finalAdjustMode,
        std::uint8_t weekendAdjustment, std::uint8_t lastDayOfMonth, std::uint8_t oddInterestCalc,
        std::uint8_t oddInterestHow, std::uint8_t pointsHow, std::uint8_t shortPeriodCalc,
        std::uint8_t shortPeriodHow, std::uint8_t twiceMonthlyDays, std::uint8_t usRuleOn,
        std::uint16_t forcePayment, std::uint16_t optimizeOn, std::uint16_t reservedWord) override;
    void AddFirstPayment() override;
    void BuildRows() override;
    // Loads as every schedule, then raises 237 when a row carries an extra
    // payment or a rate change.
    void LoadRows(const RowList* source) override;

    // The interest of payment k: the finance charge's cumulative share after
    // k payments less that after k - 1, each rounded to cents.
    Money DigitsInterest(int k) const;
};

} // namespace quorvant
