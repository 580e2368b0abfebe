#include "storage/global_defaults.h"

#include <array>
#include <climits>

namespace quorvant {

namespace {

using G = GlobalDefaults;

// Highest index of each list (item count - 1).
constexpr int any = INT_MAX;

const std::array<GlobalDefaultValue, 33> values{{
    // a rate or points value must be a non-negative percent, as the
    // calculators' own defaults and last calculations are
    {"Annual &Rate? (%):", &G::AnnualRate, 0, 999999},
    {"Payme&nt Period?:", &G::PaymentPeriod, 0, 9},
    {"Compounding Perio&d?:", &G::CompoundingPeriod, 0, 11},
    {"Payment &Method?:", &G::PaymentMethod, 0, 1},
    {"Amorti&zing Method?:", &G::AmortizingMethod, 0, 5},
    {"Rate &Basis?:", &G::RateBasis, 0, 5},
    {"Days Per Year?:", &G::DaysPerYear, 3, 4},
    {"&Amount of Loan?:", &G::AmountOfLoan},
    {"Purcha&se Price?:", &G::PurchasePrice},
    {"P&oints? (%):", &G::Points, 0, 999999},
    {"Points Are?:", &G::PointsAre, 0, 2},
    {"I&nterest && Points are?:", &G::InterestAndPointsAre, 0, 1},
    {"Tax Effect?:", &G::TaxEffect, 0, 2},
    {"Mar&ginal Tax Rate? (%):", &G::MarginalTaxRate},
    {"&Inflation Rate ? (%): ", &G::InflationRate},
    {"&Discount Rate? (%):", &G::DiscountRate},
    {"First &Interest Rate? (%):", &G::FirstInterestRate},
    {"&Second Interest Rate? (%):", &G::SecondInterestRate},
    {"Loan Acceleration Method?:", &G::LoanAccelerationMethod, 0, 2},
    {"Acceleration Percen&tage? (%):", &G::AccelerationPercentage, INT16_MIN, INT16_MAX},
    {"Odd Days Interest Calculation?:", &G::OddDaysInterestCalculation, 0, 5},
    {"Odd Days Interest Paid When?:", &G::OddDaysInterestPaidWhen, 0, 3},
    {"Short Period Interest Calculation?:", &G::ShortPeriodInterestCalculation, 0, 2},
    {"Short Period Interest Paid How?:", &G::ShortPeriodInterestPaidHow, 0, 2},
    {"Use for &Starting Date?:", &G::UseForStartingDate, 0, 3},
    {"&Twice monthly payment days?:", &G::TwiceMonthlyPaymentDays, 0, 12},
    {"Apply US Rule?:", &G::ApplyUSRule, 0, 1},
    {"Bus&iness Use? (%):", &G::BusinessUse, INT16_MIN, INT16_MAX},
    {"P&rice is Per # of Units?:", &G::PriceIsPerUnits, INT_MIN, any},
    {"&Depreciation Method?:", &G::DepreciationMethod, 0, 2},
    {"IRS Con&vention?:", &G::IRSConvention, 0, 2},
    {"Fixed Income", &G::FixedIncome, INT_MIN, any},
    {"Fixed Income Rate Basis", &G::FixedIncomeRateBasis, INT_MIN, any},
}};

} // namespace

std::span<const GlobalDefaultValue> GlobalDefaultValues() {
    return values;
}

} // namespace quorvant
