/*
 * Lays out fixed-principal schedules. SetLoan derives FixedPrincipal from Amount and Term.
 * BuildRows appends rows that each pay that principal plus the period's interest. SumInterest runs
 * the same loop without rows, and both use periodInterest so their totals agree.
 */
#include "core/engines/sch_simple_fix_prin_amort.h"

#include "core/engines/schedule_exception.h"
#include "core/foundation/rounding.h"

namespace quorvant {

void TschSimpleFixPrinAmort::SetLoan(const TSimpleLoanInputs& in) {
    // Checked before the base stores anything, since Amount / Term below would divide by zero.
    if (in.Term == 0)
        throw EScheduleException(234);
    TschSimpleBaseAmort::SetLoan(in);
    // For example, 1000.00 over 3 periods gives 333.33 each, which leaves 0.01 on the last row for
    // AdjustFinalPayment.
    FixedPrincipal =
        static_cast<double>(RoundAtDigit(MoneyDecimals, static_cast<long double>(Amount) / Term));
}

// In advance the first payment falls on the loan's date, before any
// interest accrues: principal alone (the rule of every method in advance).
Money TschSimpleFixPrinAmort::periodInterest(std::int32_t period, Money balance) {
    return period == 1 && Timing != 0 ? 0 : AccrueInterest(balance);
}

void TschSimpleFixPrinAmort::BuildRows() {
    ClearRows();
    const Money principal = MoneyFromFloat(FixedPrincipal);
    Money balance = MoneyFromFloat(Amount);
    std::int32_t period = 0;
    do {
        ++period;
        const Money interest = periodInterest(period, balance);
        // The payment is principal plus interest, so the balance falls by exactly the principal
        // each period.
        balance = AppendRow(period, balance, principal + interest, interest);
    } while (Continues(period, balance));
    FinishRows();
}

Money TschSimpleFixPrinAmort::SumInterest() {
    const Money principal = MoneyFromFloat(FixedPrincipal);
    Money balance = MoneyFromFloat(Amount);
    Money total = 0;
    std::int32_t period = 0;
    do {
        ++period;
        const Money interest = periodInterest(period, balance);
        balance = subMoney(balance, principal);
        total = addMoney(total, interest);
    } while (Continues(period, balance));
    return total;
}

} // namespace quorvant
