#include "core/advisors/balloon_equation.h"

#include "core/engines/schedule_exception.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quorvant {

namespace {

// A balloon within a cent of the one wanted answers a search.
constexpr long double balloonTolerance = 0.01L;

// Every amount the equation answers with is a whole cent (halves away from zero).
Money rounded(long double units) {
    return RoundToCentMoney(units);
}

} // namespace

int TequBalloonPmt::SetInputs(const TBalloonPmtInputs& in) {
    calculated_ = false;
    term_ = in.Term;
    duePeriod_ = in.DuePeriod;
    amount_ = in.Amount;
    annualRate_ = in.AnnualRate;
    payment_ = in.Payment;
    balloonAmount_ = in.BalloonAmount;
    pmtFreq_ = in.PmtFreq;
    compFreq_ = in.CompFreq;
    timing_ = in.Timing;
    balloonMode_ = balloonAmount_ > 0 || duePeriod_ > 0;

    const Money cent = MoneyScale / 100;
    int hits = 0;
    int unknown = unknown_;
    auto hit = [&](bool zero, int code) {
        if (zero) {
            ++hits;
            unknown = code;
        }
    };
    hit(std::llabs(amount_) < cent, buAmount);
    hit(balloonMode_ && duePeriod_ == 0, buDuePeriod);
    hit(!balloonMode_ && term_ == 0, buTerm);
    hit(std::fabs(annualRate_) < 0.001, buRate);
    hit(std::llabs(payment_) < cent, buPayment);
    hit(balloonMode_ && balloonAmount_ < cent, buBalloon);
    if (hits >= 2)
        throw EScheduleException(211);
    unknown_ = unknown;
    return unknown_;
}

void TequBalloonPmt::Calculate() {
    switch (unknown_) {
    case buAmount:
    case buRate:
    case buPayment:
    case buDuePeriod:
    case buBalloon:
        break;
    default:
        throw EScheduleException(232);
    }
    guardedCalculation([this] {
        totalInterest_ = 0;
        const long double r = rateConv_.PeriodicRate(codes::code(pmtFreq_), codes::code(compFreq_),
                                                     rateBasis_, annualRate_ / 100.0);
        loan_.SetInputs({.Term = duePeriod_,
                         .Timing = timing_,
                         .Amount = amount_,
                         .Rate = static_cast<double>(r),
                         .Payment = payment_,
                         .Method = method_});
        if (!balloonMode_) {
            if (unknown_ == buPayment)
                payment_ = loan_.Payment();
            return;
        }
        switch (unknown_) {
        case buBalloon:
            solveBalloon();
            break;
        case buDuePeriod:
            solveDuePeriod();
            break;
        case buPayment:
            solvePayment();
            break;
        case buAmount:
            solveAmount();
            break;
        default:
            solveRate();
            break;
        }
    });
    calculated_ = true;
}

void TequBalloonPmt::runSchedule(long double payment, long double amount, long double annualRate,
                                 int length) {
    // The schedule counts periods in 16 bits; a longer or negative run has
    // no row at the period asked for.
    if (length < 0 || length > std::numeric_limits<std::uint16_t>::max())
        throw EScheduleException(201);
    schedule_.SetLoan({.Term = static_cast<std::uint16_t>(length),
                       .PmtFreq = pmtFreq_,
                       .Amount = static_cast<double>(amount),
                       .Payment = static_cast<double>(payment),
                       .AnnualRate = static_cast<float>(annualRate),
                       .CompFreq = compFreq_,
                       .Method = method_,
                       .Timing = timing_,
                       .RateBasisCode = codes::rateBasisFromCode(rateBasis_),
                       .FinalAdjust = 0});
    schedule_.Calculate();
}

bool TequBalloonPmt::runTrialSchedule(long double payment, long double amount,
                                      long double annualRate, int length) {
    try {
        runSchedule(payment, amount, annualRate, length);
        return true;
    } catch (const EMathError&) {
        return false;
    }
}

