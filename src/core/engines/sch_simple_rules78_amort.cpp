#include "core/engines/sch_simple_rules78_amort.h"

#include "core/engines/rules78.h"
#include "core/foundation/rounding.h"

namespace quorvant {

template <class Pay> void TschSimpleRules78Amort::walkPeriods(Pay&& pay) {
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
        balance = pay(period, balance, payment, interest);
    } while (Continues(period, balance));
}

void TschSimpleRules78Amort::BuildRows() {
    ClearRows();
    walkPeriods([this](std::int32_t period, Money opening, Money payment, Money interest) {
        return AppendRow(period, opening, payment, interest);
    });
    FinishRows();
}

Money TschSimpleRules78Amort::SumInterest() {
    Money total = 0;
    walkPeriods([&total](std::int32_t, Money opening, Money payment, Money interest) {
        total = addMoney(total, interest);
        return subMoney(addMoney(opening, interest), payment);
    });
    return total;
}

} // namespace quorvant
