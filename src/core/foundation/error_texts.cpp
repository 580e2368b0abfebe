#include "core/foundation/error_texts.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace quorvant {

namespace {

struct NumberedText {
    int code;
    std::string_view text;
};

// Every numbered message, by number. The families do not overlap, so a
// number names one message whichever family raises it.
constexpr NumberedText numberedTexts[] = {
    // the advisors (101 to 125)
    {101, "'Date of Sale' must be later than 'Closing Date.'"},
    {102, "Purchase and Lease frequency must be equal."},
    {103, "Too many years for either finance or lease term.\n\r\n\rTerm cannot exceed 31 "
          "years.\n\r\n\rReduce the number of payments and/or increase the frequency.\n\r\n\rFor "
          "example: increasing the frequency from monthly to weekly\n\r\n\rwill reduce the number "
          "of years."},
    {104, "Too many periods for either finance or lease term.\n\r\n\rTerm cannot exceed 373 "
          "periods.\n\r\n\rReduce the number of payments."},
    {105, "Purchase price can't be Zero."},
    {106, "Purchase price must be greater than down payment"},
    {107, "Purchase interest rate can't be Zero."},
    {108, "Number of purchase payment periods can't be Zero."},
    {109, "Since this asset is to be depreciated,\r\ra value for its useful life must be "
          "entered.\r\rPlease correct.\r"},
    {110, "Loan amount can't be zero."},
    {111, "Number of payments or term can't be zero."},
    {112, "Rate must be greater than zero."},
    {113, "'Property Sold After' must be greater than zero."},
    {114, "Original mortgage over maximum number of years."},
    {115, "Possible mortgage over maximum number of years."},
    {116, "Each loan must be for same periods per year."},
    {117, "No Zero Values allowed."},
    {118, "No Zero Values allowed."},
    {119, "No Zero Values allowed."},
    {120, "No Zero Values allowed."},
    {121, "'Property will be sold after? (Yrs):' can't be zero."},
    {122, "'Selling Price' must be greater than total of component costs"},
    {123, "Programming error - Transaction record not allocated."},
    {124, "Version Mismatch"},
    {125, "Lease v Buy not calculated."},
    // the schedule engines (201 to 239)
    {201, "Total periods must be greater than remaining balance period"},
    {202, "Canadian amortization method requires semiannual compounding."},
    {203, "Canadian amortization method requires monthly payments."},
    {204, "US Rule set. Compounding cannot occur more frequently than payment."},
    {211, "Too many unknowns. Enter only one zero."},
    {214, "Period number is either beyond\r\rterm of loan or it is negative."},
    {215, "Unknown Amortization Method."},
    {216, "Payment period must be set to 'Monthly'\r\rwhen 'Half Monthly' loan acceleration "
          "set.\r\rSee: 'Loan Acceleration Method' under 'Settings'."},
    {217, "Memory not allocated for schedule."},
    {218, "First payment date is earlier than origination date."},
    {219, "Programming error - Transaction record not allocated."},
    {220, "Programming error - Destination cash flow not allocated."},
    {221, "Invalid term. Either reduce\r\r'Initial Periods' or 'Payment Period'\r\rCash flow goes "
          "beyond 2079\r"},
    {222, "Payment amount must be '0'\r\rMust solve for payment when this\r\ramortizing method is "
          "selected."},
    {223, "The rate basis must be set to\r\r'Ordinary' for Rule-of-78s loans.\r\rSelect menu "
          "choice {Preferences} and\r\rthen select {Loan Settings} to reset\r\rthe rate basis."},
    {224, "Payment period much equal compounding\r\r period for Rule-of-78s loan."},
    {225, "Internal Programming Error:\r\rPeriods out of sync."},
    {226, "Date is before start of loan."},
    {227, "Period must be set.\r\rOr date must be after origination date."},
    {228, "Cannot optimize payments with this\r\ramortizing method selected.\r\rUnder menu choice "
          "{Preferences}\r\rmake sure {Optimize Payments} is not checked."},
    {229, "Memory not allocated for schedule."},
    {230, "Can't calculate after 1000 tries.\r\rSuggest adjusting one value slightly.\r\rThen try "
          "again."},
    {231, "Initial interest only periods not supported\r\rwhen there is a balloon payment due."},
    {232, "No unknowns. Enter '0' for unknown.\r\rOr select {Force payment calculation} on "
          "{Preferences} menu."},
    {233, "Buffer class not initialized."},
    {234, "Invalid term.\r\rCan't solve for fixed principal \r\rpayment amount when term is 0."},
    {235, "Balloon amortization schedules\r\rsupported only when 'Normal' or "
          "'Canadian'\r\ramortizing method is selected."},
    {236, "Payment not optimized. Max tries exceeded."},
    {237, "'Rule-of-78s' does not support\r\reither adjustable rates or extra payments."},
    {238, "Balloon amount too low.\r\rBalloon needs to be greater than a payment."},
    {239, "'No Interest' schedules do not take\r\rextra payments or rate changes."},
    // the schedule database (300 to 320)
    {300, "Account No MUST be given "},
    {301, "Loan No MUST be given "},
    {302, "Invalid Due date "},
    {303, "Invalid Penalty date "},
    {304, "Programming error -- data module not initialized."},
    {305, "Programming error -- data records not initialized."},
    {306, "Accounts.dbf not created."},
    {307, "Loans.dbf not created."},
    {308, "SysInfo.dbf not created."},
    {309, "Trans.dbf not created."},
    {310, "XRef.dbf not created."},
    {311, "Missing source table for copy operation.\n\rUpdate operation failed."},
    {312, "Source table is not a v1 table. Update operation failed."},
    {313, "Wrong version of the database. Operation failed."},
    {314, "The database is busy: another program is changing it. Try again in a moment."},
    {315, "There is no schedule database in this folder."},
    {316, "There is no such account."},
    {317, "There is no such loan."},
    {318, "A file of the schedule database cannot be written over."},
    {319, "Changes.dbf not created."},
    {320, "There's at least one loan linked to this account. Remove the links first or delete "
          "the loans."},
    // the finance equations (401 to 421)
    {401, "Rounding Error."},
    {402, ""},
    {403, ""},
    {404, "'Term' can't be zero.\n\r\n\r'Total Periods' can't be zero."},
    {405, "PV or Amount can't be zero."},
    {406, "Future Value (FV) can't be zero."},
    {407, "Rate can't be zero."},
    {408, "Cash flows can't all be zero."},
    {409, "Too many unknowns. Enter only one Zero value."},
    {410, "Sorry, can't derive IRR."},
    {411, "Ending date is earlier than starting date."},
    {412, "Data file was created with an unsupported version.\r\rOr unrecognized file type."},
    {413, "The above 'Guess' is not close enough.\r\rEither enter a different 'Guess' or \renter "
          "zero as a 'Guess' so Quorvant\rcan provide the guess."},
    {414, "Invalid period. Out of range error.\r\rRequested period does not exist."},
    {415, "Yield calculation out of range.\r"},
    {416, "Yield can't be zero.\r"},
    {417, "Discount rate can't be zero.\r"},
    {418, "No unknowns. Enter a Zero for unknown value."},
    {419, "Dates out of sequence."},
    {420, "Illegal zero value or too many zero values entered.\r\rCurrent Price and "
          "Yield-to-Maturity (or Discount Rate) can't both be zero.\r\rAlso, make sure Coupon "
          "Rate, Annual Rate, Call Price and/or Redemption Value aren't zero."},
    {421, "T-bill term cannot exceed one year."},
    // the loan equations (701 to 718)
    {701, "Unknown Amortization Method."},
    {702, "Infinite term.\rPayment is less than interest."},
    {703, "Rate less than '0.00'.\rPayment for term does not cover principal.\rIncrease payment, "
          "lengthen term or\rreduce the amount of the loan."},
    {704, "Rate exceeds 100%.\r"},
    {705, "Rate less than '0.00'.\rPayment for term does not cover principal.\rIncrease payment, "
          "lengthen term or\rreduce the amount of the loan."},
    {706, "Can't solve for rate.\r"},
    {707, "Rate can't be calculated for this\r\ramortization method."},
    {708, "Too many unknowns. Enter only one Zero value."},
    {709, "Internal Error - calculator class not correctly initialized."},
    {710, "Internal Error - compounding period equals 0."},
    {711, "Amount less than zero."},
    {712, "Term less than zero."},
    {713, "Can't calc for loan amount when 'Fixed Principal' method is selected."},
    {714, "Accelerated Payment Calculator does not support 'Rule-of-78s'"},
    {715, "Second Mortgage not required.\r\rCash available plus first mortgage is equal\r\rto or "
          "greater than the purchase price."},
    {716, "No extra payment paid. 'Extra Amount Paid'\r\rand 'Increase Starts at Period' "
          "can't\r\rbe 0 (zero)."},
    {717, "Annual income can't be zero."},
    {718, "No zero values allowed for input."},
};

static_assert(std::ranges::is_sorted(numberedTexts, {}, &NumberedText::code));

// A family's numbers, and what a number outside its list says.
struct FamilyTexts {
    int lowest;
    std::string_view unknown;
};

FamilyTexts familyTexts(ErrorFamily family) {
    switch (family) {
    case ErrorFamily::Advisor:
        return {100, "Unknown 'Advisor' error."};
    case ErrorFamily::Schedule:
        return {200, "Unknown schedule error."};
    case ErrorFamily::AmortDB:
        return {300, "Unknown Error "};
    case ErrorFamily::Finance:
        return {400, "Unknown schedule error."};
    case ErrorFamily::Loan:
        return {700, "Unknown loan equation error."};
    }
    return {0, ""};
}

} // namespace

std::string NumberedMessage(ErrorFamily family, int code) {
    const FamilyTexts texts = familyTexts(family);
    if (code >= texts.lowest && code < texts.lowest + 100) {
        const auto found = std::ranges::lower_bound(numberedTexts, code, {}, &NumberedText::code);
        if (found != std::end(numberedTexts) && found->code == code)
            return std::string(found->text);
    }
    return std::string(texts.unknown);
}

} // namespace quorvant
