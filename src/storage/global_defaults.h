#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace quorvant {

// The program-wide calculator defaults ("Global" defaults), stored under the
// product key with the captions of their fields as value names. List choices
// hold the item index; "Days Per Year?:" holds the rate-basis code 3 or 4.
struct GlobalDefaults {
    float AnnualRate = 0;      // "Annual &Rate? (%):", set by Global Options
    int PaymentPeriod = 5;     // Monthly
    int CompoundingPeriod = 6; // Monthly
    int PaymentMethod = 0;     // Arrears
    int AmortizingMethod = 0;  // Normal
    int RateBasis = 0;         // Ordinary
    int DaysPerYear = 3;       // 3 Actual/360, 4 Actual/365
    double AmountOfLoan = 0;
    double PurchasePrice = 0;
    float Points = 0;             // "P&oints? (%):", set by Global Options
    int PointsAre = 1;            // With First
    int InterestAndPointsAre = 0; // Deductible
    int TaxEffect = 0;            // All Advantages
    float MarginalTaxRate = 0;
    float InflationRate = 0;
    float DiscountRate = 0;
    float FirstInterestRate = 0;
    float SecondInterestRate = 0;
    int LoanAccelerationMethod = 0; // No Acceleration
    std::int16_t AccelerationPercentage = 0;
    int OddDaysInterestCalculation = 2;     // Simple 360
    int OddDaysInterestPaidWhen = 1;        // With Origination
    int ShortPeriodInterestCalculation = 2; // Simple 365
    int ShortPeriodInterestPaidHow = 1;     // Reduce First
    int UseForStartingDate = 0;             // Today
    int TwiceMonthlyPaymentDays = 0;        // 1st & 15th
    int ApplyUSRule = 0;                    // False
    std::int16_t BusinessUse = 0;
    int PriceIsPerUnits = 0;
    int DepreciationMethod = 1; // 200% DB
    int IRSConvention = 0;      // Half Year
    int FixedIncome = 0;
    int FixedIncomeRateBasis = 0; // only read
};

// One stored value of GlobalDefaults: its name, its field and, for integers,
// the range a value read back must lie in (list indexes and codes).
struct GlobalDefaultValue {
    std::string_view name;
    std::variant<int GlobalDefaults::*, std::int16_t GlobalDefaults::*, float GlobalDefaults::*,
                 double GlobalDefaults::*>
        field;
    // Index and integer fields: the range they must lie in. Floating fields:
    // a range when high > low, else any finite value that fits.
    int low = 0;
    int high = 0;
};

// Every value of GlobalDefaults, in the order the store reads them.
std::span<const GlobalDefaultValue> GlobalDefaultValues();

} // namespace quorvant
