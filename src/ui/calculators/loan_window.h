#pragma once

#include "calculators/buf_loan.h"
#include "ui/framework/described_calc_form.h"

namespace quorvant {

// The Loan calculator window.
class TcalcLoan : public TDescribedCalcForm<TbufLoan> {
    Q_OBJECT
public:
    explicit TcalcLoan(QWidget* parent = nullptr);

    TbufLoan& loanBuffer() const { return typedBuffer(); }
};

} // namespace quorvant
