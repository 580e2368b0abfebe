#include "core/advisors/refinance_engine.h"

#include "core/advisors/advisor_exception.h"
#include "core/advisors/level_payment.h"
#include "core/advisors/word_wrap.h"
#include "core/equations/apr.h"
#include "core/equations/date_math.h"
#include "core/equations/period_tables.h"
#include "core/equations/tequ_pv.h"
#include "core/foundation/errors.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/rounding.h"
#include "core/foundation/text_forms.h"
#include "core/foundation/typed_rate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorvant {

namespace {

// The record holds these names in 30 characters.
std::string cut30(const std::string& text) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++chars > 30)
            return text.substr(0, i);
    return text;
}

// Every figure of the analysis is a whole cent where it is produced (halves
// away from zero), so that the narrative's sums are sums of what it shows.
double cents(long double amount) {
    return static_cast<double>(RoundAtDigit(MoneyDecimals, amount));
}

// The rate a stored percent stands for, as a fraction (3.21 %, not 3.2100000381 %).
long double fraction(float percent) {
    return RateFromFloat(percent) / 100.0L;
}

} // namespace

void TRefinanceAnalysis::Analyse(const TRefinanceInputs& in) {
    format_ = in.Format;
    asset_ = cut30(in.Asset);
    deductible_ = in.Deductible;
    pointsAre_ = in.PointsAre;
    yearsToSale_ = in.YearsToSale;
    taxRate_ = in.TaxRate;
    discountRate_ = in.DiscountRate;
    newLender_ = cut30(in.NewLender);
    newAmount_ = in.NewAmount;
    newAmountEntered_ = in.NewAmount;
    newTerm_ = in.NewTerm;
    newRate_ = in.NewRate;
    newFreq_ = in.NewFreq;
    pointsPct_ = in.PointsPct;
    closingCosts_ = in.ClosingCosts;
    prepaymentPenalty_ = in.PrepaymentPenalty;
    currentLender_ = cut30(in.CurrentLender);
    currentBalance_ = in.CurrentBalance;
    currentTerm_ = in.CurrentTerm;
    currentRate_ = in.CurrentRate;
    currentFreq_ = in.CurrentFreq;
    investDifference_ = in.InvestDifference;

    validate();
    points_ = 0;
    currentPayment_ = newPayment_ = 0;
    newApr_ = 0;
    currentCost_ = newCost_ = sameAmountCost_ = interestSaving_ = 0;
    paymentInvestGain_ = differenceInvestGain_ = taxCost_ = 0;
    currentPrincipalPaid_ = newPrincipalPaid_ = netSavings_ = 0;

    const int ppy = PeriodsPerYear(codes::code(currentFreq_));
    int horizon = std::max<int>(currentTerm_, newTerm_);
    if (ppy * yearsToSale_ < horizon)
        horizon = ppy * yearsToSale_;
    horizon_ = static_cast<std::int16_t>(horizon);

    guardedCalculation([this] {
        loanCosts();
        paymentInvestment();
        differenceInvestment();
        bottomLine();
    });
    newLoanApr();
    buildNarrative();
}

void TRefinanceAnalysis::newLoanApr() {
    // A regular schedule from a day the periods step from evenly: payments
    // on the 1st (twice a month on the 1st and the 16th), whole unit-periods
    // apart.
    TAprInputs in;
    in.start = DMYtoDate(1, 1, 2001);
    in.unitPeriod = newFreq_;
    in.amountFinanced = static_cast<long double>(newAmountEntered_) - closingCosts_;
    const long double points =
        pointsAre_ == PointsPaid::WithFirst ? cents(fraction(pointsPct_) * newAmountEntered_) : 0;
    TcalcDateMath dates;
    Date date = in.start;
    for (int k = 0; k < newTerm_; ++k) {
        date = dates.NextPaymentDate(codes::code(newFreq_), date, NoAdjustment, 1);
        if (k == 0)
            dates.SetFirstPaymentDate(date);
        in.payments.push_back({date, newPayment_ + (k == 0 ? points : 0)});
    }
    try {
        newApr_ = RoundAtDigit(3, SolveApr(in).annualRate);
    } catch (const EQuorvantError&) {
        newApr_ = 0; // a loan with no rate (nothing financed): no line for it
    }
}

