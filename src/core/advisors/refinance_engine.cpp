/*
 * Compares keeping a current loan with refinancing it, up to the sale of the asset. Analyse copies
 * and trims the inputs, validates them and fixes the horizon in periods. It then runs loanCosts,
 * paymentInvestment, differenceInvestment and bottomLine in that order, each reading the figures
 * in out_ that the step before it filled. Finally it solves the new loan's APR and word-wraps a
 * three-paragraph narrative from those figures. A single schedule_ is rerun for each loan, so
 * interestWithin and balanceAfter read only the loan that runSchedule built last.
 */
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
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. The text is cut
    // just before the byte that starts the 31st character, so a multibyte character is never
    // split, and text of 30 characters or fewer comes back whole.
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
    // For example, a stored 3.21 gives 0.0321.
    return RateFromFloat(percent) / 100.0L;
}

} // namespace

void TRefinanceAnalysis::Analyse(const TRefinanceInputs& in) {
    // in_ keeps the trimmed copy, and every later step reads in_ rather than `in`.
    in_ = in;
    in_.Asset = cut30(in.Asset);
    in_.NewLender = cut30(in.NewLender);
    in_.CurrentLender = cut30(in.CurrentLender);
    // This starts as the entered amount; loanCosts adds the points to it when they are amortized.
    out_.NewAmount = in.NewAmount;

    // A rejected input throws here, before the figures below are reset.
    validate();
    out_.Points = 0;
    out_.CurrentPayment = out_.NewPayment = 0;
    out_.NewApr = 0;
    out_.CurrentCost = out_.NewCost = out_.SameAmountCost = out_.InterestSaving = 0;
    out_.PaymentInvestGain = out_.DifferenceInvestGain = out_.TaxCost = 0;
    out_.CurrentPrincipalPaid = out_.NewPrincipalPaid = out_.NetSavings = 0;

    // Horizon example: 12 periods a year, terms of 360 and 180, and a sale after 7 years give
    // min(360, 84) = 84. The current loan's frequency is used, which validate has made equal in
    // periods per year to the new loan's.
    const int ppy = PeriodsPerYear(codes::code(in_.CurrentFreq));
    int horizon = std::max<int>(in_.CurrentTerm, in_.NewTerm);
    if (ppy * in_.YearsToSale < horizon)
        horizon = ppy * in_.YearsToSale;
    out_.Horizon = static_cast<std::int16_t>(horizon);

    // The order matters: loanCosts sets both payments, the after-tax points and the costs that the
    // later steps and bottomLine read.
    guardedCalculation([this] {
        loanCosts();
        paymentInvestment();
        differenceInvestment();
        bottomLine();
    });
    // This runs after the payments are known, because the APR schedule uses NewPayment; its solver
    // errors are caught inside.
    newLoanApr();
    buildNarrative();
}

void TRefinanceAnalysis::newLoanApr() {
    // A regular schedule from a day the periods step from evenly: payments
    // on the 1st (twice a month on the 1st and the 16th), whole unit-periods
    // apart.
    TAprInputs in;
    in.start = DMYtoDate(1, 1, 2001);
    in.unitPeriod = in_.NewFreq;
    // The entered amount is used, without amortized points, less closing costs, so amortized
    // points lie inside the payments but not in the amount financed.
    in.amountFinanced = static_cast<long double>(in_.NewAmount) - in_.ClosingCosts;
    // Points paid with the first payment raise only the first payment of the APR schedule.
    const long double points =
        in_.PointsAre == PointsPaid::WithFirst ? cents(fraction(in_.PointsPct) * in_.NewAmount) : 0;
    TcalcDateMath dates;
    Date date = in.start;
    // Each date steps one unit period on from the previous one, and the first of them is recorded
    // as the first payment date.
    for (int k = 0; k < in_.NewTerm; ++k) {
        date = dates.NextPaymentDate(codes::code(in_.NewFreq), date, NoAdjustment, 1);
        if (k == 0)
            dates.SetFirstPaymentDate(date);
        in.payments.push_back({date, out_.NewPayment + (k == 0 ? points : 0)});
    }
    try {
        // The APR is rounded to three decimals, the precision paragraph1 prints it at.
        out_.NewApr = RoundAtDigit(3, SolveApr(in).annualRate);
    } catch (const EQuorvantError&) {
        out_.NewApr = 0; // a loan with no rate (nothing financed): no line for it
    }
}

