#pragma once

#include "core/engines/sch_flex_amort.h"

namespace quorvant {

// Interest only: every payment is the period's interest, and the last one
// also repays the balance (the balloon).
class TschIntOnlyAmort : public TschFlexAmort {
public:
    void AddFirstPayment() override;
    void BuildRows() override;

private:
    // Adds what is still owed to the last payment.
    void SettleBalloon();
};

} // namespace quorvant
