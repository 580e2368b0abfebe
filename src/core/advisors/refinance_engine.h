#pragma once

#include "core/engines/sch_simple_normal_amort.h"
#include "core/equations/tequ_fv.h"
#include "core/equations/tequ_rate.h"
#include "core/foundation/loan_codes.h"
#include "core/foundation/text_forms.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvant {

// The current loan, the proposed one and the owner's circumstances, by name.
// Money in currency units, rates in annual percent, terms in periods.
struct TRefinanceInputs {
    std::string Asset;
    TaxEffect Deductible = TaxEffect::Deductible;
    PointsPaid PointsAre = PointsPaid::WithFirst; // with the first payment, or amortized
    std::int16_t YearsToSale = 0;
    float TaxRate = 0;
    float DiscountRate = 0; // 0: the amounts are not discounted
    std::string NewLender;
    double NewAmount = 0;
    std::int16_t NewTerm = 0;
    float NewRate = 0;
    PaymentFrequency NewFreq = PaymentFrequency::Monthly;
    float PointsPct = 0;
    double ClosingCosts = 0;
    double PrepaymentPenalty = 0;
    std::string CurrentLender;
    double CurrentBalance = 0;
    std::int16_t CurrentTerm = 0; // payments remaining
    float CurrentRate = 0;
    PaymentFrequency CurrentFreq = PaymentFrequency::Monthly;
    YesNo InvestDifference = YesNo::No; // Yes: the extra amount borrowed is invested
    // The money form of the narrative's amounts.
    TNumberFormat Format;
};

// What the analysis gives. Money in currency units.
struct TRefinanceResults {
    // The amount borrowed, with financed points, and the points.
    double NewAmount = 0;
    double Points = 0;
    // The annual percentage rate of the possible loan (US actuarial method,
    // percent): its payments against the amount less the closing costs, with
    // points paid with the first payment in that payment; 0 when it has none.
    long double NewApr = 0;
    std::int16_t Horizon = 0; // periods until the property is sold
    double CurrentPayment = 0;
    double NewPayment = 0;
    double SameAmountPayment = 0;
    double CurrentCost = 0;
    double NewCost = 0;
    double SameAmountCost = 0;
    double InterestSaving = 0;
    double PaymentInvestGain = 0;
    double DifferenceInvestGain = 0;
    double TaxCost = 0;
    double CurrentPrincipalPaid = 0;
    double NewPrincipalPaid = 0;
    double NetSavings = 0;
    std::vector<std::string> Narrative;
};

// The refinance analysis: keeping the current loan against taking a proposed
// new one, over the periods until the property is sold (the horizon). Costs
// are the interest within the horizon (after tax when it is deductible,
// discounted to today at the discount rate when one is given) plus the new
// loan's points, closing costs and prepayment penalty; to these come what
// investing the difference in payments or in the amounts borrowed would earn.
// The result is a narrative of three paragraphs ending in the bottom line.
class TRefinanceAnalysis {
public:
    // Wrap width of the narrative.
    static constexpr std::size_t narrativeWidth = 85;

    // Stores the inputs, analyses and fills Narrative. Raises
    // EAdvisorException 114 to 121 before touching any result; errors of the
    // loan equation and the schedule engine propagate.
    void Analyse(const TRefinanceInputs& in);

    // The inputs as stored (names cut to their 30 characters), and the results.
    const TRefinanceInputs& Inputs() const { return in_; }
    const TRefinanceResults& Results() const { return out_; }
    // The rate basis of the schedules (the equations' code).
    int RateBasis() const { return rateBasis_; }

private:
    void newLoanApr();
    void validate() const;
    void loanCosts();
    void paymentInvestment();
    void differenceInvestment();
    void bottomLine();
    void buildNarrative();
    std::string paragraph1() const;
    std::string paragraph2() const;
    std::string paragraph3() const;
    // An amount in the narrative's money form, negative amounts included.
    std::string M(double amount) const { return in_.Format.money(amount, 2); }

    void runSchedule(double amount, double payment, float annualPercent, int length,
                     PaymentFrequency freq);
    // Interest of the last schedule within k periods, discounted when a
    // discount rate is given; the balance it leaves, never below 0.
    double interestWithin(int k);
    double balanceAfter(int k) const;
    bool isDeductible() const { return in_.Deductible == TaxEffect::Deductible; }
    double afterTax() const { return 1.0 - in_.TaxRate / 100.0; }

    // The inputs as stored (names cut to their 30 characters).
    TRefinanceInputs in_;
    int rateBasis_ = 0;
    TRefinanceResults out_;
    TequRate rateConv_;
    TequFV futureValue_;
    TschSimpleNormalAmort schedule_;
};

} // namespace quorvant
