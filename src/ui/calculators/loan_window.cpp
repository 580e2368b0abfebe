#include "ui/calculators/loan_window.h"

namespace quorvant {

TcalcLoan::TcalcLoan(QWidget* parent) : TDescribedCalcForm(parent) {
    setObjectName("calcLoan");
    addNote("Enter a Zero '0'  for Unknown Value");
    finishCreate();
}

} // namespace quorvant
