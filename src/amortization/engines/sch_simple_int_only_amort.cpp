#include "amortization/engines/sch_simple_int_only_amort.h"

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

} // namespace quorvant
