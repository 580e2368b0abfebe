#pragma once

#include "core/engines/abstract_schedule.h"
#include "core/engines/schedule_codes.h"
#include "core/equations/tequ_fv.h"
#include "core/equations/tequ_rate.h"

#include <cstdint>

namespace quorvant {

// The amortization schedules: the loan of the simple engines, a rate
// converter and a growth calculator, and the operations every amortization
// engine offers. Money here is in currency units.
template <class Row> class TschBaseAmort : public TAbstractSchedule<Row> {
public:
    // The loan, as SetLoan of the simple engines stores it.
    double Amount = 0;            // loan amount (opening balance)
    double Payment = 0;           // periodic payment
    float AnnualRate = 0;         // nominal annual rate as a fraction (0.085 is 8.5%)
    std::uint16_t Term = 0;       // number of payments
    std::uint8_t FinalAdjust = 0; // 0 none, 1 adjust the last payment, 2 reclassify
    AmortizingMethod Method = AmortizingMethod::Normal; // stored only
    std::uint8_t CompFreq = 0;                          // compounding code
    int PeriodsUsed = 0;              // period number of the last row after Calculate
    std::uint8_t PmtFreq = 0;         // payment frequency code
    std::uint8_t Timing = 0;          // 0 arrears, nonzero advance
    std::uint8_t OddInterestMode = 0; // 2: OddInterest paid with payment 1, else financed
    std::uint8_t RateBasis = 0;       // rate-basis code
    bool USRule = false;
    double OddInterest = 0;
    double TotalInterest = 0; // cumulative interest of the last row (normal, Canadian)
    int LastYear = 0;         // Year of the last row
    double DiscountRate = 0;  // annual percentage for PVOfInterest, set by the caller
    double Balloon = 0;       // balance of the last row before the final adjustment

    int LastIndex() const override { return static_cast<int>(this->Rows.size()) - 1; }

    virtual void AdjustFinalPayment() = 0;
    virtual void BuildRows() = 0;
    virtual double FinalBalance() const = 0;
    virtual int FinalPeriod() const = 0;
    virtual void Calculate() = 0;
    virtual double InterestAt(int i) const = 0;
    virtual double PaymentAt(int i) const = 0;
    virtual double PrincipalAt(int i) const = 0;
    virtual double CumInterestAt(int i) const = 0;
    virtual double CumPaymentsAt(int i) const = 0;
    virtual double CumPrincipalAt(int i) const = 0;

protected:
    TequRate RateConverter;
    TequFV FutureValue;
};

} // namespace quorvant