void TRefinanceAnalysis::validate() const {
    const int currentPpy = PeriodsPerYear(codes::code(in_.CurrentFreq));
    const int newPpy = PeriodsPerYear(codes::code(in_.NewFreq));
    // Integer division: 491 monthly periods / 12 = 40 passes, while 492 gives 41 and raises 114.
    // The checks run in this order, so the first failing rule decides the code.
    if (in_.CurrentTerm / currentPpy > 40)
        throw EAdvisorException(114);
    if (in_.NewTerm / newPpy > 40)
        throw EAdvisorException(115);
    // Both schedules are indexed by one horizon counted in the current loan's periods, so their
    // periods per year must agree.
    if (currentPpy != newPpy)
        throw EAdvisorException(116);
    if (in_.CurrentTerm == 0)
        throw EAdvisorException(117);
    if (in_.NewTerm == 0)
        throw EAdvisorException(118);
    if (in_.CurrentRate == 0)
        throw EAdvisorException(119);
    if (in_.NewRate == 0)
        throw EAdvisorException(120);
    if (in_.YearsToSale < 1)
        throw EAdvisorException(121);
}

// Each call replaces the one schedule, so a loan's interest and balance must be read before the
// next loan is run.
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
    // The index is zero-based: k = 60 reads row 59, the 60th payment, and a schedule shorter than
    // k is read at its last row.
    const int i = std::min(k - 1, schedule_.LastIndex());
    if (in_.DiscountRate > 0) {
        // The schedule gets the stored percent as RateFromFloat reads it, without the division by
        // 100 that fraction applies.
        schedule_.DiscountRate = static_cast<double>(RateFromFloat(in_.DiscountRate));
        return cents(schedule_.PVOfInterest(i));
    }
    // Without a discount rate, the cumulative interest to row i is used as it stands.
    return schedule_.CumInterestAt(i);
}

double TRefinanceAnalysis::balanceAfter(int k) const {
    // A negative balance at the read row counts as nothing left owing.
    return std::max(0.0, schedule_.BalanceAt(std::min(k - 1, schedule_.LastIndex())));
}

