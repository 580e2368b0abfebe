#include "core/advisors/advisor_exception.h"
#include "core/advisors/refinance_engine.h"
#include "core/advisors/word_wrap.h"
#include "core/equations/period_tables.h"
#include "time_limit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvant;

namespace {

struct Analysis {
    int deductible = 1; // Not Deductible
    PointsPaid pointsAre = PointsPaid::WithFirst;
    std::int16_t years = 30;
    float taxRate = 0;
    float discountRate = 0;
    double newAmount = 100000;
    std::int16_t newTerm = 360;
    float newRate = 8;
    int newFreq = 6;
    float points = 0;
    double closing = 0;
    double penalty = 0;
    double currentBalance = 100000;
    std::int16_t currentTerm = 360;
    float currentRate = 8;
    int currentFreq = 6;
    int invest = 0;
};

void analyse(TRefinanceAnalysis& engine, const Analysis& a) {
    engine.Analyse({.Asset = "House",
                    .Deductible = static_cast<TaxEffect>(a.deductible),
                    .PointsAre = a.pointsAre,
                    .YearsToSale = a.years,
                    .TaxRate = a.taxRate,
                    .DiscountRate = a.discountRate,
                    .NewLender = "New bank",
                    .NewAmount = a.newAmount,
                    .NewTerm = a.newTerm,
                    .NewRate = a.newRate,
                    .NewFreq = codes::paymentFrequencyFromCode(a.newFreq),
                    .PointsPct = a.points,
                    .ClosingCosts = a.closing,
                    .PrepaymentPenalty = a.penalty,
                    .CurrentLender = "Old bank",
                    .CurrentBalance = a.currentBalance,
                    .CurrentTerm = a.currentTerm,
                    .CurrentRate = a.currentRate,
                    .CurrentFreq = codes::paymentFrequencyFromCode(a.currentFreq),
                    .InvestDifference = static_cast<YesNo>(a.invest),
                    .Format = TNumberFormat::us()});
}

struct Result {
    int code = 0;
    double net = 0, paymentGain = 0, differenceGain = 0, currentCost = 0, newCost = 0;
    double points = 0, currentPayment = 0, newPayment = 0;
    std::vector<std::string> narrative;
    std::string text; // the narrative's lines joined by blanks
};

Result timedOut() {
    Result r;
    r.code = -1;
    return r;
}

Result run(const Analysis& a) {
    return runWithinTimeLimit([a] {
               Result r;
               TRefinanceAnalysis engine;
               try {
                   analyse(engine, a);
               } catch (const EQuorvantError& e) {
                   r.code = e.code();
                   return r;
               }
               r.net = engine.Results().NetSavings;
               r.paymentGain = engine.Results().PaymentInvestGain;
               r.differenceGain = engine.Results().DifferenceInvestGain;
               r.currentCost = engine.Results().CurrentCost;
               r.newCost = engine.Results().NewCost;
               r.points = engine.Results().Points;
               r.currentPayment = engine.Results().CurrentPayment;
               r.newPayment = engine.Results().NewPayment;
               r.narrative = engine.Results().Narrative;
               for (const auto& line : r.narrative)
                   r.text += line + " ";
               return r;
           })
        .value_or(timedOut());
}

bool says(const Result& r, const std::string& phrase) {
    return r.text.find(phrase) != std::string::npos;
}

// To the nearest cent, halves up (positive amounts), as schedules charge interest.
double nearestCent(double x) {
    const double d = x * 100;
    const double t = std::floor(d);
    return (d - t >= 0.5 - 1e-9 ? t + 1 : t) / 100;
}

// Total interest of a level-payment loan over its first k periods, amortized
// by hand: the balance grown by one period at the annual rate as the schedule
// holds it (a 32-bit float) and rounded to the nearest cent.
double interestOfFirst(double amount, double annualPercent, double payment, int k) {
    // the rate typed, not the float it is stored as (7 % and 8 % are exact as
    // floats, 0.07 and 0.08 are not)
    const double r = annualPercent / 100 / 12;
    double balance = amount, total = 0;
    for (int j = 1; j <= k && balance > 0; ++j) {
        const double interest = nearestCent(balance * (1 + r)) - balance;
        total += interest;
        balance = std::round((balance + interest - payment) * 100) / 100;
    }
    return total;
}

double levelPayment(double amount, double r, int n) {
    return std::round(amount * r / (1 - std::pow(1 + r, -n)) * 100) / 100;
}

} // namespace

