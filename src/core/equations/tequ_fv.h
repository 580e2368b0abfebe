#pragma once

#include "core/equations/tequ_power.h"
#include "core/foundation/rounding.h"

#include <cmath>

namespace quorvant {

// Future values. Every operation stores PV, computes FV, rounds it to cents
// (RoundAtDigit: nearest cent, halves away from zero) and sets Interest = FV - PV.
class TequFV {
public:
    long double PV = 0;
    long double FV = 0;
    long double Interest = 0;
    int YearLength = 0; // set by the caller before EffectiveRate
    int TermLength = 0;

    // A starting amount and a level payment per period; timing 0 = arrears,
    // 1 = advance. A loan passes the payment negated.
    long double FVAnnuity(int n, int timing, long double pv, long double payment, double rate);
    long double FVContinuous(long double pv, long double rate, double time);
    long double FVLumpSum(int n, bool simple, long double pv, double rate);
    long double FVLumpSumFractional(bool simple, long double pv, long double periods, double rate) {
        if (std::fabs(pv) < 0.0001L || rate == 0 || periods == 0)
            return finish(pv, pv);
        if (simple)
            return finish(pv, pv * (periods * rate + 1.0L));
        // Power gives the base itself for an exponent of 1
        const long double base = 1.0L + rate;
        return finish(pv, pv * (periods == 1 ? base : TequPower::Power(base, periods)));
    }
    // Percentage: ((1 + Interest / PV)^(YearLength / TermLength) - 1) x 100.
    long double EffectiveRate() const;

    // The annuity future value before rounding, continuous in the rate
    // (the limit PV + N x Payment at a rate of 0). Used by rate searches.
    static long double FVAnnuityExact(long double n, int timing, long double pv,
                                      long double payment, long double rate);

private:
    long double finish(long double pv, long double fv) {
        PV = pv;
        FV = RoundAtCents(fv);
        Interest = FV - PV;
        return FV;
    }
};

} // namespace quorvant