void TRefinanceAnalysis::loanCosts() {
    // This is the after-tax factor: a 28 % tax rate gives 0.72.
    const double t = static_cast<double>(1.0L - fraction(in_.TaxRate));
    // the current loan
    const long double r1 =
        rateConv_.PeriodicRate(codes::code(in_.CurrentFreq), codes::code(in_.CurrentFreq),
                               rateBasis_, fraction(in_.CurrentRate));
    // The payment is the level payment to the cent at the periodic rate, then run through its own
    // schedule.
    out_.CurrentPayment =
        MoneyToFloat(LevelPayment(in_.CurrentTerm, r1, MoneyFromFloat(in_.CurrentBalance)));
    runSchedule(in_.CurrentBalance, out_.CurrentPayment, in_.CurrentRate, in_.CurrentTerm,
                in_.CurrentFreq);
    const int k1 = std::min<int>(in_.CurrentTerm, out_.Horizon);
    out_.CurrentCost = interestWithin(k1);
    out_.InterestSaving = out_.CurrentCost;
    const double b1 = balanceAfter(k1);
    if (isDeductible())
        out_.CurrentCost = cents(out_.CurrentCost * t);
    out_.CurrentPrincipalPaid = cents(in_.CurrentBalance - b1);

    // the new loan
    out_.Points = cents(fraction(in_.PointsPct) * out_.NewAmount);
    const long double r2 = rateConv_.PeriodicRate(
        codes::code(in_.NewFreq), codes::code(in_.NewFreq), rateBasis_, fraction(in_.NewRate));
    // Financed points raise the new loan's payment, interest and principal paid. They are left out
    // of NewCost below and subtracted in bottomLine instead.
    if (in_.PointsAre == PointsPaid::Amortized)
        out_.NewAmount += out_.Points;
    out_.NewPayment = MoneyToFloat(LevelPayment(in_.NewTerm, r2, MoneyFromFloat(out_.NewAmount)));
    runSchedule(out_.NewAmount, out_.NewPayment, in_.NewRate, in_.NewTerm, in_.NewFreq);
    const int k2 = std::min<int>(in_.NewTerm, out_.Horizon);
    out_.NewCost = interestWithin(k2);
    out_.InterestSaving = cents(out_.InterestSaving - out_.NewCost);
    const double b2 = balanceAfter(k2);
    if (isDeductible())
        out_.NewCost = cents(out_.NewCost * t);

    // points after tax: paid with the first payment they are deducted at
    // once; financed, the share deducted within the horizon
    auto pointsAfterTax = [&](double points) {
        if (!isDeductible())
            return points;
        if (in_.PointsAre == PointsPaid::WithFirst)
            return cents(points * t);
        // Financed points are deducted in proportion to the periods within the horizon: 2000 of
        // points, k2 = 60, NewTerm = 360 and t = 0.72 give 2000 × 60 / 360 × 0.72 = 240.
        return cents(static_cast<long double>(points) * k2 / in_.NewTerm * t);
    };
    // From here Points holds the after-tax figure, which bottomLine and the narrative use.
    out_.Points = pointsAfterTax(out_.Points);
    out_.NewCost += in_.ClosingCosts;
    if (in_.PointsAre != PointsPaid::Amortized)
        out_.NewCost += out_.Points;
    // The penalty counts only when the sale falls before the new loan's last period.
    if (k2 < in_.NewTerm)
        out_.NewCost += in_.PrepaymentPenalty; // the new loan is still running at the sale
    out_.NewCost = cents(out_.NewCost);
    out_.NewPrincipalPaid = cents(out_.NewAmount - b2);

    // a new loan of just the current balance, costed as the new loan is
    if (in_.CurrentBalance < in_.NewAmount) {
        double g = in_.PointsAre == PointsPaid::Amortized
                       ? cents(fraction(in_.PointsPct) * in_.CurrentBalance)
                       : 0.0;
        out_.SameAmountPayment =
            MoneyToFloat(LevelPayment(in_.NewTerm, r2, MoneyFromFloat(in_.CurrentBalance + g)));
        runSchedule(in_.CurrentBalance + g, out_.SameAmountPayment, in_.NewRate, in_.NewTerm,
                    in_.NewFreq);
        // g is recomputed as points on the current balance in every points mode, so SameAmountCost
        // includes points however they are paid.
        g = cents(fraction(in_.PointsPct) * in_.CurrentBalance);
        double interest = interestWithin(k2);
        if (isDeductible())
            interest = cents(interest * t);
        out_.SameAmountCost = cents(interest + in_.ClosingCosts + pointsAfterTax(g));
    }
    // TaxCost is the tax on the pre-tax interest saved. The after-tax costs already include it, so
    // it is only reported.
    if (isDeductible() && in_.TaxRate != 0)
        out_.TaxCost = cents(fraction(in_.TaxRate) * out_.InterestSaving);
}

