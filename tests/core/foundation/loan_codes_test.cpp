#include "core/foundation/loan_codes.h"

#include <gtest/gtest.h>

using namespace quorvant;

// Each list's index base is written once: payment periods and points paid
// count from 1, the others from 0; anything outside a list is refused.
TEST(LoanCodes, ListIndexesToCodes) {
    EXPECT_EQ(codes::code(codes::paymentFrequencyFromIndex(0)), 1); // "Daily"
    EXPECT_EQ(codes::paymentFrequencyFromIndex(5), PaymentFrequency::Monthly);
    EXPECT_EQ(codes::code(codes::paymentFrequencyFromIndex(9)), 10); // "Annually"
    EXPECT_EQ(codes::compoundingFromIndex(0), Compounding::Continuous);
    EXPECT_EQ(codes::compoundingFromIndex(11), Compounding::Simple);
    EXPECT_EQ(codes::amortizingMethodFromIndex(5), AmortizingMethod::RuleOf78);
    EXPECT_EQ(codes::rateBasisFromIndex(3), RateBasis::Actual360);
    EXPECT_EQ(codes::pointsPaidFromIndex(0), PointsPaid::WithOrigination);
    EXPECT_EQ(codes::code(codes::pointsPaidFromIndex(2)), 3); // "Amortized"
    EXPECT_TRUE(codes::countsActualDays(RateBasis::ActualActual));
    EXPECT_FALSE(codes::countsActualDays(RateBasis::Ordinary360));

    for (auto refused : std::initializer_list<void (*)()>{
             [] { codes::paymentFrequencyFromIndex(10); },
             [] { codes::paymentFrequencyFromIndex(-1); },
             [] { codes::compoundingFromCode(12); },
             [] { codes::amortizingMethodFromCode(6); },
             [] { codes::rateBasisFromCode(255); },
             [] { codes::pointsPaidFromCode(0); },
         })
        EXPECT_THROW(refused(), EQuorvantError);
}
