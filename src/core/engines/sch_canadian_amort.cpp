#include "core/engines/sch_canadian_amort.h"

#include "core/engines/schedule_exception.h"

namespace quorvant {

void CheckCanadianFrequencies(Compounding compounding, PaymentFrequency payments) {
    if (compounding != Compounding::Semiannually)
        throw EScheduleException(202);
    if (payments != PaymentFrequency::Monthly)
        throw EScheduleException(203);
}

void TschCanadianAmort::SetSchedule(const TScheduleInputs& in) {
    CheckCanadianFrequencies(in.CompoundFreq, in.PaymentFreq);
    TschNormalAmort::SetSchedule(in);
}

} // namespace quorvant
