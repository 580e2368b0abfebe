#include "equations/tequ_accelerated_pmt.h"

#include "equations/loan_exception.h"
#include "foundation/float_guard.h"
#include "foundation/rounding.h"

#include <cmath>

namespace quorvant {

namespace {

long double round2(long double value) {
    return RoundToDecimals(MoneyDecimals, static_cast<double>(value));
}

} // namespace

int TequAcceleratedPmt::SetInputs(std::int32_t term, std::int32_t startPeriod, int method,
                                  int timing, int comp, int freq, Money extra, double annualRate,
                                  Money amount) {
    // A negative amount, rate or term has no meaning here; a negative term
    // would never be reached by the period counter.
    if (MoneyToExtended(amount) < 0.0001L || !(annualRate >= 0.0001) || term <= 0)
        throw ELoanException(718);
    // A start period below 1 or a negative extra amount is no extra payment.
    if (MoneyToExtended(extra) < 0.0001L || startPeriod <= 0)
        throw ELoanException(716);
    term_ = term;
    startPeriod_ = startPeriod;
    method_ = method;
    timing_ = timing;
    comp_ = comp;
    freq_ = freq;
    extra_ = extra;
    annualRate_ = annualRate;
    amount_ = amount;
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
    if (method_ == amRuleOf78)
        throw ELoanException(714);
    if (method_ < amNormal || method_ > amRuleOf78)
        throw ELoanException(701);

    const long double i = rateConv_.PeriodicRate(freq_, comp_, basis_, annualRate_ / 100.0);
    const long double b = MoneyToExtended(amount_);
    const bool advance = timing_ != 0;
    std::int32_t counter = 0;
    long double balance = b;
    long double regular = 0;
    long double accelerated = 0;

    // One more period paid: the extra amount goes with it once its period has come.
    auto applyExtra = [&] {
        if (counter >= startPeriod_)
            balance = (balance * MoneyScale - extra_) / MoneyScale;
    };
    // The loop runs while the loan is open and its term not over; the
    // counter can never pass the term.
    auto running = [&] { return balance > 0 && counter < term_; };

    switch (method_) {
    case amFixedPrincipal: {
        const long double d = b / term_;
        long double u = advance ? b - d : b;
        do {
            regular += round2(i * u);
            u -= d;
        } while (u > 0.1L);
        if (advance) {
            ++counter;
            balance = b - d;
            applyExtra();
        }
        while (running()) {
            ++counter;
            accelerated += round2(i * balance);
            balance -= d;
            applyExtra();
        }
        periodsToPayOff_ = counter;
        interestSaved_ = roundHalfEvenToInt64((regular - accelerated) * MoneyScale);
        return;
    }
    case amNoInterest:
        while (running()) {
            ++counter;
            balance -= b / term_;
            applyExtra();
        }
        periodsToPayOff_ = counter;
        return;
    default:
        break;
    }

    long double payment = 0;
    if (method_ == amInterestOnly) {
        payment = round2(b * i);
        regular = (advance ? term_ - 1 : term_) * payment;
        if (advance) {
            ++counter;
            applyExtra();
        }
    } else {
        // Normal and Canadian: the level payment of the timing chosen, so
        // that without extra payments the simulation repeats the regular loan.
        loan_.SetInputs(term_, advance ? 1 : 0, amount_, static_cast<double>(i), 0, method_);
        regularPayment_ = loan_.Payment();
        payment = MoneyToExtended(regularPayment_);
        regular = RegularInterest(term_, regularPayment_, amount_);
        if (advance) {
            ++counter;
            balance = b - payment;
            applyExtra();
        }
    }
    while (running()) {
        ++counter;
        const long double interest = round2(i * balance);
        balance = balance + interest - payment;
        applyExtra();
        accelerated += interest;
    }
    periodsToPayOff_ = counter;
    interestSaved_ = roundHalfEvenToInt64((regular - accelerated) * MoneyScale);
}

} // namespace quorvant
