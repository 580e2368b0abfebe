#pragma once

#include "amortization/engines/sch_simple_base_amort.h"

namespace quorvant {

// The rule of 78s: level payments whose interest is the finance charge
// (Term x Payment - Amount) allocated by the sum of the digits: period k
// carries (Term - k + 1) / (Term (Term + 1) / 2) of it, rounded to cents.
class TschSimpleRules78Amort : public TschSimpleBaseAmort {
public:
    void BuildRows() override;
};

} // namespace quorvant
