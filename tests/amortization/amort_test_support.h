#pragma once

// Loans for the schedule buffer's tests.

#include "calculators/buf_simple_amort.h"
#include "core/foundation/dates.h"

namespace quorvant::test {

// A loan of `amount` over `periods` payments of the payment period index
// `pyr` (5 Monthly), compounding index `cmp`, annual `rate` percent.
inline void setLoan(TbufSimpleAmort& b, double amount, int periods, float rate, Date orig,
                    Date first, int pyr = 5, int cmp = 6) {
    b.Record.PV = amount;
    b.Record.NumPmts = static_cast<std::uint16_t>(periods);
    b.Record.Rate = rate;
    b.Record.OrgDate = orig;
    b.Record.FirstPmtDate = first;
    b.Record.PYR = codes::fromListIndex<PaymentFrequency>(pyr);
    b.Record.CmpPYR = codes::fromListIndex<Compounding>(cmp);
    b.Record.Points = 0;
}

inline Date ymd(int y, int m, int d) {
    return DMYtoDate(d, m, y);
}

} // namespace quorvant::test
