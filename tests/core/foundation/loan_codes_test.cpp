#include "core/foundation/loan_codes.h"

#include <gtest/gtest.h>

using namespace quorvant;

// Each list's index base is written once, in its code table: payment periods
// and points paid count from 1, the others from 0; anything outside a list is
// refused.
TEST(LoanCodes, ListIndexesToCodes) {
    EXPECT_EQ(codes::code(codes::fromListIndex<PaymentFrequency>(0)), 1); // "Daily"
    EXPECT_EQ(codes::fromListIndex<PaymentFrequency>(5), PaymentFrequency::Monthly);
    EXPECT_EQ(codes::code(codes::fromListIndex<PaymentFrequency>(9)), 10); // "Annually"
    EXPECT_EQ(codes::fromListIndex<Compounding>(0), Compounding::Continuous);
    EXPECT_EQ(codes::fromListIndex<Compounding>(11), Compounding::Simple);
    EXPECT_EQ(codes::fromListIndex<AmortizingMethod>(5), AmortizingMethod::RuleOf78);
    EXPECT_EQ(codes::fromListIndex<RateBasis>(3), RateBasis::Actual360);
    EXPECT_EQ(codes::fromListIndex<PointsPaid>(0), PointsPaid::WithOrigination);
    EXPECT_EQ(codes::code(codes::fromListIndex<PointsPaid>(2)), 3); // "Amortized"
    EXPECT_EQ(codes::listIndex(PaymentFrequency::Annually), 9);
    EXPECT_EQ(codes::listIndex(PointsPaid::WithFirst), 1);
    EXPECT_TRUE(codes::countsActualDays(RateBasis::ActualActual));
    EXPECT_FALSE(codes::countsActualDays(RateBasis::Ordinary360));

    for (auto refused : std::initializer_list<void (*)()>{
             [] { codes::fromListIndex<PaymentFrequency>(10); },
             [] { codes::fromListIndex<PaymentFrequency>(-1); },
             [] { codes::fromListIndex<YesNo>(2); },
             [] { codes::compoundingFromCode(12); },
             [] { codes::amortizingMethodFromCode(6); },
             [] { codes::rateBasisFromCode(255); },
             [] { codes::pointsPaidFromCode(0); },
         })
        EXPECT_THROW(refused(), EQuorvantError);
}

// The captions a list shows are the table's, in code order, and every value
// of every table shows its own caption.
TEST(LoanCodes, CaptionsAreViewsOfTheTables) {
    EXPECT_EQ(codes::caption(PaymentFrequency::TwiceMonthly), "Twice Monthly");
    EXPECT_EQ(codes::caption(Compounding::Simple), "Simple");
    EXPECT_EQ(codes::caption(PointsPaid::Amortized), "Amortized");
    EXPECT_EQ(codes::caption(PaymentTiming::Advance), "Advance");
    EXPECT_EQ(codes::caption(InterestDayBasis::Actual365), "Actual/365");
    EXPECT_EQ(codes::caption(RefinancePoints::Amortized), "Amortized");
    EXPECT_EQ(codes::caption(TaxEffect::NotDeductible), "Not Deductible");
    EXPECT_EQ(codes::caption(YesNo::Yes), "Yes");
    auto roundTrip = []<codes::Coded E>(E) {
        for (int i = 0; i < codes::listSize<E>(); ++i)
            EXPECT_EQ(codes::caption(codes::fromListIndex<E>(i)),
                      codes::captions<E>()[static_cast<std::size_t>(i)]);
    };
    roundTrip(PaymentFrequency{});
    roundTrip(Compounding{});
    roundTrip(AmortizingMethod{});
    roundTrip(RateBasis{});
    roundTrip(PointsPaid{});
    roundTrip(PaymentTiming{});
    roundTrip(InterestDayBasis{});
    roundTrip(RefinancePoints{});
    roundTrip(TaxEffect{});
    roundTrip(YesNo{});
    // the interest calculator's two bases and the advisor's two ways of
    // paying points are the loan's
    EXPECT_EQ(codes::rateBasisOf(InterestDayBasis::Actual365), RateBasis::Actual365);
    EXPECT_EQ(codes::pointsPaidOf(RefinancePoints::WithFirst), PointsPaid::WithFirst);
}
