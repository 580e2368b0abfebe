#pragma once

// Loans for the schedule buffer's tests.

#include "calculators/buf_simple_amort.h"
#include "core/foundation/dates.h"

#include <cmath>
#include <vector>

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

// The running totals a schedule carries (the rows table keeps none: a loan
// read back carries the sums of its rows), summed in whole cents.
inline void addRunningTotals(std::vector<TschFlexRow>& rows) {
    long long payments = 0, principal = 0, interest = 0, extra = 0;
    for (TschFlexRow& r : rows) {
        payments += std::llround(r.Payment * 100);
        principal += std::llround(r.Principal * 100);
        interest += std::llround(r.Interest * 100);
        extra += std::llround(r.ExtraPayment * 100);
        r.CumPayments = static_cast<double>(payments) / 100;
        r.CumPrincipal = static_cast<double>(principal) / 100;
        r.CumInterest = static_cast<double>(interest) / 100;
        r.CumExtraPayments = static_cast<double>(extra) / 100;
    }
}

} // namespace quorvant::test
