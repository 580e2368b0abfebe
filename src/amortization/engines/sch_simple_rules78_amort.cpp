#include "amortization/engines/sch_simple_rules78_amort.h"

#include "foundation/rounding.h"

namespace quorvant {

void TschSimpleRules78Amort::BuildRows() {
    ClearRows();
    const Money payment = MoneyFromFloat(Payment);
    const Money amount = MoneyFromFloat(Amount);
    const long double n = Term;
    const Money financeCharge = MoneyFromFloat(
        RoundToDecimals(2, MoneyToFloat(static_cast<Money>(Term) * payment - amount)));
    const long double digits = n * (n + 1) / 2;
    Money balance = amount;
    std::int32_t period = 0;
    TschSimpleRow row;
    do {
        ++period;
        InitRow(row);
        const long double share =
            digits > 0 ? (n - period + 1) * MoneyToExtended(financeCharge) / digits : 0;
        const Money interest =
            MoneyFromFloat(RoundToDecimals(2, static_cast<double>(share > 0 ? share : 0)));
        balance = AppendRow(row, period, balance, payment, interest);
    } while (Continues(period, balance));
    LastYear = Rows.back().Year;
}

} // namespace quorvant
