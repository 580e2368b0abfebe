#pragma once

#include "amortization/engines/sch_simple_base_amort.h"

namespace quorvant {

// Level payments: each payment pays the period's interest and the rest
// repays principal. Rows are rebuilt from scratch on every Calculate.
class TschSimpleNormalAmort : public TschSimpleBaseAmort {
public:
    void BuildRows() override;

protected:
    Money SumInterest() override;
};

} // namespace quorvant
