#pragma once

#include <cstdint>

namespace quorvant {

// One period of a simple amortization schedule. Money in currency units;
// every amount the engines write is a whole number of 1/10000.
struct TschSimpleRow {
    std::int16_t Year = 0;   // Period div payments a year
    std::int32_t Period = 0; // 1-based period number
    double Payment = 0;
    double AmountAdvanced = 0; // the loan amount on row 1, else 0
    double Principal = 0;
    double Interest = 0;
    double Balance = 0;         // after the payment
    long double AnnualRate = 0; // the engine's annual rate (fraction)
    long double PeriodRate = 0; // rate per payment period
    long double RateCopy = 0;   // the annual rate as a daily rate
    double CumPayments = 0;
    double CumPrincipal = 0;
    double CumInterest = 0;

    friend bool operator==(const TschSimpleRow&, const TschSimpleRow&) = default;
};

} // namespace quorvant
