#include "core/engines/sch_simple_canadian_amort.h"

#include "core/engines/schedule_exception.h"

namespace quorvant {

void TschSimpleCanadianAmort::SetLoan(const TSimpleLoanInputs& in) {
    if (in.CompFreq != Compounding::Semiannually)
        throw EScheduleException(202);
    if (in.PmtFreq != PaymentFrequency::Monthly)
        throw EScheduleException(203);
    TschSimpleNormalAmort::SetLoan(in);
}

} // namespace quorvant
