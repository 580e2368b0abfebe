#include "ui/calculators/accelerated_pmt_window.h"

namespace quorvant {

TcalcAccPmt::TcalcAccPmt(QWidget* parent) : TDescribedCalcForm(parent) {
    setObjectName("calcAccPmt");
    finishCreate();
}

} // namespace quorvant
