/*
 * Builds the disclosure of the calculated schedule through TbufApr. The record's amount, less row
 * 0's payment and the prepaid fees, becomes the amount financed, and the later rows become the
 * payment stream. ScheduleDisclosure wraps it for display, turning its EQuorvantError into
 * nullopt.
 */
#include "calculators/buf_simple_amort.h"

#include "core/foundation/errors.h"
#include "core/foundation/rounding.h"

#include <cmath>

namespace quorvant {

TDisclosure TbufSimpleAmort::Disclosure(long double fees, AprMethod method) const {
    // Row 0 is origination, so at least one payment row must follow.
    if (Schedule.Rows.size() < 2)
        throw EQuorvantError(0, "There is no schedule to disclose: calculate it first.");
    // Written as a negated test so that NaN is rejected too.
    if (!(std::isfinite(fees) && fees >= 0))
        throw EQuorvantError(0, "The prepaid finance charges must be zero or more.");
    TbufApr apr;
    TAprInputs& in = apr.Inputs;
    in.method = method;
    in.unitPeriod = Record.PYR;
    in.start = Schedule.Rows.front().Date;
    // what the borrower receives: the loan less what is paid at origination
    in.amountFinanced =
        static_cast<long double>(Record.PV) - Schedule.Rows.front().Payment - RoundAtDigit(2, fees);
    in.payments.reserve(Schedule.Rows.size() - 1);
    for (std::size_t k = 1; k < Schedule.Rows.size(); ++k)
        in.payments.push_back(
            {Schedule.Rows[k].Date, static_cast<long double>(Schedule.Rows[k].Payment) +
                                        static_cast<long double>(Schedule.Rows[k].ExtraPayment)});
    apr.Calculate();
    return apr.Result;
}

std::optional<TDisclosure> TbufSimpleAmort::ScheduleDisclosure() const {
    if (Schedule.Rows.size() < 2)
        return std::nullopt;
    try {
        return Disclosure(Record.Fees, DisclosureMethod);
    } catch (const EQuorvantError&) {
        return std::nullopt; // a flow without a rate: nothing to disclose
    }
}

} // namespace quorvant