void TRefinanceAnalysis::validate() const {
    const int currentPpy = PeriodsPerYear(codes::code(currentFreq_));
    const int newPpy = PeriodsPerYear(codes::code(newFreq_));
    if (currentTerm_ / currentPpy > 40)
        throw EAdvisorException(114);
    if (newTerm_ / newPpy > 40)
        throw EAdvisorException(115);
    if (currentPpy != newPpy)
        throw EAdvisorException(116);
    if (currentTerm_ == 0)
        throw EAdvisorException(117);
    if (newTerm_ == 0)
        throw EAdvisorException(118);
    if (currentRate_ == 0)
        throw EAdvisorException(119);
    if (newRate_ == 0)
        throw EAdvisorException(120);
    if (yearsToSale_ < 1)
        throw EAdvisorException(121);
}

void TRefinanceAnalysis::runSchedule(double amount, double payment, float annualPercent, int length,
                                     PaymentFrequency freq) {
    // compounded as often as paid
    schedule_.SetLoan({.Term = static_cast<std::uint16_t>(length),
                       .PmtFreq = freq,
                       .Amount = amount,
                       .Payment = payment,
                       .AnnualRate = static_cast<float>(fraction(annualPercent)),
                       .CompFreq = codes::compoundingFromCode(codes::code(freq))});
    schedule_.Calculate();
}

// A loan paid off before k periods (a balance of 0, say) has no interest
// after its last row: the interest within k periods is then all of it.
double TRefinanceAnalysis::interestWithin(int k) {
    const int i = std::min(k - 1, schedule_.LastIndex());
    if (discountRate_ > 0) {
        schedule_.DiscountRate = static_cast<double>(RateFromFloat(discountRate_));
        return cents(schedule_.PVOfInterest(i));
    }
    return schedule_.CumInterestAt(i);
}

double TRefinanceAnalysis::balanceAfter(int k) const {
    return std::max(0.0, schedule_.BalanceAt(std::min(k - 1, schedule_.LastIndex())));
}

void TRefinanceAnalysis::loanCosts() {
    const double t = static_cast<double>(1.0L - fraction(taxRate_));
    // the current loan
    const long double r1 = rateConv_.PeriodicRate(
        codes::code(currentFreq_), codes::code(currentFreq_), rateBasis_, fraction(currentRate_));
    currentPayment_ = MoneyToFloat(LevelPayment(currentTerm_, r1, MoneyFromFloat(currentBalance_)));
    runSchedule(currentBalance_, currentPayment_, currentRate_, currentTerm_, currentFreq_);
    const int k1 = std::min<int>(currentTerm_, horizon_);
    currentCost_ = interestWithin(k1);
    interestSaving_ = currentCost_;
    const double b1 = balanceAfter(k1);
    if (isDeductible())
        currentCost_ = cents(currentCost_ * t);
    currentPrincipalPaid_ = cents(currentBalance_ - b1);

    // the new loan
    points_ = cents(fraction(pointsPct_) * newAmount_);
    const long double r2 = rateConv_.PeriodicRate(codes::code(newFreq_), codes::code(newFreq_),
                                                  rateBasis_, fraction(newRate_));
    if (pointsAre_ == PointsPaid::Amortized)
        newAmount_ += points_;
    newPayment_ = MoneyToFloat(LevelPayment(newTerm_, r2, MoneyFromFloat(newAmount_)));
    runSchedule(newAmount_, newPayment_, newRate_, newTerm_, newFreq_);
    const int k2 = std::min<int>(newTerm_, horizon_);
    newCost_ = interestWithin(k2);
    interestSaving_ = cents(interestSaving_ - newCost_);
    const double b2 = balanceAfter(k2);
    if (isDeductible())
        newCost_ = cents(newCost_ * t);

    // points after tax: paid with the first payment they are deducted at
    // once; financed, the share deducted within the horizon
    auto pointsAfterTax = [&](double points) {
        if (!isDeductible())
            return points;
        if (pointsAre_ == PointsPaid::WithFirst)
            return cents(points * t);
        return cents(static_cast<long double>(points) * k2 / newTerm_ * t);
    };
    points_ = pointsAfterTax(points_);
    newCost_ += closingCosts_;
    if (pointsAre_ != PointsPaid::Amortized)
        newCost_ += points_;
    if (k2 < newTerm_)
        newCost_ += prepaymentPenalty_; // the new loan is still running at the sale
    newCost_ = cents(newCost_);
    newPrincipalPaid_ = cents(newAmount_ - b2);

    // a new loan of just the current balance, costed as the new loan is
    if (currentBalance_ < newAmountEntered_) {
        double g = pointsAre_ == PointsPaid::Amortized
                       ? cents(fraction(pointsPct_) * currentBalance_)
                       : 0.0;
        sameAmountPayment_ =
            MoneyToFloat(LevelPayment(newTerm_, r2, MoneyFromFloat(currentBalance_ + g)));
        runSchedule(currentBalance_ + g, sameAmountPayment_, newRate_, newTerm_, newFreq_);
        g = cents(fraction(pointsPct_) * currentBalance_);
        double interest = interestWithin(k2);
        if (isDeductible())
            interest = cents(interest * t);
        sameAmountCost_ = cents(interest + closingCosts_ + pointsAfterTax(g));
    }
    if (isDeductible() && taxRate_ != 0)
        taxCost_ = cents(fraction(taxRate_) * interestSaving_);
}

