/*
 * Lays out a rule-of-78s schedule. SetSchedule rejects a nonzero rate basis and compounding unlike
 * payment. LoadRows rejects extra payments and rate changes. Each row then pays LoanPayment, with
 * its interest taken from DigitsInterest by row number.
 */
#include "core/engines/sch_rules78_amort.h"

#include "core/engines/rules78.h"
#include "core/engines/schedule_exception.h"

namespace quorvant {

void TschRules78Amort::SetSchedule(const TScheduleInputs& in) {
    TschFlexAmort::SetSchedule(in);
    if (RateBasisCode != 0)
        throw EScheduleException(223);
    if (CompoundFreq != PaymentFreq)
        throw EScheduleException(224);
}

Money TschRules78Amort::DigitsInterest(int k) const {
    // For k past the term, such as 13 on a 12-payment loan, or for a term of 0, this returns 0.
    if (LoanTerm <= 0 || k > LoanTerm)
        return 0;
    return rules78::interestOfPayment(Out.FinanceCharge, LoanTerm, k);
}

void TschRules78Amort::AddFirstPayment() {
    TschFlexRow row1;
    FirstPeriodInterest(row1); // dates and period length; the digits set the interest
    const Money charged = ChargedWithFirstPayment();
    // A charge taken with the first payment raises both its interest and its payment, so the
    // digits' principal share stays the same.
    const Money interest = DigitsInterest(1) + charged;
    const Money payment = LoanPayment + charged;
    Out.FirstPayment = payment;
    AppendPaymentRow(row1, Rows.front(), payment, interest);
}

void TschRules78Amort::BuildRows() {
    BuildWith([this](TschFlexRow& prev, TschFlexRow& row) {
        FillPaymentRow(row, prev, LoanPayment, DigitsInterest(row.RowNo));
    });
}

void TschRules78Amort::LoadRows(const RowList* source) {
    TschFlexAmort::LoadRows(source);
    for (const TschFlexRow& row : Rows)
        if (row.ExtraPayment != 0 || row.RateChange || row.AccrualRateChange)
            throw EScheduleException(237);
}

} // namespace quorvant