void TRefinanceAnalysis::paymentInvestment() {
    // When the payments differ by less than a cent, PaymentInvestGain keeps the 0 that Analyse
    // set.
    const double d = std::fabs(out_.CurrentPayment - out_.NewPayment);
    if (d < 0.01)
        return;
    const int m1 = std::min<int>(out_.Horizon, in_.CurrentTerm);
    const int m2 = std::min<int>(out_.Horizon, in_.NewTerm);
    // This one periodic rate, from the discount rate, both grows the invested sums and discounts
    // the gain.
    const double i = static_cast<double>(
        rateConv_.PeriodicRate(codes::code(in_.CurrentFreq), codes::code(in_.CurrentFreq),
                               rateBasis_, fraction(in_.DiscountRate)));
    auto fv = [&](int n, long double x) { return futureValue_.FVLumpSum(n, false, x, i); };
    auto pv = [&](int n, long double x) { return TequPV::PVLumpSum(n, false, x, i); };
    // the gain in whole cents, so that no gain is exactly 0
    // Investing the difference gains when the new payment is the smaller.
    const long double sign = out_.NewPayment > out_.CurrentPayment ? -1.0L : 1.0L;
    long double gain = 0;
    // When both loans run equally long within the horizon, each period's difference is invested
    // until period m1.
    if (m1 == m2) {
        long double s = 0, a = d;
        for (int j = 1; j <= m1; ++j) {
            s += fv(m1 - j, d);
            // With a deductible tax rate, after each deposit the running sum's excess over `a` is
            // taxed at the tax rate, and `a` becomes the taxed sum plus one more difference.
            if (isDeductible() && in_.TaxRate > 0) {
                s -= (s - a) * fraction(in_.TaxRate);
                a = s + d;
            }
        }
        if (out_.Horizon > m1)
            s = fv(out_.Horizon - m1, s);
        // The gain is the grown sum less the m1 × d paid into it.
        gain = cents(s - m1 * static_cast<long double>(d));
        if (in_.DiscountRate > 0)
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
        // After the current loan would have ended, refinancing still takes the whole new payment
        // each period, valued at period m2.
        for (int j = m1 + 1; j <= m2; ++j)
            after += fv(m2 - j, out_.NewPayment);
        both -= m1 * static_cast<long double>(d);
        after -= (m2 - m1) * static_cast<long double>(out_.NewPayment);
        // The sign applies only to the difference series. The forgone new payments always count
        // against refinancing.
        gain = cents(sign * both - after);
        if (in_.DiscountRate > 0)
            gain = pv(m2, gain);
    } else {
        // When the current loan runs longer within the horizon, only the m2 periods in which both
        // loans run are invested, valued at m2.
        long double s = 0;
        for (int j = 1; j <= m2; ++j)
            s += fv(m2 - j, d);
        gain = cents(s - m2 * static_cast<long double>(d));
        if (in_.DiscountRate > 0)
            gain = pv(m2, gain);
        gain *= sign;
    }
    out_.PaymentInvestGain = cents(checkedFinite(gain));
}

void TRefinanceAnalysis::differenceInvestment() {
    // The entered new amount is used here, without amortized points.
    const double a = std::fabs(in_.CurrentBalance - in_.NewAmount);
    if (a < 0.01)
        return;
    const double c = static_cast<double>(
        rateConv_.PeriodicRate(codes::code(in_.NewFreq), codes::code(in_.NewFreq), rateBasis_,
                               fraction(in_.DiscountRate)));
    // The gain is the growth of the amount difference over the whole horizon, discounted back when
    // a discount rate is given.
    long double g = futureValue_.FVLumpSum(out_.Horizon, false, a, c) - a;
    if (in_.DiscountRate > 0)
        g = TequPV::PVLumpSum(out_.Horizon, false, g, c);
    // A smaller new loan means cash paid up front, so the growth it could have earned becomes a
    // loss.
    if (in_.CurrentBalance - out_.NewAmount > 0)
        g = -g;
    // Choosing not to invest drops only a gain; a loss from borrowing less still counts.
    if (in_.InvestDifference == YesNo::No && g > 0)
        g = 0;
    out_.DifferenceInvestGain = cents(checkedFinite(g));
}