void TRefinanceAnalysis::paymentInvestment() {
    const double d = std::fabs(currentPayment_ - newPayment_);
    if (d < 0.01)
        return;
    const int m1 = std::min<int>(horizon_, currentTerm_);
    const int m2 = std::min<int>(horizon_, newTerm_);
    const double i = static_cast<double>(rateConv_.PeriodicRate(
        codes::code(currentFreq_), codes::code(currentFreq_), rateBasis_, fraction(discountRate_)));
    auto fv = [&](int n, long double x) { return futureValue_.FVLumpSum(n, false, x, i); };
    auto pv = [&](int n, long double x) { return TequPV::PVLumpSum(n, false, x, i); };
    // the gain in whole cents, so that no gain is exactly 0
    // Investing the difference gains when the new payment is the smaller.
    const long double sign = newPayment_ > currentPayment_ ? -1.0L : 1.0L;
    long double gain = 0;
    if (m1 == m2) {
        long double s = 0, a = d;
        for (int j = 1; j <= m1; ++j) {
            s += fv(m1 - j, d);
            if (isDeductible() && taxRate_ > 0) {
                s -= (s - a) * fraction(taxRate_);
                a = s + d;
            }
        }
        if (horizon_ > m1)
            s = fv(horizon_ - m1, s);
        gain = cents(s - m1 * static_cast<long double>(d));
        if (discountRate_ > 0)
            gain = pv(m1, gain);
        gain *= sign;
    } else if (m1 < m2) {
        // While both loans run the difference is invested; once the current
        // loan is paid off, keeping it frees the whole new payment, which
        // refinancing forgoes. Each series against what was paid into it,
        // valued when the new loan ends.
        long double both = 0, after = 0;
        for (int j = 1; j <= m1; ++j)
            both += fv(m2 - j, d);
        for (int j = m1 + 1; j <= m2; ++j)
            after += fv(m2 - j, newPayment_);
        both -= m1 * static_cast<long double>(d);
        after -= (m2 - m1) * static_cast<long double>(newPayment_);
        gain = cents(sign * both - after);
        if (discountRate_ > 0)
            gain = pv(m2, gain);
    } else {
        long double s = 0;
        for (int j = 1; j <= m2; ++j)
            s += fv(m2 - j, d);
        gain = cents(s - m2 * static_cast<long double>(d));
        if (discountRate_ > 0)
            gain = pv(m2, gain);
        gain *= sign;
    }
    paymentInvestGain_ = cents(checkedFinite(gain));
}

void TRefinanceAnalysis::differenceInvestment() {
    const double a = std::fabs(currentBalance_ - newAmountEntered_);
    if (a < 0.01)
        return;
    const double c = static_cast<double>(rateConv_.PeriodicRate(
        codes::code(newFreq_), codes::code(newFreq_), rateBasis_, fraction(discountRate_)));
    long double g = futureValue_.FVLumpSum(horizon_, false, a, c) - a;
    if (discountRate_ > 0)
        g = TequPV::PVLumpSum(horizon_, false, g, c);
    if (currentBalance_ - newAmount_ > 0)
        g = -g;
    if (investDifference_ == YesNo::No && g > 0)
        g = 0;
    differenceInvestGain_ = cents(checkedFinite(g));
}

