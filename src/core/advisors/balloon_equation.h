#pragma once

#include <functional>

#include "core/engines/sch_simple_normal_amort.h"
#include "core/equations/tequ_loan.h"
#include "core/equations/tequ_rate.h"
#include "core/foundation/money.h"

#include <cstdint>

namespace quorvant {

// The quantity a balloon solve finds: the loan's own unknowns by the loan
// equation's numbers, and the due period and the balloon.
enum BalloonUnknown : int {
    buNone = luNone,
    buAmount = luAmount,
    buTerm = luTerm,
    buRate = luRate,
    buPayment = luPayment,
    buDuePeriod = 9,
    buBalloon = 10,
};

// The loan the balloon equation is given. The one of amount, annual rate,
// due period, payment and balloon left at zero is the unknown; without a due
// period or balloon the loan runs its term.
struct TBalloonPmtInputs {
    std::int32_t Term = 0;
    std::int32_t DuePeriod = 0;
    Money Amount = 0;
    double AnnualRate = 0; // percent
    Money Payment = 0;
    Money BalloonAmount = 0;
    PaymentFrequency PmtFreq = PaymentFrequency::Monthly;
    Compounding CompFreq = Compounding::Monthly;
    PaymentTiming Timing = PaymentTiming::Arrears;
};

// The balloon payment equation: level payments until the due period, at which
// one final payment (the balloon) clears the loan. Of amount, annual rate, due
// period, payment and balloon, the one left at zero is found, by reading an
// amortization schedule (the balloon), scanning it (the due period) or
// bisection over repeated schedules (amount, payment, rate). The loan always
// amortizes by the normal method. Errors are EScheduleException.
class TequBalloonPmt {
public:
    // Stores the inputs and decides the unknown; raises 211 when more than
    // one value is zero. With none zero the unknown of the last call stays.
    int SetInputs(const TBalloonPmtInputs& in);
    // Solves for the unknown and the total interest up to the balloon.
    // Raises 232 with no unknown, 238, 230 when a search finds no answer, 201
    // for a due period the schedule does not reach, and the loan equation's errors.
    void Calculate();

    Money Amount() const { return amount_; }
    double AnnualRate() const { return annualRate_; }
    std::int32_t DuePeriod() const { return duePeriod_; }
    std::int32_t Term() const { return term_; }
    Money Payment() const { return payment_; }
    Money BalloonAmount() const { return balloonAmount_; }
    PaymentTiming Timing() const { return timing_; }
    PaymentFrequency PmtFreq() const { return pmtFreq_; }
    Compounding CompFreq() const { return compFreq_; }
    Money TotalInterest() const { return totalInterest_; }
    int RateBasis() const { return rateBasis_; }
    AmortizingMethod Method() const { return method_; }
    int Unknown() const { return unknown_; }
    bool BalloonMode() const { return balloonMode_; }
    bool Calculated() const { return calculated_; }

    // The most schedules a search runs before it gives up with 230.
    static constexpr int MaxTries = 1000;

private:
    void runSchedule(long double payment, long double amount, long double annualRate, int length);
    // Runs a trial schedule of a search; false when its balance grows beyond
    // any money value (the trial lies far past the answer).
    bool runTrialSchedule(long double payment, long double amount, long double annualRate,
                          int length);
    // The balloon due at period k: the balance after payment k - 1 plus the
    // interest of period k. Raises 201 when the schedule has no such rows.
    long double balloonAt(int k) const;
    Money interestUpTo(int k) const;

    void solveBalloon();
    void solveDuePeriod();
    void solvePayment();
    // The solved payment or amount: `search` finds it, to the cent; `runWith`
    // runs the schedule with a value a cent's step from it. No answer is 230,
    // with the solved value and the interest at 0.
    void solveToTheCent(Money& solved, const std::function<long double()>& search,
                        const std::function<bool(long double)>& runWith);
    void solveAmount();
    void solveRate();

    // What one schedule at a trial value says: whether the answer lies above
    // it, and whether it gives the wanted balloon.
    struct Probe {
        bool answerAbove;
        bool found;
    };
    // Halves [lo, hi] until a probe finds the balloon; every probe counts.
    // Raises 230 after MaxTries probes, and once `narrow(lo, hi)` holds
    // unless `narrowedAnswers`: then the middle of the bracket is the answer
    // (a payment or amount to the cent, whose balloon the wanted one lies
    // within a cent's step of).
    // Whether the schedule `runWith(0)` builds has a balloon within a cent's
    // step of `wanted` (runWith(0.01) builds the one of a cent more).
    bool withinACentsStep(long double wanted, const std::function<bool(long double)>& runWith);
    static long double bisect(long double lo, long double hi,
                              const std::function<bool(long double, long double)>& narrow,
                              const std::function<Probe(long double)>& probe,
                              bool narrowedAnswers = false);

    Money amount_ = 0;
    double annualRate_ = 0;
    std::int32_t duePeriod_ = 0;
    std::int32_t term_ = 0;
    Money payment_ = 0;
    Money balloonAmount_ = 0;
    PaymentTiming timing_ = PaymentTiming::Arrears;
    PaymentFrequency pmtFreq_ = PaymentFrequency::Monthly;
    Compounding compFreq_ = Compounding::Monthly;
    Money totalInterest_ = 0;
    int rateBasis_ = 0;
    AmortizingMethod method_ = AmortizingMethod::Normal;
    int unknown_ = buNone;
    bool balloonMode_ = false;
    bool calculated_ = false;
    TequLoan loan_;
    TequRate rateConv_;
    TschSimpleNormalAmort schedule_;
};

} // namespace quorvant
