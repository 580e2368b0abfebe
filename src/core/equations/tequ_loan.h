#pragma once

#include "core/equations/tequ_fv.h"
#include "core/foundation/loan_codes.h"
#include "core/foundation/money.h"

#include <cstdint>

namespace quorvant {

// Which loan quantity a solve finds.
enum LoanUnknown : int {
    luNone = 0,
    luAmount = 1,
    luTerm = 2,
    luRate = 3,
    luPayment = 4,
};

// The loan the equation is given. The one of amount, term, rate and payment
// left at zero is the unknown.
struct TLoanInputs {
    int Term = 0; // number of periods
    PaymentTiming Timing = PaymentTiming::Arrears;
    Money Amount = 0;
    double Rate = 0; // periodic rate, a fraction
    Money Payment = 0;
    AmortizingMethod Method = AmortizingMethod::Normal;
};

// The loan equation: given four of amount, number of periods, periodic rate
// and periodic payment, finds the one left at zero and the total interest.
class TequLoan {
public:
    TequLoan() = default;
    virtual ~TequLoan() = default;

    // Stores the inputs, decides the unknown and returns it. Raises 708 when
    // more than one input is zero.
    int SetInputs(const TLoanInputs& in);
    // Solves for the unknown and the total interest. Raises the numbered
    // loan errors, and EMathError for a floating fault.
    void Calculate();
    // The same, for a caller that runs it inside its own floating guard and
    // calls Invalidate when that guard fails.
    void CalculateUnguarded();
    void Invalidate() { calculated_ = false; }

    // Readers: each first calculates when the inputs changed.
    Money TotalInterest();
    int Term();
    Money Payment();
    Money Amount();
    double Rate();

    void SetTerm(int term);
    void SetAmount(Money amount);

    int Unknown() const { return unknown_; }
    // Forgets the unknown of the last calculation, as for a new loan.
    void ForgetUnknown() { unknown_ = luNone; }
    bool Calculated() const { return calculated_; }
    double TermExact() const { return termExact_; }
    PaymentTiming Timing() const { return timing_; }
    AmortizingMethod Method() const { return method_; }

    // The periodic rate at which `pv` grown by `payment` each period for `n`
    // periods reaches `target`. A first stage of secant steps from `guess`
    // (a guess of 0 is derived from the inputs), then a bracketing search on
    // (-1, 1000]. Raises 706 when no such rate exists.
    long double SolveRate(int n, int timing, long double pv, long double payment,
                          long double target, long double guess);

    // The largest number of periods a record can hold.
    static constexpr int MaxTerm = 32767;

protected:
    TequFV FutureValue;

private:
    void solvePayment();
    void solveAmount();
    void solveTerm();
    void solveRate();
    long double annuityDueFactor() const;

    Money amount_ = 0;
    double rate_ = 0;
    double termExact_ = 0;
    std::int32_t term_ = 0;
    Money payment_ = 0;
    PaymentTiming timing_ = PaymentTiming::Arrears;
    AmortizingMethod method_ = AmortizingMethod::Normal;
    Money totalInterest_ = 0;
    int unknown_ = luNone;
    bool calculated_ = false;
};

} // namespace quorvant
