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

    // Inputs as stored.
    const std::string& Asset() const { return asset_; }
    TaxEffect Deductible() const { return deductible_; }
    PointsPaid PointsAre() const { return pointsAre_; }
    std::int16_t YearsToSale() const { return yearsToSale_; }
    float TaxRate() const { return taxRate_; }
    float DiscountRate() const { return discountRate_; }
    const std::string& NewLender() const { return newLender_; }
    double NewAmount() const { return newAmount_; }
    double NewAmountEntered() const { return newAmountEntered_; }
    // The annual percentage rate of the possible loan (US actuarial method,
    // percent): its payments against the amount less the closing costs, with
    // points paid with the first payment in that payment; 0 when it has none.
    long double NewApr() const { return newApr_; }
    std::int16_t NewTerm() const { return newTerm_; }
    float NewRate() const { return newRate_; }
    PaymentFrequency NewFreq() const { return newFreq_; }
    float PointsPct() const { return pointsPct_; }
    double Points() const { return points_; }
    double ClosingCosts() const { return closingCosts_; }
    double PrepaymentPenalty() const { return prepaymentPenalty_; }
    const std::string& CurrentLender() const { return currentLender_; }
    double CurrentBalance() const { return currentBalance_; }
    std::int16_t CurrentTerm() const { return currentTerm_; }
    float CurrentRate() const { return currentRate_; }
    PaymentFrequency CurrentFreq() const { return currentFreq_; }
    YesNo InvestDifference() const { return investDifference_; }
    int RateBasis() const { return rateBasis_; }
    std::int16_t Horizon() const { return horizon_; }

    // Results, money units.
    double CurrentPayment() const { return currentPayment_; }
    double NewPayment() const { return newPayment_; }
    double SameAmountPayment() const { return sameAmountPayment_; }
    double CurrentCost() const { return currentCost_; }
    double NewCost() const { return newCost_; }
    double SameAmountCost() const { return sameAmountCost_; }
    double InterestSaving() const { return interestSaving_; }
    double PaymentInvestGain() const { return paymentInvestGain_; }
    double DifferenceInvestGain() const { return differenceInvestGain_; }
    double TaxCost() const { return taxCost_; }
    double CurrentPrincipalPaid() const { return currentPrincipalPaid_; }
    double NewPrincipalPaid() const { return newPrincipalPaid_; }
    double NetSavings() const { return netSavings_; }

    const std::vector<std::string>& Narrative() const { return narrative_; }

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
    std::string M(double amount) const { return format_.money(amount, 2); }

    void runSchedule(double amount, double payment, float annualPercent, int length,
                     PaymentFrequency freq);
    // Interest of the last schedule within k periods, discounted when a
    // discount rate is given; the balance it leaves, never below 0.
    double interestWithin(int k);
    double balanceAfter(int k) const;
    bool isDeductible() const { return deductible_ == TaxEffect::Deductible; }
    double afterTax() const { return 1.0 - taxRate_ / 100.0; }

    TNumberFormat format_;
    std::string asset_;
    TaxEffect deductible_ = TaxEffect::Deductible;
    PointsPaid pointsAre_ = PointsPaid::WithFirst;
    std::int16_t yearsToSale_ = 0;
    float taxRate_ = 0;
    float discountRate_ = 0;
    std::string newLender_;
    double newAmount_ = 0;
    double newAmountEntered_ = 0;
    std::int16_t newTerm_ = 0;
    float newRate_ = 0;
    PaymentFrequency newFreq_ = PaymentFrequency::Monthly;
    float pointsPct_ = 0;
    double points_ = 0;
    double closingCosts_ = 0;
    double prepaymentPenalty_ = 0;
    std::string currentLender_;
    double currentBalance_ = 0;
    std::int16_t currentTerm_ = 0;
    float currentRate_ = 0;
    PaymentFrequency currentFreq_ = PaymentFrequency::Monthly;
    YesNo investDifference_ = YesNo::No;
    int rateBasis_ = 0;
    std::int16_t horizon_ = 0;

    double currentPayment_ = 0;
    double newPayment_ = 0;
    long double newApr_ = 0;
    double sameAmountPayment_ = 0;
    double currentCost_ = 0;
    double newCost_ = 0;
    double sameAmountCost_ = 0;
    double interestSaving_ = 0;
    double paymentInvestGain_ = 0;
    double differenceInvestGain_ = 0;
    double taxCost_ = 0;
    double currentPrincipalPaid_ = 0;
    double newPrincipalPaid_ = 0;
    double netSavings_ = 0;

    std::vector<std::string> narrative_;
    TequRate rateConv_;
    TequFV futureValue_;
    TschSimpleNormalAmort schedule_;
};

} // namespace quorvant
