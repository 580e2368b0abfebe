#include "core/engines/sch_simple_int_only_amort.h"

namespace quorvant {

// In advance the first payment falls on the loan's date, before any
// interest accrues: it pays nothing, and each later payment the interest of
// the period just ended (the rule of every method in advance).
Money TschSimpleIntOnlyAmort::periodInterest(std::int32_t period, Money balance) {
    return period == 1 && Timing != 0 ? 0 : AccrueInterest(balance);
}

void TschSimpleIntOnlyAmort::BuildRows() {
    ClearRows();
    Money balance = MoneyFromFloat(Amount);
    std::int32_t period = 0;
    do {
        ++period;
        const Money interest = periodInterest(period, balance);
        balance = AppendRow(period, balance, interest, interest);
    } while (Continues(period, balance));
    FinishRows();
}

Money TschSimpleIntOnlyAmort::SumInterest() {
    // each period pays its interest: the balance stays
    const Money balance = MoneyFromFloat(Amount);
    Money total = 0;
    std::int32_t period = 0;
    do {
        ++period;
        total = addMoney(total, periodInterest(period, balance));
    } while (Continues(period, balance));
    return total;
}

} // namespace quorvant
