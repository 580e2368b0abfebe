#include "amortization/engines/sch_simple_rules78_amort.h"

#include "amortization/engines/rules78.h"
#include "foundation/rounding.h"

namespace quorvant {

void TschSimpleRules78Amort::BuildRows() {
    ClearRows();
    const Money payment = MoneyFromFloat(Payment);
    const Money amount = MoneyFromFloat(Amount);
    const Money financeCharge = MoneyFromFloat(
        RoundToDecimals(2, MoneyToFloat(static_cast<Money>(Term) * payment - amount)));
    Money balance = amount;
    std::int32_t period = 0;
    TschSimpleRow row;
    do {
        ++period;
        InitRow(row);
        // a negative charge (payments below the amount) earns no interest
        const Money interest =
            financeCharge > 0 ? rules78::interestOfPayment(financeCharge, Term, period) : 0;
        balance = AppendRow(row, period, balance, payment, interest);
    } while (Continues(period, balance));
    LastYear = Rows.back().Year;
}

} // namespace quorvant
