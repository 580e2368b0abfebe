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
    in_ = in;
    return in_.Method;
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
    if (in_.Method == AmortizingMethod::RuleOf78)
        throw ELoanException(714);
    if (in_.Method > AmortizingMethod::RuleOf78)
        throw ELoanException(701);

    const long double i = rateConv_.PeriodicRate(
        codes::code(in_.PmtFreq), codes::code(in_.CompFreq), basis_, in_.AnnualRate / 100.0);
    const bool advance = in_.Timing == PaymentTiming::Advance;
    // What each period pays besides its interest (Fixed Principal), or in
    // all (the level payments).
    Money principalPart = 0;
    Money payment = 0;
    switch (in_.Method) {
    case AmortizingMethod::FixedPrincipal:
    case AmortizingMethod::NoInterest:
        principalPart = cents(static_cast<long double>(in_.Amount) / in_.Term);
        break;
    case AmortizingMethod::InterestOnly:
        payment = cents(static_cast<long double>(in_.Amount) * i);
        break;
    default:
        // Normal and Canadian: the level payment of the timing chosen
        loan_.SetInputs({.Term = in_.Term,
                         .Timing = in_.Timing,
                         .Amount = in_.Amount,
                         .Rate = static_cast<double>(i),
                         .Payment = 0,
                         .Method = in_.Method});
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
        Money balance = in_.Amount;
        Money interest = 0;
        auto applyExtra = [&] {
            if (withExtra && counter >= in_.StartPeriod)
                balance -= in_.Extra;
        };
        if (advance) {
            // the first payment falls before any interest accrues
            ++counter;
            balance -= in_.Method == AmortizingMethod::InterestOnly
                           ? 0
                           : (principalPart != 0 ? principalPart : payment);
            applyExtra();
        }
        while (balance > 0 && counter < in_.Term) {
            ++counter;
            const Money charged = in_.Method == AmortizingMethod::NoInterest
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
