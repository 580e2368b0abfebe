#pragma once

#include "calculators/buf_accelerated_pmt.h"
#include "ui/framework/calc_form.h"

namespace quorvant {

// The Accelerated Payment calculator window.
class TcalcAccPmt : public TCalcForm {
    Q_OBJECT
public:
    explicit TcalcAccPmt(QWidget* parent = nullptr);

    TbufAcceleratedPmt& accPmtBuffer() const { return static_cast<TbufAcceleratedPmt&>(buffer()); }
};

} // namespace quorvant
