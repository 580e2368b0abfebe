#include "core/equations/tequ_fv.h"

#include "core/equations/tequ_power.h"
#include "core/foundation/rounding.h"

#include <cmath>

namespace quorvant {

long double TequFV::FVAnnuity(int n, int timing, long double pv, long double payment, double rate) {
    if (n == 0)
        return finish(pv, pv);
    const long double g = TequPower::Power(1.0L + rate, n);
    return finish(pv, pv * g + payment * (g - 1.0L) * (timing * rate + 1.0L) / rate);
}

long double TequFV::FVContinuous(long double pv, long double rate, double time) {
    if (std::fabs(pv) < 0.0001L || time == 0 || rate == 0)
        return finish(pv, pv);
    return finish(pv, pv * std::exp(rate * time));
}

long double TequFV::FVLumpSum(int n, bool simple, long double pv, double rate) {
    if (std::fabs(pv) < 0.01L || rate == 0 || n == 0)
        return finish(pv, pv);
    if (simple)
        return finish(pv, pv * (static_cast<long double>(rate) * n + 1.0L));
    return finish(pv, pv * TequPower::IntPower(1.0L + rate, n));
}

long double TequFV::EffectiveRate() const {
    return (TequPower::Power(1.0L + Interest / PV,
                             static_cast<long double>(YearLength) / TermLength) -
            1.0L) *
           100.0L;
}

long double TequFV::FVAnnuityExact(long double n, int timing, long double pv, long double payment,
                                   long double rate) {
    if (rate == 0)
        return pv + payment * n;
    // g - 1 through expm1/log1p keeps its precision for small rates
    const long double growthLess1 = std::expm1(n * std::log1p(rate));
    const long double g = growthLess1 + 1.0L;
    return pv * g + payment * growthLess1 / rate * (timing * rate + 1.0L);
}

} // namespace quorvant
