#include "core/engines/sch_simple_normal_amort.h"

namespace quorvant {

TschSimpleNormalAmort::FirstPeriod TschSimpleNormalAmort::firstPeriod(Money payment) {
    // odd interest is either charged with payment 1 or financed
    FirstPeriod first{MoneyFromFloat(Amount), payment, 0};
    if (OddInterestMode == 2) {
        first.interest = MoneyFromFloat(OddInterest);
        first.payment += first.interest;
    } else {
        first.opening += MoneyFromFloat(OddInterest);
    }
    // in advance the first payment falls before any interest accrues
    if (Timing == 0)
        first.interest += AccrueInterest(first.opening);
    return first;
}

void TschSimpleNormalAmort::BuildRows() {
    ClearRows();
    const Money payment = MoneyFromFloat(Payment);
    const FirstPeriod first = firstPeriod(payment);
    Money balance = AppendRow(1, first.opening, first.payment, first.interest);
    for (std::int32_t period = 1; Continues(period, balance);) {
        ++period;
        const Money interest = AccrueInterest(balance);
        balance = AppendRow(period, balance, payment, interest);
    }
    FinishRows();
    TotalInterest = Rows.back().CumInterest;
}

Money TschSimpleNormalAmort::SumInterest() {
    // BuildRows' periods, their balances and interest only
    const Money payment = MoneyFromFloat(Payment);
    const FirstPeriod first = firstPeriod(payment);
    Money total = first.interest;
    Money balance = subMoney(addMoney(first.opening, first.interest), first.payment);
    std::int32_t period = 1;
    while (Continues(period, balance)) {
        // whole-cent periods in double precision, then one period of the
        // exact steps where the quick loop stopped
        total = addMoney(total, QuickLevelPeriods(period, balance, payment));
        if (!Continues(period, balance))
            break;
        ++period;
        const Money interest = AccrueInterest(balance);
        balance = subMoney(addMoney(balance, interest), payment);
        total = addMoney(total, interest);
    }
    return total;
}

} // namespace quorvant
