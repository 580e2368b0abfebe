#include "ui/calculators/interest_window.h"

#include "ui/framework/locale_setup.h"

namespace quorvant {

TcalcInterest::TcalcInterest(QWidget* parent) : TDescribedCalcForm(parent) {
    setObjectName("calcInterest");
    TbufInterest& b = interestBuffer();
    // the clipboard and the report write dates as the date fields show them
    b.DatePicture = ProgramMasks().DateMask(true);
    finishCreate();
}

} // namespace quorvant
