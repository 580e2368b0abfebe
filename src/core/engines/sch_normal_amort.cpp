/*
 * Lays out level payments: each row charges interest on the previous row and is filled with the
 * payment from paymentMemo_.
 */
#include "core/engines/sch_normal_amort.h"

namespace quorvant {

void TschNormalAmort::BuildRows() {
    BuildWith([this](TschFlexRow& prev, TschFlexRow& row) {
        const Money interest = ChargeInterest(prev, row);
        FillPaymentRow(row, prev, paymentMemo_.of(row.Payment), MD(interest, row.Interest));
    });
}

} // namespace quorvant
