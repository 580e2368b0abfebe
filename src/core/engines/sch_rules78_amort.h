#pragma once

#include "core/engines/sch_flex_amort.h"

namespace quorvant {

// The rule of 78s on a dated schedule: level payments whose interest is the
// finance charge allocated by the sum of the digits: each row takes the
// rounded cumulative share less the share before it, so the interest adds up
// to the finance charge to the cent.
class TschRules78Amort : public TschFlexAmort {
public:
    // Stores as every schedule, then raises 223 unless the rate basis is
    // "Ordinary" and 224 unless compounding matches payments.
    void SetSchedule(const TScheduleInputs& in) override;
    void AddFirstPayment() override;
    void BuildRows() override;
    // Loads as every schedule, then raises 237 when a row carries an extra
    // payment or a rate change.
    void LoadRows(const RowList* source) override;

    // The interest of payment k: the finance charge's cumulative share after
    // k payments less that after k - 1, each rounded to cents.
    Money DigitsInterest(int k) const;
};

} // namespace quorvant