// The same loan again, with no costs: no gain and no loss, however it is taxed or discounted.
TEST(TRefinanceAnalysis, SameLoanWithoutCostsMakesNoDifference) {
    for (int deductible : {0, 1})
        for (float discount : {0.0f, 6.0f})
            for (std::int16_t years : {std::int16_t(5), std::int16_t(40)}) {
                SCOPED_TRACE(testing::Message() << "deductible " << deductible << " discount "
                                                << discount << " years " << years);
                Analysis a;
                a.deductible = deductible;
                a.taxRate = 28;
                a.discountRate = discount;
                a.years = years;
                const Result r = run(a);
                ASSERT_EQ(r.code, 0);
                EXPECT_EQ(r.net, 0);
                EXPECT_EQ(r.paymentGain, 0);
                EXPECT_EQ(r.differenceGain, 0);
                EXPECT_TRUE(says(r, "There seems to be no difference between these two loans"));
            }
}

// With no discount rate, investing a payment difference earns nothing: the
// gain is 0 whichever loan ends first.
TEST(TRefinanceAnalysis, PaymentInvestmentGainIsZeroWithoutDiscountRate) {
    struct Case {
        const char* name;
        std::int16_t currentTerm, newTerm;
        float newRate;
    } cases[] = {
        {"same term, lower rate", 360, 360, 6},
        {"same term, higher rate", 360, 360, 10},
        {"current loan ends first", 240, 360, 6},
        {"current loan ends first, higher new payment", 240, 360, 10},
        {"new loan ends first", 360, 180, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Analysis a;
        a.currentTerm = c.currentTerm;
        a.newTerm = c.newTerm;
        a.newRate = c.newRate;
        for (int deductible : {0, 1}) {
            a.deductible = deductible;
            a.taxRate = 30;
            const Result r = run(a);
            ASSERT_EQ(r.code, 0);
            EXPECT_NE(r.currentPayment, r.newPayment);
            EXPECT_EQ(r.paymentGain, 0);
            EXPECT_FALSE(says(r, "Now, since the payments are"));
        }
    }
}

// With a discount rate the investment of a smaller payment gains and that of
// a larger one loses.
TEST(TRefinanceAnalysis, PaymentInvestmentSigns) {
    Analysis a;
    a.discountRate = 5;
    a.newRate = 6;
    EXPECT_GT(run(a).paymentGain, 0);
    a.newRate = 10;
    EXPECT_LT(run(a).paymentGain, 0);
}

// The current loan ends first: 12 months left at 8 % against 24 months at 6 %,
// discounted at 12 % a year (1 % a month). While both run, the smaller new
// payment leaves D = P1 - P2 to invest; after the current loan ends, keeping
// it would free the whole new payment P2. Each deposit grows to month 24:
// gain = sum_{j<=12} (D x 1.01^(24-j) - D) - sum_{j>12} (P2 x 1.01^(24-j) - P2),
// then discounted 24 months.
TEST(TRefinanceAnalysis, PaymentInvestmentWhenTheCurrentLoanEndsFirst) {
    Analysis a;
    a.currentBalance = a.newAmount = 10000;
    a.currentTerm = 12;
    a.newTerm = 24;
    a.newRate = 6;
    a.discountRate = 12;
    const Result r = run(a);
    ASSERT_EQ(r.code, 0);
    const double p1 = levelPayment(10000, 0.08 / 12, 12);
    const double p2 = levelPayment(10000, 0.06 / 12, 24);
    ASSERT_DOUBLE_EQ(r.currentPayment, p1);
    ASSERT_DOUBLE_EQ(r.newPayment, p2);
    const double d = p1 - p2;
    double gain = 0;
    for (int j = 1; j <= 24; ++j) {
        const double deposit = j <= 12 ? d : p2;
        const double earned = std::round(deposit * std::pow(1.01, 24 - j) * 100) / 100 - deposit;
        gain += j <= 12 ? earned : -earned;
    }
    gain /= std::pow(1.01, 24);
    EXPECT_NEAR(r.paymentGain, gain, 0.02);
}

// 100000 over 360 months, 8 % against 7 %, nothing else: the bottom line is the
// interest difference, found here by amortizing both loans by hand.
TEST(TRefinanceAnalysis, LowerRateSavesTheInterestDifference) {
    Analysis a;
    a.newRate = 7;
    const Result r = run(a);
    ASSERT_EQ(r.code, 0);
    const double p1 = levelPayment(100000, 0.08 / 12, 360);
    const double p2 = levelPayment(100000, 0.07 / 12, 360);
    EXPECT_DOUBLE_EQ(r.currentPayment, p1); // 733.76
    EXPECT_DOUBLE_EQ(r.newPayment, p2);     // 665.30
    const double saving = interestOfFirst(100000, 8, p1, 360) - interestOfFirst(100000, 7, p2, 360);
    EXPECT_NEAR(r.currentCost - r.newCost, saving, 0.02);
    EXPECT_NEAR(r.net, saving, 0.02);
    EXPECT_EQ(r.paymentGain, 0);
    EXPECT_EQ(r.differenceGain, 0);
    EXPECT_TRUE(says(r, "you will SAVE $"));
    EXPECT_TRUE(says(r, "NOT discounted since no discount rate was entered."));
    EXPECT_TRUE(says(r, "Why are you waiting?"));
}

// Sold after 2 years: both costs cover 24 months, and the new loan, still
// running, pays its prepayment penalty.
TEST(TRefinanceAnalysis, ShortHorizonAddsThePrepaymentPenalty) {
    Analysis a;
    a.years = 2;
    a.newRate = 7;
    a.penalty = 1000;
    const Result r = run(a);
    ASSERT_EQ(r.code, 0);
    const double p1 = levelPayment(100000, 0.08 / 12, 360);
    const double p2 = levelPayment(100000, 0.07 / 12, 360);
    EXPECT_NEAR(r.currentCost, interestOfFirst(100000, 8, p1, 24), 0.01);
    EXPECT_NEAR(r.newCost, interestOfFirst(100000, 7, p2, 24) + 1000, 0.01);
}

TEST(TRefinanceAnalysis, PointsAndTaxes) {
    Analysis a;
    a.newRate = 7;
    a.points = 2;
    // paid with the first payment, deductible at 30 %: 70 % of 2 % of 100000 is in NewCost
    a.deductible = 0;
    a.taxRate = 30;
    const Result first = run(a);
    ASSERT_EQ(first.code, 0);
    EXPECT_NEAR(first.points, 0.7 * 2000, 1e-6);
    const double p2 = levelPayment(100000, 0.07 / 12, 360);
    EXPECT_NEAR(first.newCost, 0.7 * interestOfFirst(100000, 7, p2, 360) + 1400, 0.02);
    // the costs are after tax already: the bottom line does not take the lost deduction again
    EXPECT_NEAR(first.net, first.currentCost - first.newCost, 1e-6);

    // amortized, not deductible: the loan grows by the points, NewCost leaves them
    // out and the bottom line takes them off
    a.deductible = 1;
    a.pointsAre = PointsPaid::Amortized;
    const Result amortized = run(a);
    ASSERT_EQ(amortized.code, 0);
    EXPECT_DOUBLE_EQ(amortized.newPayment, levelPayment(102000, 0.07 / 12, 360));
    EXPECT_NEAR(amortized.net, amortized.currentCost - amortized.newCost - 2000, 1e-6);
}

// The thresholds of the bottom line, set through the closing costs of a
// refinancing into the same loan (a negative cost is a rebate).
TEST(TRefinanceAnalysis, BottomLineSentences) {
    struct Case {
        double closing;
        const char* sentence;
    } cases[] = {
        {0, "There seems to be no difference between these two loans. It hardly seems worth"},
        {-0.005, "There seems to be no difference between these two loans."},
        {-499.99, "net SAVINGS will be $499.99. It hardly seems worth the trouble."},
        {-500, "net SAVINGS will be $500.00. Why are you waiting?"},
        {250, "Your total LOSS will be -$250.00. We do not recommend"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closing);
        Analysis a;
        a.closing = c.closing;
        const Result r = run(a);
        ASSERT_EQ(r.code, 0);
        EXPECT_TRUE(says(r, c.sentence)) << r.text;
    }
}

TEST(TRefinanceAnalysis, NarrativeShape) {
    Analysis a;
    a.newRate = 7;
    a.discountRate = 6;
    a.closing = 2500;
    a.deductible = 0;
    a.taxRate = 28;
    const Result r = run(a);
    ASSERT_EQ(r.code, 0);
    int empty = 0;
    for (const auto& line : r.narrative) {
        EXPECT_LE(line.size(), TRefinanceAnalysis::narrativeWidth) << line;
        EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
        empty += line.empty();
    }
    EXPECT_EQ(empty, 2); // three paragraphs
    EXPECT_EQ(r.narrative.front().rfind("     By the time you sell after 30 years", 0), 0u);
    EXPECT_TRUE(says(r, "The assumed discount rate is 6%."));
    EXPECT_TRUE(says(r, "you will have an estimated gain of $"));
}

// Borrowing more with investing chosen: the third form of the second
// paragraph, with the gain of investing the extra amount.
TEST(TRefinanceAnalysis, LargerLoanInvested) {
    Analysis a;
    a.newAmount = 120000;
    a.newRate = 6;
    a.discountRate = 7;
    a.invest = 1;
    const Result r = run(a);
    ASSERT_EQ(r.code, 0);
    EXPECT_GT(r.differenceGain, 0);
    EXPECT_TRUE(says(r, "Looking at just the difference between the two loans"));
    EXPECT_TRUE(says(r, "By taking out a larger loan, you are borrowing extra capital"));
    EXPECT_TRUE(says(r, "GAIN of $"));
}

TEST(TRefinanceAnalysis, Validation) {
    struct Case {
        const char* name;
        Analysis a;
        int code;
    } cases[] = {
        {"current loan of 41 years",
         [] {
             Analysis a;
             a.currentTerm = 492;
             return a;
         }(),
         114},
        {"current loan of 40 years",
         [] {
             Analysis a;
             a.currentTerm = 480;
             return a;
         }(),
         0},
        {"new loan of 41 years",
         [] {
             Analysis a;
             a.newTerm = 492;
             return a;
         }(),
         115},
        {"different frequencies",
         [] {
             Analysis a;
             a.newFreq = 2;
             return a;
         }(),
         116},
        {"zero current term",
         [] {
             Analysis a;
             a.currentTerm = 0;
             return a;
         }(),
         117},
        {"zero new term",
         [] {
             Analysis a;
             a.newTerm = 0;
             return a;
         }(),
         118},
        {"zero current rate",
         [] {
             Analysis a;
             a.currentRate = 0;
             return a;
         }(),
         119},
        {"zero new rate",
         [] {
             Analysis a;
             a.newRate = 0;
             return a;
         }(),
         120},
        {"zero years",
         [] {
             Analysis a;
             a.years = 0;
             return a;
         }(),
         121},
        {"negative current term",
         [] {
             Analysis a;
             a.currentTerm = -12;
             return a;
         }(),
         703},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.a).code, c.code);
    }
    EXPECT_EQ(std::string(EAdvisorException(117).what()), "No Zero Values allowed.");
    EXPECT_EQ(std::string(EAdvisorException(999).what()), "Unknown 'Advisor' error.");
}

