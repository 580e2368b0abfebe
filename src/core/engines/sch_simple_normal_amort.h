#pragma once

#include "core/engines/sch_simple_base_amort.h"

namespace quorvant {

// Level payments: each payment pays the period's interest and the rest
// repays principal. Rows are rebuilt from scratch on every Calculate.
class TschSimpleNormalAmort : public TschSimpleBaseAmort {
public:
    void BuildRows() override;

protected:
    Money SumInterest() override;

private:
    // Period 1: the opening balance (odd interest financed), its payment
    // (odd interest charged with it) and its interest (in arrears, the
    // period's own as well).
    struct FirstPeriod {
        Money opening;
        Money payment;
        Money interest;
    };
    FirstPeriod firstPeriod(Money payment);
};

} // namespace quorvant