// Both costs are after tax already: the lost deduction is not counted again.
void TRefinanceAnalysis::bottomLine() {
    // Points holds the after-tax figure here.
    const double amortizedPoints =
        out_.Points > 0 && in_.PointsAre == PointsPaid::Amortized ? out_.Points : 0.0;
    // For example, 40000 − 35000 − 500 + 1200 − 300 gives net savings of 5400.
    out_.NetSavings = cents(static_cast<long double>(out_.CurrentCost) - out_.NewCost -
                            amortizedPoints + out_.PaymentInvestGain + out_.DifferenceInvestGain);
}

void TRefinanceAnalysis::buildNarrative() {
    std::vector<std::string> lines;
    auto add = [&](const std::string& paragraph) {
        // Each paragraph is wrapped to narrativeWidth, and an empty line separates the paragraphs.
        for (auto& line : wordWrap(paragraph, narrativeWidth))
            lines.push_back(std::move(line));
    };
    add(paragraph1());
    lines.emplace_back();
    add(paragraph2());
    lines.emplace_back();
    add(paragraph3());
    out_.Narrative = std::move(lines);
}

std::string TRefinanceAnalysis::paragraph1() const {
    std::string p = "     By the time you sell after " + std::to_string(in_.YearsToSale) +
                    " years, you'll have paid down " + M(out_.CurrentPrincipalPaid) +
                    " under your current loan, or " + M(out_.NewPrincipalPaid) +
                    " under the possible refinancing. ";
    if (in_.DiscountRate > 0) {
        char rate[64];
        // "%.f" prints the discount rate with no decimals.
        std::snprintf(rate, sizeof rate, "%.f", static_cast<double>(in_.DiscountRate));
        p += "The amounts used in this analysis are discounted to today's dollars. The assumed "
             "discount rate is ";
        p += rate;
        p += "%.";
    } else {
        p += "The amounts used in this analysis are NOT discounted since no discount rate was "
             "entered. ";
    }
    if (out_.NewApr > 0) {
        char apr[64];
        std::snprintf(apr, sizeof apr, "%.3f", static_cast<double>(out_.NewApr));
        // A space is added only when the previous sentence did not end with one.
        p += std::string(p.back() == ' ' ? "" : " ") +
             "The annual percentage rate of the possible refinancing, with its points and "
             "closing costs, is " +
             apr + "%.";
    }
    return p;
}