// Both costs are after tax already: the lost deduction is not counted again.
void TRefinanceAnalysis::bottomLine() {
    const double amortizedPoints =
        points_ > 0 && pointsAre_ == PointsPaid::Amortized ? points_ : 0.0;
    netSavings_ = cents(static_cast<long double>(currentCost_) - newCost_ - amortizedPoints +
                        paymentInvestGain_ + differenceInvestGain_);
}

void TRefinanceAnalysis::buildNarrative() {
    std::vector<std::string> lines;
    auto add = [&](const std::string& paragraph) {
        for (auto& line : wordWrap(paragraph, narrativeWidth))
            lines.push_back(std::move(line));
    };
    add(paragraph1());
    lines.emplace_back();
    add(paragraph2());
    lines.emplace_back();
    add(paragraph3());
    narrative_ = std::move(lines);
}

std::string TRefinanceAnalysis::paragraph1() const {
    std::string p = "     By the time you sell after " + std::to_string(yearsToSale_) +
                    " years, you'll have paid down " + M(currentPrincipalPaid_) +
                    " under your current loan, or " + M(newPrincipalPaid_) +
                    " under the possible refinancing. ";
    if (discountRate_ > 0) {
        char rate[64];
        std::snprintf(rate, sizeof rate, "%.f", static_cast<double>(discountRate_));
        p += "The amounts used in this analysis are discounted to today's dollars. The assumed "
             "discount rate is ";
        p += rate;
        p += "%.";
    } else {
        p += "The amounts used in this analysis are NOT discounted since no discount rate was "
             "entered. ";
    }
    if (newApr_ > 0) {
        char apr[64];
        std::snprintf(apr, sizeof apr, "%.3f", static_cast<double>(newApr_));
        p += std::string(p.back() == ' ' ? "" : " ") +
             "The annual percentage rate of the possible refinancing, with its points and "
             "closing costs, is " +
             apr + "%.";
    }
    return p;
}

