#pragma once

#include "core/foundation/dates.h"
#include "core/foundation/loan_codes.h"

#include <string_view>
#include <vector>

namespace quorvant {

// The two ways a loan's true yearly cost is stated.
// Us: the annual percentage rate by the actuarial method of the US Truth in
// Lending rules: the unit-period rate i with
//     amount financed = sum over payments k of P_k / ((1 + f_k i)(1 + i)^t_k),
// t_k the whole unit-periods from the start of the term to payment k and f_k
// the fraction left over, times the unit-periods of a year.
// Eu: the annual percentage rate of charge of the European consumer credit
// rules: the effective yearly rate X with
//     sum of drawdowns (1 + X)^-s = sum of payments (1 + X)^-t,
// times in years from the first drawdown.
enum class AprMethod : std::uint8_t { Us = 0, Eu };

// "us" or "eu" (any case); false for anything else.
bool ParseAprMethod(std::string_view text, AprMethod& method);

// One payment of a loan: its date and amount (currency units).
struct TCashFlow {
    Date date = 0;
    long double amount = 0;
};

// A loan's cash flows as the rate is solved from them: what the borrower
// receives on the start date (the amount financed), the payments in date
// order, and the payment period, which is the unit-period of the US method.
struct TAprInputs {
    Date start = 0;
    long double amountFinanced = 0;
    std::vector<TCashFlow> payments;
    PaymentFrequency unitPeriod = PaymentFrequency::Monthly;
    AprMethod method = AprMethod::Us;
};

struct TAprResult {
    long double annualRate = 0;   // percent a year (US nominal, EU effective)
    long double periodicRate = 0; // US: the unit-period rate as a fraction; EU: X as a fraction
    int iterations = 0;
};

// The time from `start` to `date` in unit-periods of `unit`: whole
// unit-periods and the fraction left over. Month-based periods count whole
// months back from `date` (month ends to month ends) and divide the days left
// by 30 (semimonths: by 15); day- and week-based periods divide the days.
struct TUnitTime {
    long long whole = 0;
    long double fraction = 0;
};
TUnitTime UnitPeriodsBetween(Date start, Date date, PaymentFrequency unit);

// Solves the rate by a Newton method kept inside a bracket that always
// holds the answer. Raises EQuorvantError with a clear message for no
// payments, a payment dated before the start, an amount or payment that is
// not a positive finite number, payments that never repay the amount
// financed (a negative rate), and a rate beyond 1,000 % a year.
TAprResult SolveApr(const TAprInputs& in);

// The balance of the general equation at periodic rate `i`: the present
// value of the payments less the amount financed (0 at the answer).
long double AprEquationBalance(const TAprInputs& in, long double i);

} // namespace quorvant
