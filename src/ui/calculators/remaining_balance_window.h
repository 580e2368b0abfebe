#pragma once

#include "calculators/buf_remaining_balance.h"
#include "ui/framework/calc_form.h"

namespace quorvant {

// The Remaining Balance calculator window.
class TcalcRemBal : public TCalcForm {
    Q_OBJECT
public:
    explicit TcalcRemBal(QWidget* parent = nullptr);

    TbufRemainingBalance& remBalBuffer() const {
        return static_cast<TbufRemainingBalance&>(buffer());
    }
};

} // namespace quorvant
