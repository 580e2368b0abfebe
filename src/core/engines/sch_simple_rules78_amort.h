#pragma once

#include "core/engines/sch_simple_base_amort.h"

namespace quorvant {

// The rule of 78s: level payments whose interest is the finance charge
// (Term x Payment - Amount) allocated by the sum of the digits: period k
// carries the rounded cumulative share of the digits less the share before
// it, so the interest adds up to the charge to the cent.
class TschSimpleRules78Amort : public TschSimpleBaseAmort {
public:
    void BuildRows() override;

protected:
    Money SumInterest() override;

private:
    // Runs the periods: `pay(period, opening, payment, interest)` returns
    // the balance after each.
    template <class Pay> void walkPeriods(Pay&& pay);
};

} // namespace quorvant