std::string TRefinanceAnalysis::paragraph2() const {
    const bool taxed = isDeductible() && in_.TaxRate != 0;
    const bool amortizedPoints = out_.Points > 0 && in_.PointsAre == PointsPaid::Amortized;
    // the interest saved is a deduction lost: the after-tax costs count it
    const std::string taxSentence = " The interest saved means " + M(out_.TaxCost) +
                                    " more in taxes (a smaller deduction); the after-tax "
                                    "figures above already count it. ";
    // points paid at closing, before and after their deduction
    const std::string points = taxed && in_.PointsAre == PointsPaid::WithFirst
                                   ? M(out_.Points) + " for points after tax (" +
                                         M(cents(fraction(in_.PointsPct) * out_.NewAmount)) +
                                         " before the deduction)"
                                   : M(out_.Points) + " for points";
    const std::string closing = M(in_.ClosingCosts) + " in miscellaneous closing costs" +
                                (taxed ? " (not deductible)" : "");
    std::string p;
    // There are three cases: not borrowing more and no dearer; not borrowing more but dearer; and
    // borrowing more.
    if (in_.CurrentBalance >= in_.NewAmount && out_.CurrentCost >= out_.NewCost) {
        p = "     Your current financing will cost you " + M(out_.CurrentCost) +
            ". The possible refinancing will cost you " + M(out_.NewCost) + ".";
        if (out_.Points > 0 && in_.PointsAre == PointsPaid::WithFirst && in_.ClosingCosts > 0)
            p +=
                " The cost for the possible financing includes " + points + " and " + closing + ".";
        else if (out_.Points > 0 && in_.PointsAre == PointsPaid::WithFirst)
            p += " The cost for the possible financing includes " + points + ".";
        else if (in_.ClosingCosts > 0)
            p += " The cost for the possible financing includes " + closing + ".";
        if (taxed)
            p += " (Both costs are after tax: the interest less its deduction.)";
        p += " So considering just the differences between the two loans: after tax "
             "considerations, and other related closing costs you will ";
        if (taxed) {
            p += "SAVE " + M(out_.CurrentCost - out_.NewCost) + "." + taxSentence;
        } else {
            p += "SAVE " + M(out_.CurrentCost - out_.NewCost) + ".";
            if (amortizedPoints)
                p += " However, the points which are being amortized will reduce the savings by "
                     "another " +
                     M(out_.Points) + ". So net savings after amortized points will be " +
                     M(out_.CurrentCost - (out_.NewCost + out_.Points)) + ".";
        }
    } else if (in_.CurrentBalance >= in_.NewAmount) {
        // Here CurrentCost − NewCost is negative, and that negative difference is what follows
        // LOSE.
        p = "     Your current financing will cost you " + M(out_.CurrentCost) +
            ". The possible refinancing will cost you " + M(out_.NewCost) + ".  You will LOSE " +
            M(out_.CurrentCost - out_.NewCost) + ". ";
        if (out_.Points > 0 && in_.PointsAre == PointsPaid::WithFirst)
            p += " This includes " + M(out_.Points) +
                 " in points, payable at the time you refinance the loan. ";
        else if (out_.Points > 0)
            p += " To this, you must add " + M(out_.Points) +
                 " in points which are being amortized for a total loss of " +
                 M(out_.CurrentCost - (out_.NewCost + out_.Points)) + ". ";
        if (isDeductible() && in_.TaxRate > 0)
            p += "(These values are after the impact of taxes.) ";
    } else {
        // This case holds only when more is borrowed, the same condition under which loanCosts
        // computes SameAmountCost.
        p = "     Looking at just the difference between the two loans, your current financing "
            "will cost you " +
            M(out_.CurrentCost) + ". The possible refinancing will cost you " + M(out_.NewCost) +
            ".";
        if (out_.CurrentCost > out_.NewCost) {
            p += " Therefore, with no other considerations, the possible refinancing will cost " +
                 M(out_.CurrentCost - out_.NewCost) +
                 " less than the current financing. This is even considering that you would be "
                 "borrowing " +
                 M(out_.NewAmount - in_.CurrentBalance) + " more under the proposed financing.";
            if (in_.InvestDifference == YesNo::Yes)
                p += " You have selected to invest the additional amount borrowed. This will "
                     "give you a gain of " +
                     M(out_.DifferenceInvestGain);
            else
                p += " You have choosen not to invest the additional amount borrowed.";
        } else {
            p += " Therefore, with no other considerations, the possible refinancing will cost " +
                 M(out_.NewCost - out_.CurrentCost) + " more than the current financing";
            if (amortizedPoints)
                p += " plus the " + M(out_.Points) +
                     " in points which were being amortized as part of the possible "
                     "financing. So the possible financing PLUS the amortized points will cost " +
                     M(out_.NewCost - out_.CurrentCost + out_.Points) +
                     " more than the current financing";
            p += ".";
            if (out_.SameAmountCost > out_.CurrentCost)
                p += " Furthermore, even looking at just the " + M(in_.CurrentBalance) +
                     " that your current mortgage covers, you'd be paying " +
                     M(out_.SameAmountCost) + ". This is still a loss of " +
                     M(out_.SameAmountCost - out_.CurrentCost) + ".";
            else
                p += " However, if you refinance: looking at just the " + M(in_.CurrentBalance) +
                     " that your current mortgage covers, you'd be paying " +
                     M(out_.SameAmountCost) +
                     ", after allowing for taxes and closing costs.  Therefore, when comparing "
                     "the same amount of financing, you will save " +
                     M(out_.CurrentCost - out_.SameAmountCost) +
                     " as a result of taking out the proposed "
                     "loan.";
        }
        if (taxed)
            p += taxSentence;
    }

    // continued in every case: what investing the differences earns
    if (out_.PaymentInvestGain >= 0 && in_.DiscountRate > 0 &&
        out_.NewPayment < out_.CurrentPayment)
        p += " Now, since the payments are LESS under the proposed refinancing than they are under "
             "the current financing, you could invest this difference. If the difference in the "
             "payments is invested, you will have an estimated gain of " +
             M(out_.PaymentInvestGain) + " from the additional investment income.";
    else if (in_.DiscountRate > 0 && out_.CurrentPayment < out_.NewPayment)
        p += " Now, since the payments are GREATER under the  proposed refinancing than they are "
             "under the current financing, you will LOSE an investment opportunity. That is, "
             "rather than pay a higher payment, you could forgo the refinancing and invest the "
             "difference. As a result of paying the higher amount, you will give up an "
             "estimated " +
             M(std::fabs(out_.PaymentInvestGain)) + " in investment income.";
    // This uses out_.NewAmount, which includes points when they are amortized.
    if (out_.NewAmount < in_.CurrentBalance && in_.DiscountRate > 0)
        p += " By taking out a smaller loan, you are in effect, spending an extra " +
             M(in_.CurrentBalance - out_.NewAmount) +
             " up front to pay down your balance. If you had invested this money, it would have "
             "earned you in today's dollars: " +
             M(std::fabs(out_.DifferenceInvestGain)) + ".";
    else if (out_.NewAmount > in_.CurrentBalance && out_.DifferenceInvestGain != 0) {
        p += " By taking out a larger loan, you are borrowing extra capital that may be "
             "invested. Discounted to today's dollars, you will have a ";
        if (out_.DifferenceInvestGain >= 0)
            p += "GAIN of " + M(out_.DifferenceInvestGain) +
                 " from the extra amount borrowed. (This may or may not be enough to cover the "
                 "incremental borrowing costs.)";
        else
            p += "LOSS of " + M(out_.DifferenceInvestGain);
    }
    return p;
}