std::string TRefinanceAnalysis::paragraph2() const {
    const bool taxed = isDeductible() && taxRate_ != 0;
    const bool amortizedPoints = points_ > 0 && pointsAre_ == PointsPaid::Amortized;
    const std::string taxSentence = ". However, the interest savings will increase "
                                    "your taxes by " +
                                    M(taxCost_) + " due to the lost deduction. ";
    std::string p;
    if (currentBalance_ >= newAmountEntered_ && currentCost_ >= newCost_) {
        p = "     Your current financing will cost you " + M(currentCost_) +
            ". The possible refinancing will cost you " + M(newCost_) + ".";
        if (points_ > 0 && pointsAre_ == PointsPaid::WithFirst && closingCosts_ > 0)
            p += " The cost for the possible financing includes " + M(points_) +
                 " for points and " + M(closingCosts_) + " in miscellaneous closing costs.";
        else if (points_ > 0 && pointsAre_ == PointsPaid::WithFirst)
            p += " The cost for the possible financing includes " + M(points_) + " for points.";
        else if (closingCosts_ > 0)
            p += " The cost for the possible financing includes " + M(closingCosts_) +
                 " in miscellaneous closing costs.";
        if (taxed)
            p += " (After tax considerations.)";
        p += " So considering just the differences between the two loans: after tax "
             "considerations, and other related closing costs you will ";
        if (taxed) {
            p += "SAVE " + M(currentCost_ - newCost_) + taxSentence;
        } else {
            p += "SAVE " + M(currentCost_ - newCost_) + ".";
            if (amortizedPoints)
                p += " However, the points which are being amortized will reduce the savings by "
                     "another " +
                     M(points_) + ". So net savings after amortized points will be " +
                     M(currentCost_ - (newCost_ + points_)) + ".";
        }
    } else if (currentBalance_ >= newAmountEntered_) {
        p = "     Your current financing will cost you " + M(currentCost_) +
            ". The possible refinancing will cost you " + M(newCost_) + ".  You will LOSE " +
            M(currentCost_ - newCost_) + ". ";
        if (points_ > 0 && pointsAre_ == PointsPaid::WithFirst)
            p += " This includes " + M(points_) +
                 " in points, payable at the time you refinance the loan. ";
        else if (points_ > 0)
            p += " To this, you must add " + M(points_) +
                 " in points which are being amortized for a total loss of " +
                 M(currentCost_ - (newCost_ + points_)) + ". ";
        if (isDeductible() && taxRate_ > 0)
            p += "(These values are after the impact of taxes.) ";
    } else {
        p = "     Looking at just the difference between the two loans, your current financing "
            "will cost you " +
            M(currentCost_) + ". The possible refinancing will cost you " + M(newCost_) + ".";
        if (currentCost_ > newCost_) {
            p += " Therefore, with no other considerations, the possible refinancing will cost " +
                 M(currentCost_ - newCost_) +
                 " less than the current financing. This is even considering that you would be "
                 "borrowing " +
                 M(newAmount_ - currentBalance_) + " more under the proposed financing.";
            if (investDifference_ == YesNo::Yes)
                p += " You have selected to invest the additional amount borrowed. This will "
                     "give you a gain of " +
                     M(differenceInvestGain_);
            else
                p += " You have choosen not to invest the additional amount borrowed.";
        } else {
            p += " Therefore, with no other considerations, the possible refinancing will cost " +
                 M(newCost_ - currentCost_) + " more than the current financing";
            if (amortizedPoints)
                p += " plus the " + M(points_) +
                     " in points which were being amortized as part of the possible "
                     "financing. So the possible financing PLUS the amortized points will cost " +
                     M(newCost_ - currentCost_ + points_) + " more than the current financing";
            p += ".";
            if (sameAmountCost_ > currentCost_)
                p += " Furthermore, even looking at just the " + M(currentBalance_) +
                     " that your current mortgage covers, you'd be paying " + M(sameAmountCost_) +
                     ". This is still a loss of " + M(sameAmountCost_ - currentCost_) + ".";
            else
                p += " However, if you refinance: looking at just the " + M(currentBalance_) +
                     " that your current mortgage covers, you'd be paying " + M(sameAmountCost_) +
                     ", after allowing for taxes and closing costs.  Therefore, when comparing "
                     "the same amount of financing, you will save " +
                     M(currentCost_ - sameAmountCost_) +
                     " as a result of taking out the proposed "
                     "loan.";
        }
        if (taxed)
            p += taxSentence;
    }

    // continued in every case: what investing the differences earns
    if (paymentInvestGain_ >= 0 && discountRate_ > 0 && newPayment_ < currentPayment_)
        p += " Now, since the payments are LESS under the proposed refinancing than it is under "
             "the current financing, you could invest this difference. If the difference in the "
             "payments is invested, you will have an estimated gain of " +
             M(paymentInvestGain_) + " from the additional investment income.";
    else if (discountRate_ > 0 && currentPayment_ < newPayment_)
        p += " Now, since the payments are GREATER under the  proposed refinancing than they are "
             "under the current financing, you will LOSE an investment opportunity. That is, "
             "rather than pay a higher payment, you could forgo the refinancing and invest the "
             "difference. As a result of paying the higher amount, you will give up an "
             "estimated " +
             M(std::fabs(paymentInvestGain_)) + " in investment income.";
    if (newAmount_ < currentBalance_ && discountRate_ > 0)
        p += " By taking out a smaller loan, you are in effect, spending an extra " +
             M(currentBalance_ - newAmount_) +
             " up front to pay down your balance. If you had invested this money, it would have "
             "earned you in today's dollars: " +
             M(std::fabs(differenceInvestGain_)) + ".";
    else if (newAmount_ > currentBalance_ && differenceInvestGain_ != 0) {
        p += " By taking out a larger loan, you are borrowing extra capital that may be "
             "invested. Discounted to today's dollars, you will have a ";
        if (differenceInvestGain_ >= 0)
            p += "GAIN of " + M(differenceInvestGain_) +
                 " from the extra amount borrowed. (This may or may not be enough to cover the "
                 "incremental borrowing costs.)";
        else
            p += "LOSS of " + M(differenceInvestGain_);
    }
    return p;
}

// Differences below a cent are no difference.
std::string TRefinanceAnalysis::paragraph3() const {
    const double n = netSavings_;
    if (n >= 500)
        return "     Bottom line? Your total net SAVINGS will be " + M(n) +
               ". Why are you waiting? ";
    if (n >= 0.01)
        return "     Bottom line? Your total net SAVINGS will be " + M(n) +
               ". It hardly seems worth the trouble.";
    if (n <= -0.01)
        return "     Bottom line? Your total LOSS will be " + M(n) +
               ". We do not recommend you assume the possible refinancing.";
    return "Bottom line? There seems to be no difference between these two loans. It hardly "
           "seems worth the trouble.";
}

} // namespace quorvant
