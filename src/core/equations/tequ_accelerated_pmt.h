#pragma once

#include "core/equations/tequ_loan.h"
#include "core/equations/tequ_rate.h"
#include "core/foundation/loan_codes.h"
#include "core/foundation/money.h"

#include <cstdint>

namespace quorvant {

// The loan and the extra amount paid on it.
struct TAcceleratedPmtInputs {
    std::int32_t Term = 0;        // number of periods
    std::int32_t StartPeriod = 0; // the first period the extra amount is paid with
    AmortizingMethod Method = AmortizingMethod::Normal;
    PaymentTiming Timing = PaymentTiming::Arrears;
    Compounding CompFreq = Compounding::Monthly;
    PaymentFrequency PmtFreq = PaymentFrequency::Monthly;
    Money Extra = 0;
    double AnnualRate = 0; // percent
    Money Amount = 0;
};

// The accelerated payment equation: a loan on which a fixed extra amount is
// paid every period from a chosen period on. Simulates the accelerated loan
// period by period with interest rounded to cents and compares its interest
// with that of the regular loan.
class TequAcceleratedPmt {
public:
    // Validates and stores the inputs; returns the method. Raises 718 for a
    // zero (or negative) amount, rate or term, 716 for a zero extra amount or
    // a start period below 1.
    AmortizingMethod SetInputs(const TAcceleratedPmtInputs& in);
    // Fills PeriodsToPayOff and InterestSaved. Raises 714 for the Rule of
    // 78's, the loan equation's errors, and EMathError for a floating fault.
    void Calculate();

    // The interest of the regular loan in money units: (term x payment - amount) / 10000.
    static double RegularInterest(std::int32_t term, Money payment, Money amount);

    std::int32_t PeriodsToPayOff() const { return periodsToPayOff_; }
    Money InterestSaved() const { return interestSaved_; }
    // The regular payment of the last calculation (methods with a level payment).
    Money RegularPayment() const { return regularPayment_; }

    // The inputs as stored.
    const TAcceleratedPmtInputs& Inputs() const { return in_; }
    int Basis() const { return basis_; }

private:
    void calculate();

    TAcceleratedPmtInputs in_;
    std::int32_t periodsToPayOff_ = 0;
    Money interestSaved_ = 0;
    Money regularPayment_ = 0;
    int basis_ = 0;
    TequLoan loan_;
    TequRate rateConv_;
};

} // namespace quorvant