// Differences below a cent are no difference.
std::string TRefinanceAnalysis::paragraph3() const {
    const double n = out_.NetSavings;
    // how the bottom line adds up, from the figures named above
    std::string sum = " It adds up as " + M(out_.CurrentCost) + " for the current financing less " +
                      M(out_.NewCost) + " for the possible refinancing";
    // The terms match bottomLine's sum, so the shown figures add up to the bottom line.
    if (out_.Points > 0 && in_.PointsAre == PointsPaid::Amortized)
        sum += ", less " + M(out_.Points) + " of amortized points";
    if (out_.PaymentInvestGain != 0)
        sum += std::string(out_.PaymentInvestGain > 0 ? ", plus " : ", less ") +
               M(std::fabs(out_.PaymentInvestGain)) + " from investing the payment difference";
    if (out_.DifferenceInvestGain != 0)
        sum += std::string(out_.DifferenceInvestGain > 0 ? ", plus " : ", less ") +
               M(std::fabs(out_.DifferenceInvestGain)) + " from the difference in amounts";
    sum += isDeductible() && in_.TaxRate != 0 ? ", all after tax." : ".";
    // Thresholds: 500 or more is urged, 499.99 down to 0.01 is called hardly worth it, and −0.01
    // or less is advised against.
    if (n >= 500)
        return "     Bottom line? Your total net SAVINGS will be " + M(n) +
               ". Why are you waiting?" + sum;
    if (n >= 0.01)
        return "     Bottom line? Your total net SAVINGS will be " + M(n) +
               ". It hardly seems worth the trouble." + sum;
    if (n <= -0.01)
        return "     Bottom line? Your total LOSS will be " + M(n) +
               ". We do not recommend you assume the possible refinancing." + sum;
    // NetSavings is a whole number of cents, so only 0 reaches this line, and no sum is shown.
    return "Bottom line? There seems to be no difference between these two loans. It hardly "
           "seems worth the trouble.";
}

} // namespace quorvant
