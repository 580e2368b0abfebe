#include "core/advisors/advisor_exception.h"
#include "core/engines/schedule_exception.h"
#include "core/equations/loan_exception.h"
#include "core/foundation/finance_exception.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvant {
namespace {

TEST(NumberedMessage, EachFamilyReadsItsOwnHundred) {
    struct Case {
        ErrorFamily family;
        int code;
        std::string text;
    };
    const Case cases[] = {
        {ErrorFamily::Advisor, 105, "Purchase price can't be Zero."},
        {ErrorFamily::Advisor, 120, "No Zero Values allowed."}, // 117 to 120 share it
        {ErrorFamily::Advisor, 126, "Unknown 'Advisor' error."},
        {ErrorFamily::Schedule, 215, "Unknown Amortization Method."},
        {ErrorFamily::Schedule, 205, "Unknown schedule error."}, // a gap in the list
        {ErrorFamily::AmortDB, 319, "Changes.dbf not created."},
        {ErrorFamily::AmortDB, 320,
         "There's at least one loan linked to this account. Remove the links first or delete "
         "the loans."},
        {ErrorFamily::AmortDB, 321, "Unknown Error "},
        {ErrorFamily::Finance, 402, ""},
        {ErrorFamily::Finance, 407, "Rate can't be zero."},
        {ErrorFamily::Loan, 702, "Infinite term.\rPayment is less than interest."},
        {ErrorFamily::Loan, 703, NumberedMessage(ErrorFamily::Loan, 705)},
        // another family's number is not this family's message
        {ErrorFamily::Loan, 407, "Unknown loan equation error."},
        {ErrorFamily::Finance, 702, "Unknown schedule error."},
        {ErrorFamily::Schedule, -1, "Unknown schedule error."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberedMessage(c.family, c.code), c.text) << c.code;
}

TEST(NumberedMessage, ExceptionsCarryTheirNumberAndText) {
    EXPECT_EQ(EAdvisorException(110).code(), 110);
    EXPECT_STREQ(ELoanException(711).what(), "Amount less than zero.");
}

TEST(NumberedMessage, LimitsQuotedByTheScheduleMessagesAreTheEnginesOwn) {
    EXPECT_NE(std::string(EScheduleException(221).what()).find(std::to_string(ScheduleYearLimit)),
              std::string::npos);
    EXPECT_NE(std::string(EScheduleException(230).what()).find(std::to_string(ScheduleTryLimit)),
              std::string::npos);
}

} // namespace
} // namespace quorvant
