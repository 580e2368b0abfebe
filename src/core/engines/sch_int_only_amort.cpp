/*
 * Lays out an interest-only schedule. The first row's interest is its whole payment, and each
 * later row pays the interest it accrues. SettleBalloon then adds the remaining balance to the
 * last row.
 */
#include "core/engines/sch_int_only_amort.h"

namespace quorvant {

void TschIntOnlyAmort::AddFirstPayment() {
    TschFlexAmort::AddFirstPayment();
    // Takes the last row back off the list, so it can be appended again with its interest as the
    // whole payment.
    TschFlexRow row1 = Rows.back();
    Rows.pop_back();
    const Money interest = M(row1.Interest);
    row1.Shortfall = 0;
    row1.UnpaidInterest = Rows.front().UnpaidInterest;
    Out.FirstPayment = interest;
    AppendPaymentRow(row1, Rows.front(), interest, interest);
    // With a term of 1 this first row is also the last, so it carries the balloon.
    if (LoanTerm <= 1)
        SettleBalloon();
}

void TschIntOnlyAmort::BuildRows() {
    BuildWith([this](TschFlexRow& prev, TschFlexRow& row) {
        const Money interest = AccrueInterest(prev, row);
        FillPaymentRow(row, prev, interest, interest);
    });
    SettleBalloon();
}

void TschIntOnlyAmort::SettleBalloon() {
    TschFlexRow& last = Rows.back();
    const Money balance = M(last.Balance);
    if (balance == 0)
        return;
    auto add = [balance](double& field) { field = D(M(field) + balance); };
    add(last.Payment);
    add(last.Principal);
    add(last.CumPayments);
    add(last.CumPrincipal);
    last.Balance = 0;
}

} // namespace quorvant
