#include "amortization/engines/sch_simple_rules78_amort.h"

#include "amortization/engines/rules78.h"
#include "foundation/rounding.h"

namespace quorvant {

void TschSimpleRules78Amort::BuildRows() {
    ClearRows();
    const Money payment = MoneyFromFloat(Payment);
    const Money amount = MoneyFromFloat(Amount);
    // payments and amount are whole cents: so is the charge
    const Money financeCharge = static_cast<Money>(Term) * payment - amount;
    Money balance = amount;
    std::int32_t period = 0;
    // each payment's interest is its cumulative share less the one before
    Money shareBefore = 0;
    do {
        ++period;
        // a negative charge (payments below the amount) earns no interest
        Money interest = 0;
        if (financeCharge > 0) {
            const Money share = rules78::cumulativeShare(financeCharge, Term, period);
            interest = share - shareBefore;
            shareBefore = share;
        }
        balance = AppendRow(period, balance, payment, interest);
    } while (Continues(period, balance));
    FinishRows();
}

Money TschSimpleRules78Amort::SumInterest() {
    const Money payment = MoneyFromFloat(Payment);
    const Money amount = MoneyFromFloat(Amount);
    const Money financeCharge = static_cast<Money>(Term) * payment - amount;
    Money balance = amount;
    Money total = 0;
    std::int32_t period = 0;
    Money shareBefore = 0;
    do {
        ++period;
        Money interest = 0;
        if (financeCharge > 0) {
            const Money share = rules78::cumulativeShare(financeCharge, Term, period);
            interest = share - shareBefore;
            shareBefore = share;
        }
        balance = subMoney(addMoney(balance, interest), payment);
        total = addMoney(total, interest);
    } while (Continues(period, balance));
    return total;
}

} // namespace quorvant
