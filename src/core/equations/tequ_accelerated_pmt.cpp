#include "core/equations/tequ_accelerated_pmt.h"

#include "core/equations/loan_exception.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/rounding.h"

#include <cmath>

namespace quorvant {

namespace {

// To the cent, halves away from zero, as the schedules round interest.
Money cents(long double units) {
    return RoundToCentMoney(units / MoneyScale);
}

} // namespace

AmortizingMethod TequAcceleratedPmt::SetInputs(const TAcceleratedPmtInputs& in) {
    // A negative amount, rate or term has no meaning here; a negative term
    // would never be reached by the period counter.
    if (MoneyToExtended(in.Amount) < 0.0001L || !(in.AnnualRate >= 0.0001) || in.Term <= 0)
        throw ELoanException(718);
    // A start period below 1 or a negative extra amount is no extra payment.
    if (MoneyToExtended(in.Extra) < 0.0001L || in.StartPeriod <= 0)
        throw ELoanException(716);
    term_ = in.Term;
    startPeriod_ = in.StartPeriod;
    method_ = in.Method;
    timing_ = in.Timing;
    comp_ = in.CompFreq;
    freq_ = in.PmtFreq;
    extra_ = in.Extra;
    annualRate_ = in.AnnualRate;
    amount_ = in.Amount;
    return method_;
}

double TequAcceleratedPmt::RegularInterest(std::int32_t term, Money payment, Money amount) {
    return static_cast<double>((static_cast<long double>(term) * payment - amount) / MoneyScale);
}

void TequAcceleratedPmt::Calculate() {
    guardedCalculation([this] { calculate(); });
}

void TequAcceleratedPmt::calculate() {
    periodsToPayOff_ = 0;
    interestSaved_ = 0;
    regularPayment_ = 0;
    if (method_ == AmortizingMethod::RuleOf78)
        throw ELoanException(714);
    if (method_ > AmortizingMethod::RuleOf78)
        throw ELoanException(701);

    const long double i =
        rateConv_.PeriodicRate(codes::code(freq_), codes::code(comp_), basis_, annualRate_ / 100.0);
    const bool advance = timing_ == PaymentTiming::Advance;
    // What each period pays besides its interest (Fixed Principal), or in
    // all (the level payments).
    Money principalPart = 0;
    Money payment = 0;
    switch (method_) {
    case AmortizingMethod::FixedPrincipal:
    case AmortizingMethod::NoInterest:
        principalPart = cents(static_cast<long double>(amount_) / term_);
        break;
    case AmortizingMethod::InterestOnly:
        payment = cents(static_cast<long double>(amount_) * i);
        break;
    default:
        // Normal and Canadian: the level payment of the timing chosen
        loan_.SetInputs({.Term = term_,
                         .Timing = timing_,
                         .Amount = amount_,
                         .Rate = static_cast<double>(i),
                         .Payment = 0,
                         .Method = method_});
        regularPayment_ = loan_.Payment();
        payment = regularPayment_;
        break;
    }

    // The loan replayed in money units, period by period, with interest
    // rounded to the cent; the extra amount goes with each payment from its
    // period on. The last payment settles the balance, so the interest of
    // the loan is the sum of the periods' interest. Returns the interest and
    // sets the periods the loan runs.
    auto replay = [&](bool withExtra, std::int32_t& periods) {
        std::int32_t counter = 0;
        Money balance = amount_;
        Money interest = 0;
        auto applyExtra = [&] {
            if (withExtra && counter >= startPeriod_)
                balance -= extra_;
        };
        if (advance) {
            // the first payment falls before any interest accrues
            ++counter;
            balance -= method_ == AmortizingMethod::InterestOnly
                           ? 0
                           : (principalPart != 0 ? principalPart : payment);
            applyExtra();
        }
        while (balance > 0 && counter < term_) {
            ++counter;
            const Money charged = method_ == AmortizingMethod::NoInterest
                                      ? 0
                                      : cents(i * static_cast<long double>(balance));
            const Money paid = principalPart != 0 ? principalPart + charged : payment;
            balance = balance + charged - paid;
            applyExtra();
            interest += charged;
        }
        periods = counter;
        return interest;
    };
    std::int32_t regularPeriods = 0;
    const Money regular = replay(false, regularPeriods);
    const Money accelerated = replay(true, periodsToPayOff_);
    interestSaved_ = regular - accelerated;
}

} // namespace quorvant
