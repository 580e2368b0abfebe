#include "amortization/engines/sch_simple_normal_amort.h"

namespace quorvant {

void TschSimpleNormalAmort::BuildRows() {
    ClearRows();
    const Money payment = MoneyFromFloat(Payment);
    Money opening = MoneyFromFloat(Amount);
    // Row 1: odd interest is either charged with payment 1 or financed.
    Money interest = 0;
    Money firstPayment = payment;
    if (OddInterestMode == 2) {
        interest = MoneyFromFloat(OddInterest);
        firstPayment += interest;
    } else {
        opening += MoneyFromFloat(OddInterest);
    }
    // in advance the first payment falls before any interest accrues
    if (Timing == 0)
        interest += AccrueInterest(opening);
    Money balance = AppendRow(1, opening, firstPayment, interest);
    for (std::int32_t period = 1; Continues(period, balance);) {
        ++period;
        interest = AccrueInterest(balance);
        balance = AppendRow(period, balance, payment, interest);
    }
    FinishRows();
    TotalInterest = Rows.back().CumInterest;
}

Money TschSimpleNormalAmort::SumInterest() {
    // BuildRows' periods, their balances and interest only
    const Money payment = MoneyFromFloat(Payment);
    Money opening = MoneyFromFloat(Amount);
    Money interest = 0;
    Money firstPayment = payment;
    if (OddInterestMode == 2) {
        interest = MoneyFromFloat(OddInterest);
        firstPayment += interest;
    } else {
        opening += MoneyFromFloat(OddInterest);
    }
    if (Timing == 0)
        interest += AccrueInterest(opening);
    Money total = interest;
    Money balance = subMoney(addMoney(opening, interest), firstPayment);
    std::int32_t period = 1;
    while (Continues(period, balance)) {
        // whole-cent periods in double precision, then one period of the
        // exact steps where the quick loop stopped
        total = addMoney(total, QuickLevelPeriods(period, balance, payment));
        if (!Continues(period, balance))
            break;
        ++period;
        interest = AccrueInterest(balance);
        balance = subMoney(addMoney(balance, interest), payment);
        total = addMoney(total, interest);
    }
    return total;
}

} // namespace quorvant
