#include "core/engines/sch_simple_int_only_amort.h"

namespace quorvant {

void TschSimpleIntOnlyAmort::BuildRows() {
    ClearRows();
    Money balance = MoneyFromFloat(Amount);
    std::int32_t period = 0;
    do {
        ++period;
        const Money interest = AccrueInterest(balance);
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
        total = addMoney(total, AccrueInterest(balance));
    } while (Continues(period, balance));
    return total;
}

} // namespace quorvant
