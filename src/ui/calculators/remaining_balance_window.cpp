/*
 * Constructs the Remaining Balance window: it is named first, then finishCreate completes it.
 */
#include "ui/calculators/remaining_balance_window.h"

namespace quorvant {

TcalcRemBal::TcalcRemBal(QWidget* parent) : TDescribedCalcForm(parent) {
    setObjectName("calcRemBal");
    finishCreate();
}

} // namespace quorvant
