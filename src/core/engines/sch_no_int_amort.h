#pragma once

#include "core/engines/sch_fix_prin_amort.h"

namespace quorvant {

// No interest: equal repayments of principal; points are the only charge.
class TschNoIntAmort : public TschFixPrinAmort {
public:
    // The origination row at a rate of 0.
    void StartSchedule() override;
    void AddFirstPayment() override;
    void BuildRows() override;
};

} // namespace quorvant
