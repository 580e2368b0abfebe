/*
 * Lays out a zero-rate schedule. StartSchedule forces the rate to 0 before the fixed-principal
 * start. The first payment is the fixed principal plus any points paid with it, and every later
 * payment is the fixed principal alone.
 */
#include "core/engines/sch_no_int_amort.h"

namespace quorvant {

void TschNoIntAmort::StartSchedule() {
    LoanRate = 0;
    TschFixPrinAmort::StartSchedule();
}

void TschNoIntAmort::AddFirstPayment() {
    ComputeFixedPrincipal();
    TschFlexRow row1;
    FirstPeriodInterest(row1); // dates and period length; nothing accrues at a rate of 0
    // Points count toward the first payment only when they are paid with it.
    const Money points = PointsHow == PointsPaid::WithFirst ? Out.PointsAmount : 0;
    const Money payment = M(FixedPrincipal) + points;
    Out.FirstPayment = payment;
    AppendPaymentRow(row1, Rows.front(), payment, points);
}

void TschNoIntAmort::BuildRows() {
    const Money principal = M(FixedPrincipal);
    BuildWith([this, principal](TschFlexRow& prev, TschFlexRow& row) {
        FillPaymentRow(row, prev, principal, 0);
    });
}

} // namespace quorvant
