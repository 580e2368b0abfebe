/*
 * Checks the frequencies before the normal method stores anything, so a rejected loan changes no
 * parameter.
 */
#include "core/engines/sch_simple_canadian_amort.h"

#include "core/engines/sch_canadian_amort.h"

namespace quorvant {

void TschSimpleCanadianAmort::SetLoan(const TSimpleLoanInputs& in) {
    CheckCanadianFrequencies(in.CompFreq, in.PmtFreq);
    TschSimpleNormalAmort::SetLoan(in);
}

} // namespace quorvant
