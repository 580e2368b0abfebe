/*
 * Declares the Remaining Balance calculator window, a described calculator form typed on
 * TbufRemainingBalance, whose buffer it hands out as that type.
 */
#pragma once

#include "calculators/buf_remaining_balance.h"
#include "ui/framework/described_calc_form.h"

namespace quorvant {

// The Remaining Balance calculator window.
class TcalcRemBal : public TDescribedCalcForm<TbufRemainingBalance> {
    Q_OBJECT
public:
    explicit TcalcRemBal(QWidget* parent = nullptr);

    TbufRemainingBalance& remBalBuffer() const { return typedBuffer(); }
};

} // namespace quorvant
