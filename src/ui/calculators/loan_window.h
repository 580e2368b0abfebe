#pragma once

#include "calculators/buf_loan.h"
#include "ui/framework/calc_form.h"

namespace quorvant {

// The Loan calculator window.
class TcalcLoan : public TCalcForm {
    Q_OBJECT
public:
    explicit TcalcLoan(QWidget* parent = nullptr);

    TbufLoan& loanBuffer() const { return static_cast<TbufLoan&>(buffer()); }
};

} // namespace quorvant