bool TequBalloonPmt::withinACentsStep(long double wanted,
                                      const std::function<bool(long double)>& runWith) {
    // The balloon of the cent value answers when the wanted one lies within
    // the step one more cent makes (or within a cent of it); the schedule of
    // the cent value is the one left built.
    if (!runWith(0.01L))
        return false;
    const long double next = balloonAt(duePeriod_);
    if (!runWith(0))
        return false;
    const long double v = balloonAt(duePeriod_);
    return std::fabs(v - wanted) <= std::max(balloonTolerance, std::fabs(next - v));
}

long double TequBalloonPmt::balloonAt(int k) const {
    return static_cast<long double>(schedule_.BalanceAt(k - 2)) + schedule_.InterestAt(k - 1);
}

Money TequBalloonPmt::interestUpTo(int k) const {
    return rounded(schedule_.CumInterestAt(k - 1));
}

void TequBalloonPmt::solveBalloon() {
    runSchedule(MoneyToExtended(payment_), MoneyToExtended(amount_), annualRate_ / 100.0L,
                duePeriod_);
    balloonAmount_ = rounded(balloonAt(duePeriod_));
    totalInterest_ = interestUpTo(duePeriod_);
}

void TequBalloonPmt::solveDuePeriod() {
    const int n = loan_.Term();
    runSchedule(MoneyToExtended(payment_), MoneyToExtended(amount_), annualRate_ / 100.0L, n);
    if (n < 2)
        balloonAt(n); // raises 201: no balloon before period 2
    const long double wanted = MoneyToExtended(balloonAmount_);
    // The term is rounded to the nearest period, so the schedule may end one
    // period early; the scan starts at its last row.
    // The balloon falls period by period: the due period is the last one
    // whose balloon is still the amount wanted or more (within half a cent,
    // so that a balloon this equation worked out for period K gives K back).
    int candidate = 0;
    for (int k = std::min(n, schedule_.PeriodsUsed); k >= 2; --k)
        if (balloonAt(k) > wanted - 0.005L) {
            candidate = k;
            break;
        }
    if (candidate < 2) {
        duePeriod_ = 0;
        totalInterest_ = 0;
        throw EScheduleException(230);
    }
    duePeriod_ = candidate;
    totalInterest_ = interestUpTo(duePeriod_);
}

// Each search counts every schedule it runs, whether or not the loan lasted
// to the due period, and ends when the bracket can no longer be told apart;
// without an answer it raises 230 with the solved field and the interest at 0.

long double TequBalloonPmt::bisect(long double lo, long double hi,
                                   const std::function<bool(long double, long double)>& narrow,
                                   const std::function<Probe(long double)>& probe,
                                   bool narrowedAnswers) {
    // An answer outside the bracket is never reached by halving it: the two
    // ends are probed first, so that a hopeless search ends at once.
    const Probe atLo = probe(lo);
    if (atLo.found)
        return lo;
    const Probe atHi = probe(hi);
    if (atHi.found)
        return hi;
    if (!atLo.answerAbove || atHi.answerAbove)
        throw EScheduleException(230);
    for (int tries = 2; tries <= MaxTries; ++tries) {
        if (narrow(lo, hi)) {
            if (narrowedAnswers)
                return lo + (hi - lo) / 2;
            break;
        }
        const long double mid = lo + (hi - lo) / 2;
        const Probe p = probe(mid);
        if (p.found)
            return mid;
        (p.answerAbove ? lo : hi) = mid;
    }
    throw EScheduleException(230);
}

namespace {
// A payment or an amount is a whole cent: a bracket of less than a tenth of
// one holds the cent value nearest the answer.
bool narrowerThanATenthOfACent(long double lo, long double hi) {
    return hi - lo < 0.001L;
}
} // namespace

void TequBalloonPmt::solveToTheCent(Money& solved, const std::function<long double()>& search,
                                    const std::function<bool(long double)>& runWith) {
    try {
        solved = rounded(search());
        const long double found = MoneyToExtended(solved);
        if (!withinACentsStep(MoneyToExtended(balloonAmount_), [&](long double cent) {
                return runWith(found + cent) && schedule_.PeriodsUsed == duePeriod_;
            }))
            throw EScheduleException(230);
        totalInterest_ = interestUpTo(duePeriod_);
    } catch (const EScheduleException& e) {
        if (e.code() == 230) { // no answer: the solved field and the interest at 0
            solved = 0;
            totalInterest_ = 0;
        }
        throw;
    }
}

