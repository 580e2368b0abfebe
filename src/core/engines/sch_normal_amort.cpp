#include "core/engines/sch_normal_amort.h"

namespace quorvant {

void TschNormalAmort::BuildRows() {
    BuildWith([this](TschFlexRow& prev, TschFlexRow& row) {
        ChargeInterest(prev, row);
        FillPaymentRow(row, prev, M(row.Payment), M(row.Interest));
    });
}

} // namespace quorvant
