#include "core/engines/sch_canadian_amort.h"

#include "core/engines/schedule_exception.h"

namespace quorvant {

void TschCanadianAmort::SetSchedule(const TScheduleInputs& in) {
    if (in.CompoundFreq != Compounding::Semiannually)
        throw EScheduleException(202);
    if (in.PaymentFreq != PaymentFrequency::Monthly)
        throw EScheduleException(203);
    TschNormalAmort::SetSchedule(in);
}

} // namespace quorvant