void TequBalloonPmt::solvePayment() {
    const long double hi = MoneyToExtended(loan_.Payment());
    const long double wanted = MoneyToExtended(balloonAmount_);
    if (wanted < hi)
        throw EScheduleException(238);
    const long double amount = MoneyToExtended(amount_);
    // the payment to the cent, and the interest of the loan paid with it
    solveToTheCent(
        payment_,
        [&] {
            return bisect(
                0.01L, hi, narrowerThanATenthOfACent,
                [&](long double mid) {
                    if (!runTrialSchedule(mid, amount, annualRate_ / 100.0L, duePeriod_))
                        return Probe{true, false}; // the balance explodes: the payment is too small
                    const int used = schedule_.PeriodsUsed;
                    const long double v = balloonAt(used);
                    return Probe{!(wanted > v || used < duePeriod_),
                                 used == duePeriod_ && std::fabs(v - wanted) < balloonTolerance};
                },
                true);
        },
        [&](long double payment) {
            return runTrialSchedule(payment, amount, annualRate_ / 100.0L, duePeriod_);
        });
}

void TequBalloonPmt::solveAmount() {
    const long double wanted = MoneyToExtended(balloonAmount_);
    const long double hi = MoneyToExtended(loan_.Amount()) + wanted;
    const long double payment = MoneyToExtended(payment_);
    // the amount to the cent, and the interest of the loan of that amount
    solveToTheCent(
        amount_,
        [&] {
            return bisect(
                0, hi, narrowerThanATenthOfACent,
                [&](long double mid) {
                    if (!runTrialSchedule(payment, mid, annualRate_ / 100.0L, duePeriod_))
                        return Probe{false, false}; // the balance explodes: the amount is too large
                    if (schedule_.PeriodsUsed < duePeriod_)
                        return Probe{true, false}; // paid off early: the amount is too small
                    const long double v = balloonAt(duePeriod_);
                    return Probe{wanted >= v, std::fabs(v - wanted) < balloonTolerance};
                },
                true);
        },
        [&](long double amount) {
            return runTrialSchedule(payment, amount, annualRate_ / 100.0L, duePeriod_);
        });
}

void TequBalloonPmt::solveRate() {
    const long double wanted = MoneyToExtended(balloonAmount_);
    const long double amount = MoneyToExtended(amount_);
    const long double payment = MoneyToExtended(payment_);
    // The schedule takes the rate as a 32-bit float: once no float lies
    // strictly between the ends, no rate between them gives another schedule.
    auto noFloatBetween = [](long double lo, long double hi) {
        float above = static_cast<float>(lo);
        if (static_cast<long double>(above) <= lo)
            above = std::nextafter(above, std::numeric_limits<float>::infinity());
        return static_cast<long double>(above) >= hi;
    };
    try {
        // from 0.01 % to 200 % a year
        const long double rate = bisect(0.0001L, 2.0L, noFloatBetween, [&](long double mid) {
            annualRate_ = static_cast<double>(mid);
            if (!runTrialSchedule(payment, amount, mid, duePeriod_))
                return Probe{false, false}; // the balance explodes: the rate is too high
            if (schedule_.PeriodsUsed < duePeriod_)
                return Probe{true, false}; // paid off early: the rate is too low
            const long double v = balloonAt(duePeriod_);
            return Probe{wanted >= v, std::fabs(v - wanted) < balloonTolerance};
        });
        totalInterest_ = interestUpTo(duePeriod_);
        annualRate_ = static_cast<double>(rate * 100);
    } catch (const EScheduleException& e) {
        if (e.code() == 230) { // no answer: the solved field and the interest at 0
            annualRate_ = 0;
            totalInterest_ = 0;
        }
        throw;
    }
}

} // namespace quorvant
