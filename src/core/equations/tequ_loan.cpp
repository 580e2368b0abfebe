#include "core/equations/tequ_loan.h"

#include "core/equations/loan_exception.h"
#include "core/equations/tequ_power.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/rounding.h"

#include <cfenv>
#include <cmath>
#include <vector>

namespace quorvant {

int TequLoan::SetInputs(const TLoanInputs& in) {
    calculated_ = false;
    amount_ = in.Amount;
    term_ = in.Term;
    termExact_ = in.Term;
    payment_ = in.Payment;
    timing_ = in.Timing;
    method_ = in.Method;
    rate_ = in.Method == AmortizingMethod::NoInterest ? 0.0 : in.Rate;

    int zeros = 0;
    int unknown = unknown_;
    if (std::llabs(amount_) < MoneyScale / 100) {
        ++zeros;
        unknown = luAmount;
    }
    if (termExact_ == 0) {
        ++zeros;
        unknown = luTerm;
    }
    if (method_ != AmortizingMethod::NoInterest && !(std::fabs(rate_) > 0)) {
        ++zeros;
        unknown = luRate;
    }
    if (std::llabs(payment_) < MoneyScale / 100) {
        ++zeros;
        unknown = luPayment;
    }
    if (zeros >= 2)
        throw ELoanException(708);
    if (zeros == 0 && unknown == luNone)
        unknown = luPayment;
    unknown_ = unknown;
    return unknown_;
}

void TequLoan::Calculate() {
    if (unknown_ < luAmount || unknown_ > luPayment)
        throw ELoanException(709);
    try {
        guardedCalculation([this] { CalculateUnguarded(); });
    } catch (...) {
        calculated_ = false;
        throw;
    }
}

void TequLoan::CalculateUnguarded() {
    if (unknown_ < luAmount || unknown_ > luPayment)
        throw ELoanException(709);
    calculated_ = false;
    totalInterest_ = 0;
    {
        switch (unknown_) {
        case luAmount:
            solveAmount();
            break;
        case luTerm:
            solveTerm();
            break;
        case luRate:
            solveRate();
            break;
        default:
            solvePayment();
            break;
        }
        const long double a = static_cast<long double>(amount_);
        const long double p = static_cast<long double>(payment_);
        const long double n = termExact_;
        long double interest = 0;
        switch (method_) {
        case AmortizingMethod::NoInterest:
            interest = 0;
            break;
        case AmortizingMethod::FixedPrincipal:
            // equal principal parts: interest on a balance falling by A / n each period
            interest = rate_ * a * (timing_ == PaymentTiming::Arrears ? n + 1 : n - 1) / 2;
            break;
        case AmortizingMethod::InterestOnly:
            // in advance payment 1 falls before any interest accrues
            interest = (timing_ == PaymentTiming::Arrears ? n : n - 1) * p;
            break;
        default:
            interest = n * p - a;
            break;
        }
        totalInterest_ = RoundToCentMoney(interest / MoneyScale);
    }
    calculated_ = true;
}

// The annuity-due factor (1 - (1 + r)^(1 - n)) / r in full precision, times
// 10000 (a cut to four decimals moves a large loan's payment by dollars).
long double TequLoan::annuityDueFactor() const {
    return (1.0L - TequPower::Power(1.0L + rate_, 1.0L - term_)) / rate_ * MoneyScale;
}

void TequLoan::solvePayment() {
    const long double a = static_cast<long double>(amount_);
    const long double r = rate_;
    const long double n = term_;
    long double p = 0;
    switch (method_) {
    case AmortizingMethod::Normal:
    case AmortizingMethod::Canadian:
    case AmortizingMethod::RuleOf78:
        if (timing_ == PaymentTiming::Arrears)
            p = a * r / (1.0L - TequPower::Power(1.0L + r, -n));
        else
            p = a / (annuityDueFactor() + MoneyScale) * MoneyScale;
        break;
    case AmortizingMethod::FixedPrincipal:
    case AmortizingMethod::NoInterest:
        p = a / n;
        break;
    case AmortizingMethod::InterestOnly:
        // one period's interest on the amount; in advance payment 1, on the
        // loan's date, pays nothing and each later one the period just ended
        p = a * r;
        break;
    default:
        throw ELoanException(701);
    }
    checkedFinite(p);
    // to the cent, halves away from zero
    payment_ = RoundToCentMoney(p / MoneyScale);
}

void TequLoan::solveAmount() {
    const long double p = static_cast<long double>(payment_);
    const long double r = rate_;
    const long double n = term_;
    long double a = 0;
    switch (method_) {
    case AmortizingMethod::Normal:
    case AmortizingMethod::Canadian:
    case AmortizingMethod::RuleOf78:
        if (timing_ == PaymentTiming::Arrears)
            a = p * (1.0L - TequPower::Power(1.0L + r, -n)) / r;
        else
            a = p * (annuityDueFactor() + MoneyScale) / MoneyScale;
        break;
    case AmortizingMethod::FixedPrincipal:
        if (timing_ == PaymentTiming::Arrears)
            throw ELoanException(713);
        a = n * p;
        break;
    case AmortizingMethod::InterestOnly:
        a = p / r;
        break;
    case AmortizingMethod::NoInterest:
        a = n * p;
        break;
    default:
        throw ELoanException(701);
    }
    checkedFinite(a);
    amount_ = RoundToCentMoney(a / MoneyScale);
}

void TequLoan::solveTerm() {
    const long double a = static_cast<long double>(amount_);
    const long double p = static_cast<long double>(payment_);
    const long double r = rate_;
    // The payment must exceed the interest it is charged: r x A in arrears,
    // r x A / (1 + r) when it is paid at the start of the period. A fixed
    // principal payment is the principal part alone, with the interest on top.
    const long double interest = timing_ == PaymentTiming::Arrears ? r * a : r * a / (1.0L + r);
    if ((method_ != AmortizingMethod::FixedPrincipal && !(p > interest)) || !(p > 0))
        throw ELoanException(702);
    long double n = 0;
    switch (method_) {
    case AmortizingMethod::Normal:
    case AmortizingMethod::Canadian:
    case AmortizingMethod::RuleOf78:
        if (timing_ == PaymentTiming::Arrears)
            n = std::log(std::fabs(1.0L / (1.0L - r * a / p))) / std::log1p(r);
        else
            n = std::log(std::fabs(1.0L / (1.0L - r * (a - p) / p))) / std::log1p(r) + 1.0L;
        break;
    case AmortizingMethod::FixedPrincipal:
        // the payment is the fixed principal part A / n, in either timing
        n = a / p;
        break;
    case AmortizingMethod::InterestOnly:
        throw ELoanException(702);
    case AmortizingMethod::NoInterest:
        n = a / p;
        break;
    default:
        throw ELoanException(701);
    }
    checkedFinite(n);
    const long double rounded = std::rint(n);
    if (rounded > MaxTerm)
        throw EMathError("The number of periods needed is more than " + std::to_string(MaxTerm) +
                         ".\rIncrease the payment or reduce the amount of the loan.");
    // A payment that clears the loan in less than one period is no term at all.
    if (rounded < 1)
        throw EMathError("The payment pays off the loan in less than one period.\rReduce the "
                         "payment or increase the amount of the loan.");
    termExact_ = static_cast<double>(n);
    term_ = static_cast<std::int32_t>(rounded);
}

void TequLoan::solveRate() {
    const long double a = static_cast<long double>(amount_);
    const long double p = static_cast<long double>(payment_);
    switch (method_) {
    case AmortizingMethod::FixedPrincipal:
    case AmortizingMethod::NoInterest:
        throw ELoanException(707);
    case AmortizingMethod::InterestOnly:
        // inverse of the interest-only payment, the same in either timing
        rate_ = static_cast<double>(p / a);
        return;
    default:
        rate_ = static_cast<double>(
            SolveRate(term_, codes::code(timing_), a / MoneyScale, -p / MoneyScale, 0.0L, 0.0L));
    }
}

namespace {

// Newton's method on the annuity future value in double precision, for a
// start close to the root: FV(r) = pv g + payment h (timing r + 1) - target,
// g = (1 + r)^n, h = (g - 1) / r. Returns false when it does not settle
// (rates near zero, where h' loses its digits, go to the general search).
bool newtonRate(int n, int timing, double pv, double payment, double target, double& r) {
    for (int i = 0; i < 40; ++i) {
        if (!(r > -1.0) || std::fabs(r) < 1e-7)
            return false;
        const double gLess1 = std::expm1(n * std::log1p(r));
        const double g = gLess1 + 1.0;
        const double h = gLess1 / r;
        const double dh = (n * g / (1.0 + r) - h) / r;
        const double t = timing * r + 1.0;
        const double f = pv * g + payment * h * t - target;
        const double df = pv * n * g / (1.0 + r) + payment * (dh * t + h * timing);
        if (!std::isfinite(f) || !std::isfinite(df) || df == 0)
            return false;
        const double next = r - f / df;
        if (!std::isfinite(next))
            return false;
        const bool settled = std::fabs(next - r) < 1e-14 * std::max(1.0, std::fabs(r));
        r = next;
        if (settled)
            return true;
    }
    return false;
}

// Newton's method for a loan paid off by level payments (no future value
// left): the payment per unit of the amount, k, as a function of the rate,
// Q(r) = r / ((1 - (1 + r)^-n) (1 + timing r)). Q bends little, from about
// 1/n plus r/2 an extra period near zero to about r / (1 + timing r) for
// large rates, so Newton's method settles in a few steps where the future
// value, which grows like (1 + r)^n, bends steeply.
// Returns false when it does not settle (rates near zero, where Q' loses its
// digits, go to the general search). The rate it leaves is a start for the
// polishing step, not the root to the last digit.
bool newtonLevelRate(int n, int timing, double k, double& r) {
    for (int i = 0; i < 40; ++i) {
        if (!(r > -1.0) || std::fabs(r) < 1e-7)
            return false;
        // 1 - (1 + r)^-n through expm1/log1p keeps its precision for small
        // rates; from x = 1/4 on, 1 - e^-x loses under a digit to the
        // subtraction, and exp costs a third of expm1
        const double x = n * std::log1p(r);
        const double paidOff = x >= 0.25 ? 1.0 - std::exp(-x) : -std::expm1(-x);
        const double t = timing * r + 1.0;
        // The step (Q - k) / Q' over one division: with P = paidOff,
        // Q = r / (P t) and Q'/Q = 1/r - n (1 - P) / ((1 + r) P) - timing / t,
        // times r (1 + r) P t above and below (t - timing r is 1).
        const double below = (1.0 + r) * paidOff - n * r * t * (1.0 - paidOff);
        const double next = r - (r - k * paidOff * t) * (1.0 + r) * paidOff * t / below;
        if (!std::isfinite(next))
            return false;
        // Newton's error squares with each step: after a step under 1e-5 of
        // the rate the rate is good to about 1e-11, and the long double step
        // that follows squares that again
        const bool settled = std::fabs(next - r) < 1e-5 * std::fabs(r);
        r = next;
        if (settled)
            return true;
    }
    return false;
}

} // namespace

long double TequLoan::SolveRate(int n, int timing, long double pv, long double payment,
                                long double target, long double guess) {
    QuietFaults quiet;
    auto f = [&](long double r) {
        return TequFV::FVAnnuityExact(n, timing, pv, payment, r) - target;
    };
    // An error in FV small against the amounts involved counts as a root.
    const long double scale =
        std::fabs(pv) + std::fabs(payment) * std::abs(n) + std::fabs(target) + 1.0L;
    auto isRoot = [&](long double r) {
        const long double v = f(r);
        return r > -1.0L && std::isfinite(v) && std::fabs(v) <= scale * 1e-9L;
    };

    // a loan paid off by level payments, with no start given: stage 1 below
    const bool level = target == 0 && pv > 0 && payment < 0 && n > 1 && guess == 0;
    if (guess == 0) {
        // from the average balance: interest over the term against the amount
        const long double paid = -payment * n;
        guess = (pv > 0 && paid > 0) ? 2.0L * (paid - pv - target) / (pv * (n + 1.0L)) : 0.01L;
        if (!std::isfinite(guess) || guess <= -1.0L || guess > 10.0L)
            guess = 0.01L;
    }

    // Stage 1: Newton's method in double precision, then one Newton step in
    // long double to polish the root.
    double r = static_cast<double>(guess);
    bool settled = false;
    if (level) {
        // A loan paid off by level payments. Q runs close to its tangent at
        // zero, 1/n + r (n + 1 - 2 timing) / (2n), for small rates and close
        // to r / (1 + timing r) for large ones; the start is the smaller of
        // the two rates they give. In arrears Q is convex and above both
        // lines, so the start is at or above the root and the steps come
        // down to it without overshooting; in advance it is as close.
        const double k = static_cast<double>(-payment / pv);
        r = 2.0 * (n * k - 1.0) / (n + 1.0 - 2.0 * timing);
        if (timing == 0)
            r = std::min(r, k);
        else if (k < 1.0)
            r = std::min(r, k / (1.0 - k));
        settled = std::isfinite(r) && newtonLevelRate(n, timing, k, r);
    } else {
        settled = newtonRate(n, timing, static_cast<double>(pv), static_cast<double>(payment),
                             static_cast<double>(target), r);
    }
    if (settled) {
        // One Newton step on FV in long double polishes the root. Outside
        // the level-payment case the rate must be a root within the
        // search's tolerance already; FV changes far less than that over the
        // tiny correction, so c is a root as well.
        const long double l = r;
        const long double gLess1 = std::expm1(n * std::log1p(l));
        const long double g = gLess1 + 1.0L;
        const long double h = gLess1 / l;
        const long double dh = (n * g / (1.0L + l) - h) / l;
        const long double t = timing * l + 1.0L;
        const long double m = pv * g + payment * h * t - target;
        const long double df = pv * n * g / (1.0L + l) + payment * (dh * t + h * timing);
        if (std::isfinite(m) && std::isfinite(df) && df != 0 &&
            (level || std::fabs(m) <= scale * 1e-12L)) {
            const long double c = l - m / df;
            if (c > -1.0L && std::fabs(c - l) <= 1e-9L * std::max(1.0L, std::fabs(l)))
                return c;
        }
        // (1 + r)^n beyond even long double: the payment is r / (1 + timing r)
        // of the amount to the last digit, so the root is as exact as it gets
        if (level && !std::isfinite(g) && gLess1 > 0)
            return l;
    }

    // Stage 2: secant steps over a fixed step of 0.0001, on unrounded values.
    constexpr long double step = 0.0001L;
    long double c = guess;
    for (int i = 0; i < 100; ++i) {
        const long double l = c > -1.0L ? c : -0.999L;
        const long double m = f(l);
        const long double g = f(l + step);
        if (!std::isfinite(m) || !std::isfinite(g) || g == m)
            break;
        c = l - m * step / (g - m);
        if (!std::isfinite(c))
            break;
        if (std::fabs(c - l) < 1e-12L * std::max(1.0L, std::fabs(l))) {
            if (isRoot(c))
                return c;
            break;
        }
    }

    // Stage 3: find a sign change on a grid over (-1, 1000], the rates
    // nearest to zero first, then bisect it.
    std::vector<long double> positive{0.0L};
    for (long double decade = 1e-9L; decade < 1000.0L; decade *= 10.0L)
        for (long double k : {1.0L, 2.0L, 5.0L})
            positive.push_back(k * decade);
    positive.push_back(1000.0L);
    std::vector<long double> negative{0.0L};
    for (long double decade = 1e-9L; decade < 1.0L; decade *= 10.0L)
        for (long double k : {1.0L, 2.0L, 5.0L})
            negative.push_back(-k * decade);
    for (long double gap = 0.1L; gap > 1e-12L; gap /= 10.0L)
        negative.push_back(-1.0L + gap);

    auto bisect = [&](long double lo, long double hi) -> long double {
        long double flo = f(lo);
        for (int i = 0; i < 200 && hi - lo > 1e-16L * std::max(1.0L, std::fabs(lo)); ++i) {
            const long double mid = lo + (hi - lo) / 2;
            const long double fm = f(mid);
            if (fm == 0)
                return mid;
            if ((fm < 0) == (flo < 0)) {
                lo = mid;
                flo = fm;
            } else {
                hi = mid;
            }
        }
        return lo + (hi - lo) / 2;
    };
    for (const auto* grid : {&positive, &negative}) {
        long double prev = (*grid)[0];
        long double fprev = f(prev);
        if (fprev == 0)
            return prev;
        for (std::size_t i = 1; i < grid->size(); ++i) {
            const long double r = (*grid)[i];
            const long double fr = f(r);
            if (!std::isfinite(fr))
                break;
            if (fr == 0)
                return r;
            // FV is continuous in the rate on (-1, inf): a sign change holds a root
            if ((fr < 0) != (fprev < 0))
                return r > prev ? bisect(prev, r) : bisect(r, prev);
            prev = r;
            fprev = fr;
        }
    }
    throw ELoanException(706);
}

Money TequLoan::TotalInterest() {
    if (!calculated_)
        Calculate();
    return totalInterest_;
}
int TequLoan::Term() {
    if (!calculated_)
        Calculate();
    return term_;
}
Money TequLoan::Payment() {
    if (!calculated_)
        Calculate();
    return payment_;
}
Money TequLoan::Amount() {
    if (!calculated_)
        Calculate();
    return amount_;
}
double TequLoan::Rate() {
    if (!calculated_)
        Calculate();
    return rate_;
}

void TequLoan::SetTerm(int term) {
    if (term != term_) {
        term_ = term;
        termExact_ = term;
        calculated_ = false;
    }
}

void TequLoan::SetAmount(Money amount) {
    if (amount != amount_) {
        amount_ = amount;
        calculated_ = false;
    }
}

} // namespace quorvant
