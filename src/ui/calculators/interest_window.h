#pragma once

#include "calculators/buf_interest.h"
#include "ui/framework/calc_form.h"

namespace quorvant {

// The Compound/Simple Interest calculator window.
class TcalcInterest : public TCalcForm {
    Q_OBJECT
public:
    explicit TcalcInterest(QWidget* parent = nullptr);

    TbufInterest& interestBuffer() const { return static_cast<TbufInterest&>(buffer()); }
};

} // namespace quorvant
