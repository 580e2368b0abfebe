#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvant {

// The shared caption lists. A drop-down shows the captions in this order and
// the selected item index is the code records, settings and equations store.
// The payment-frequency code of the equations is the payment-period index + 1
// (1 Daily to 10 Annually); the compounding code is the index itself
// (0 Continuous, 1 Daily to 10 Annually, 11 Simple).
using CaptionList = std::span<const std::string_view>;

inline constexpr std::array<std::string_view, 10> PaymentPeriodCaptions{
    "Daily",   "Weekly",    "BiWeekly",  "Twice Monthly", "Every 4 Weeks",
    "Monthly", "BiMonthly", "Quarterly", "Semiannually",  "Annually"};
inline constexpr std::array<std::string_view, 12> CompoundingCaptions{
    "Continuous", "Daily",     "Weekly",    "BiWeekly",     "Twice Monthly", "Every 4 Weeks",
    "Monthly",    "BiMonthly", "Quarterly", "Semiannually", "Annually",      "Simple"};
inline constexpr std::array<std::string_view, 2> PaymentMethodCaptions{"Arrears", "Advance"};
inline constexpr std::array<std::string_view, 6> AmortizingMethodCaptions{
    "Normal", "Canadian", "Fixed Principal", "Interest Only", "No Interest", "Rule of 78's"};
inline constexpr std::array<std::string_view, 6> RateBasisCaptions{
    "Ordinary", "Ordinary/365", "Ordinary/360", "Actual/360", "Actual/365", "Actual/Actual"};
inline constexpr std::array<std::string_view, 2> InterestDayBasisCaptions{"Actual/360",
                                                                          "Actual/365"};
inline constexpr std::array<std::string_view, 2> DaysPerYear365Captions{"365", "360"};
inline constexpr std::array<std::string_view, 2> DaysPerYear360Captions{"360", "365"};
inline constexpr std::array<std::string_view, 4> StartingDateCaptions{
    "Today", "Last entered date", "First this month", "First next month"};
inline constexpr std::array<std::string_view, 2> PointsPaidCaptions{"With First", "Amortized"};
inline constexpr std::array<std::string_view, 3> FeesPaidCaptions{"With Origination", "With First",
                                                                  "Amortized"};
inline constexpr std::array<std::string_view, 4> FeesPaidWithNoneCaptions{
    "None", "With Origination", "With First", "Amortized"};
inline constexpr std::array<std::string_view, 2> TaxEffectCaptions{"Deductible", "Not Deductible"};
inline constexpr std::array<std::string_view, 3> LoanAccelerationCaptions{
    "No Acceleration", "Half Monthly", "Prepaid Principal"};
inline constexpr std::array<std::string_view, 6> OddDaysInterestCaptions{
    "No Odd Interest", "Prorated", "Simple 360", "Simple 365", "Compound 360", "Compound 365"};
inline constexpr std::array<std::string_view, 3> ShortPeriodInterestCaptions{
    "Prorated", "Simple 360", "Simple 365"};
inline constexpr std::array<std::string_view, 3> PaymentReductionCaptions{
    "No Reduction", "Reduce First", "Reduce All"};
inline constexpr std::array<std::string_view, 3> FinalPaymentCaptions{
    "No Adjustment", "Increase Payment", "Reduce Interest"};
inline constexpr std::array<std::string_view, 2> RoundingHandlingCaptions{"Ignore", "Adjust"};
inline constexpr std::array<std::string_view, 13> TwiceMonthlyDaysCaptions{
    "1st & 15th",     "1st & 16th",       "15th & Last Day", "1st & 3rd Mon.", "1st & 3rd Tues.",
    "1st & 3rd Wed.", "1st & 3rd Thurs.", "1st & 3rd Fri.",  "2nd & 4th Mon.", "2nd & 4th Tues.",
    "2nd & 4th Wed.", "2nd & 4th Thurs.", "2nd & 4th Fri."};
inline constexpr std::array<std::string_view, 4> WeekendAdjustmentCaptions{
    "No Adjustment", "Closest Day", "Force Friday", "Force Monday"};
inline constexpr std::array<std::string_view, 2> YesNoCaptions{"No", "Yes"};
inline constexpr std::array<std::string_view, 2> FalseTrueCaptions{"False", "True"};
inline constexpr std::array<std::string_view, 3> ScheduleSearchFieldCaptions{
    "Account No", "Last Name", "First Name"};
inline constexpr std::array<std::string_view, 1> LoanSearchFieldCaptions{"Loan No"};
inline constexpr std::array<std::string_view, 3> SearchComparisonCaptions{"=", ">", "<"};
inline constexpr std::array<std::string_view, 4> FontStyleCaptions{"fsBold", "fsItalic",
                                                                   "fsUnderline", "fsStrike Out"};

// Empties `list` and adds captions[0] to captions[highIndex] in order.
void FillCaptionList(CaptionList captions, int highIndex, std::vector<std::string>& list);

// The index of `caption` in `captions`, ignoring case; -1 when absent.
int findCaption(CaptionList captions, std::string_view caption);

} // namespace quorvant
