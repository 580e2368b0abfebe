#include "amortization/engines/sch_rules78_amort.h"

#include "amortization/engines/rules78.h"
#include "amortization/engines/schedule_exception.h"

namespace quorvant {

void TschRules78Amort::SetSchedule(
    int loanTerm, Date origDate, Money loanAmount, Money loanPayment, double loanRate,
    Date firstPmtDate, int balloonTerm, Money balloonAmount, int ioPeriods, double pointsPct,
    std::uint8_t paymentFreq, std::uint8_t compoundFreq, std::uint8_t amortMethod,
    std::uint8_t rateBasisCode, std::uint8_t accelerationMethod, std::uint8_t finalAdjustMode,
    std::uint8_t weekendAdjustment, std::uint8_t lastDayOfMonth, std::uint8_t oddInterestCalc,
    std::uint8_t oddInterestHow, std::uint8_t pointsHow, std::uint8_t shortPeriodCalc,
    std::uint8_t shortPeriodHow, std::uint8_t twiceMonthlyDays, std::uint8_t usRuleOn,
    std::uint16_t forcePayment, std::uint16_t optimizeOn, std::uint16_t reservedWord) {
    TschFlexAmort::SetSchedule(loanTerm, origDate, loanAmount, loanPayment, loanRate, firstPmtDate,
                               balloonTerm, balloonAmount, ioPeriods, pointsPct, paymentFreq,
                               compoundFreq, amortMethod, rateBasisCode, accelerationMethod,
                               finalAdjustMode, weekendAdjustment, lastDayOfMonth, oddInterestCalc,
                               oddInterestHow, pointsHow, shortPeriodCalc, shortPeriodHow,
                               twiceMonthlyDays, usRuleOn, forcePayment, optimizeOn, reservedWord);
    if (RateBasisCode != 0)
        throw EScheduleException(223);
    if (CompoundFreq != PaymentFreq)
        throw EScheduleException(224);
}

Money TschRules78Amort::DigitsInterest(int k) const {
    if (LoanTerm <= 0 || k > LoanTerm)
        return 0;
    return rules78::interestOfPayment(FinanceCharge, LoanTerm, k);
}

void TschRules78Amort::AddFirstPayment() {
    TschFlexRow row1;
    FirstPeriodInterest(row1); // dates and period length; the digits set the interest
    const Money charged = ChargedWithFirstPayment();
    const Money interest = DigitsInterest(1) + charged;
    const Money payment = LoanPayment + charged;
    FirstPayment = payment;
    AppendPaymentRow(row1, Rows.front(), payment, interest);
}

void TschRules78Amort::BuildRows() {
    BuildWith([this](TschFlexRow& prev, TschFlexRow& row) {
        AppendPaymentRow(row, prev, LoanPayment, DigitsInterest(row.RowNo));
    });
}

void TschRules78Amort::LoadRows(const RowList* source) {
    TschFlexAmort::LoadRows(source);
    for (const TschFlexRow& row : Rows)
        if (row.ExtraPayment != 0 || row.RateChange || row.AccrualRateChange)
            throw EScheduleException(237);
}

} // namespace quorvant