TEST(WordWrap, BreaksAtBlanksKeepingTheIndent) {
    EXPECT_EQ(wordWrap("     one two three four", 13),
              (std::vector<std::string>{"     one two", "three four"}));
    EXPECT_EQ(wordWrap("     one two three four", 8),
              (std::vector<std::string>{"     one", "two", "three", "four"}));
    EXPECT_EQ(wordWrap("abcdefghij klm", 4),
              (std::vector<std::string>{"abcd", "efgh", "ij", "klm"}));
    EXPECT_EQ(wordWrap("fits exactly ", 12), (std::vector<std::string>{"fits exactly"}));
}

// The possible loan's annual percentage rate: its note rate when nothing is
// charged besides interest, whatever the payment period; above it with points
// and closing costs, and then the rate that discounts its payments (points
// with the first) to the amount less the closing costs.
TEST(RefinanceAnalysis, PossibleLoanApr) {
    for (const int freq : {1, 3, 4, 6, 8, 10}) {
        TRefinanceAnalysis engine;
        Analysis a;
        a.newFreq = a.currentFreq = freq;
        a.newTerm = a.currentTerm =
            static_cast<std::int16_t>(PeriodsPerYear(freq) * (freq == 1 ? 5 : 20));
        analyse(engine, a);
        EXPECT_NEAR(static_cast<double>(engine.Results().NewApr), 8.0, 0.0015) << freq;
    }
    TRefinanceAnalysis engine;
    Analysis a;
    a.newAmount = 200000;
    a.newRate = 6.5f;
    a.points = 2;
    a.closing = 1500;
    analyse(engine, a);
    // an annuity of the payment for 359 months after a first payment of
    // payment + 4,000, against 198,500 received
    const long double p = engine.Results().NewPayment;
    const long double i = engine.Results().NewApr / 1200;
    const long double pv = (p + 4000) / (1 + i) + p * (1 - std::pow(1 + i, -359.0L)) / i / (1 + i);
    EXPECT_NEAR(static_cast<double>(pv), 198500.0, 10.0); // the rate is rounded to 3 decimals
    EXPECT_GT(engine.Results().NewApr, 6.5L);
    std::string text;
    for (const auto& line : engine.Results().Narrative)
        text += line + " ";
    EXPECT_NE(text.find("annual percentage rate of the possible refinancing"), std::string::npos);
}
