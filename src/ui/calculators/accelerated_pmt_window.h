#pragma once

#include "calculators/buf_accelerated_pmt.h"
#include "ui/framework/described_calc_form.h"

namespace quorvant {

// The Accelerated Payment calculator window.
class TcalcAccPmt : public TDescribedCalcForm<TbufAcceleratedPmt> {
    Q_OBJECT
public:
    explicit TcalcAccPmt(QWidget* parent = nullptr);

    TbufAcceleratedPmt& accPmtBuffer() const { return typedBuffer(); }
};

} // namespace quorvant
