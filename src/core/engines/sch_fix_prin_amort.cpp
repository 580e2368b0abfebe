#include "core/engines/sch_fix_prin_amort.h"

#include "core/engines/schedule_exception.h"
#include "core/foundation/rounding.h"

namespace quorvant {

void TschFixPrinAmort::ComputeFixedPrincipal() {
    if (LoanTerm == 0)
        throw EScheduleException(234);
    const double principal = LoanPayment < 0 || LoanPayment >= MoneyScale / 100
                                 ? D(LoanPayment)
                                 : D(LoanAmount) / LoanTerm;
    FixedPrincipal = static_cast<double>(RoundAtDigit(MoneyDecimals, principal));
}

void TschFixPrinAmort::AddFirstPayment() {
    ComputeFixedPrincipal();
    TschFlexRow row1;
    const Money interest = FirstPeriodInterest(row1) + ChargedWithFirstPayment();
    const Money payment = M(FixedPrincipal) + interest;
    Out.FirstPayment = payment;
    AppendPaymentRow(row1, Rows.front(), payment, interest);
}

void TschFixPrinAmort::BuildRows() {
    const Money principal = M(FixedPrincipal);
    BuildWith([this, principal](TschFlexRow& prev, TschFlexRow& row) {
        const Money interest = AccrueInterest(prev, row);
        FillPaymentRow(row, prev, principal + interest, interest);
    });
}

} // namespace quorvant
