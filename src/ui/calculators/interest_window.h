#pragma once

#include "calculators/buf_interest.h"
#include "ui/framework/described_calc_form.h"

namespace quorvant {

// The Compound/Simple Interest calculator window.
class TcalcInterest : public TDescribedCalcForm<TbufInterest> {
    Q_OBJECT
public:
    explicit TcalcInterest(QWidget* parent = nullptr);

    TbufInterest& interestBuffer() const { return typedBuffer(); }
};

} // namespace quorvant
