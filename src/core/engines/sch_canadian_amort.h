#pragma once

#include "core/engines/sch_normal_amort.h"

namespace quorvant {

// Raises 202 unless compounding is semiannual, then 203 unless payments are
// monthly: the frequencies of the Canadian method.
void CheckCanadianFrequencies(Compounding compounding, PaymentFrequency payments);

// The Canadian method: monthly payments, semiannual compounding.
class TschCanadianAmort : public TschNormalAmort {
public:
    // Raises 202 unless compounding is semiannual, then 203 unless payments
    // are monthly, before the checks of every schedule.
    void SetSchedule(const TScheduleInputs& in) override;
};

} // namespace quorvant
