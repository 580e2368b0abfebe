#pragma once

#include "core/engines/sch_simple_base_amort.h"

namespace quorvant {

// Interest only: every payment is the period's interest; the principal is
// not repaid inside the schedule, which runs exactly Term rows.
class TschSimpleIntOnlyAmort : public TschSimpleBaseAmort {
public:
    void BuildRows() override;

protected:
    Money SumInterest() override;

private:
    Money periodInterest(std::int32_t period, Money balance);
};

} // namespace quorvant
