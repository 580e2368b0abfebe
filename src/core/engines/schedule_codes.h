#pragma once

#include "core/engines/schedule_changes.h"
#include "core/foundation/loan_codes.h"

#include <cstdint>

namespace quorvant {

// Everything a simple schedule is built from, by name. The defaults are the
// values the calculators pass for the options they do not offer.
struct TSimpleLoanInputs {
    std::uint16_t Term = 0; // number of payments
    PaymentFrequency PmtFreq = PaymentFrequency::Monthly;
    double Amount = 0;    // currency units
    double Payment = 0;   // currency units
    float AnnualRate = 0; // nominal annual rate as a fraction (0.085 is 8.5%)
    // The annual percent the calculator shows, when it has more places than
    // a float fraction reads back as (a solved rate, 7.1961856): the interest
    // is charged at this rate. Negative: AnnualRate's decimal is the rate.
    long double ShownRatePct = -1;
    Compounding CompFreq = Compounding::Monthly;
    AmortizingMethod Method = AmortizingMethod::Normal;
    PaymentTiming Timing = PaymentTiming::Arrears;
    RateBasis RateBasisCode = RateBasis::Ordinary;
    std::uint8_t OddInterestMode = 2; // 2: OddInterest paid with payment 1, else financed
    std::uint8_t FinalAdjust = 1;     // 0 none, 1 adjust the last payment, 2 reclassify
    bool USRule = false;
    double OddInterest = 0; // currency units
};

// Everything a dated schedule is built from, by name. The defaults are the
// values the basic calculator passes for the options it does not offer.
struct TScheduleInputs {
    int LoanTerm = 0;
    std::int32_t OrigDate = 0;
    std::int64_t LoanAmount = 0;  // money value
    std::int64_t LoanPayment = 0; // money value; 0: solve for it
    double LoanRate = 0;          // annual percent
    std::int32_t FirstPmtDate = 0;
    int BalloonTerm = 0;
    std::int64_t BalloonAmount = 0; // money value
    int IOPeriods = 0;
    double PointsPct = 0;
    PaymentFrequency PaymentFreq = PaymentFrequency::Monthly;
    Compounding CompoundFreq = Compounding::Monthly;
    AmortizingMethod AmortMethod = AmortizingMethod::Normal;
    RateBasis RateBasisCode = RateBasis::Ordinary;
    std::uint8_t AccelerationMethod = 0;
    std::uint8_t FinalAdjustMode = 1;
    std::uint8_t WeekendAdjustment = 0;
    std::uint8_t LastDayOfMonth = 0;
    std::uint8_t OddInterestCalc = 1;
    std::uint8_t OddInterestHow = 1;
    PointsPaid PointsHow = PointsPaid::WithOrigination;
    std::uint8_t ShortPeriodCalc = 1;
    std::uint8_t ShortPeriodHow = 1;
    std::uint8_t TwiceMonthlyDays = 0;
    bool USRuleOn = true;
    bool ForcePayment = false;
    bool OptimizeOn = false;
    std::uint16_t ReservedWord = 0;
    // Extra payments, rate and payment changes; none for a plain schedule.
    TScheduleChanges Changes;
};

} // namespace quorvant
