#include "core/equations/tequ_pv.h"

#include "core/equations/tequ_power.h"

#include <cmath>

namespace quorvant {

long double TequPV::PVContinuous(long double amount, long double rate, double time) {
    return amount * std::exp(-(rate * time));
}

long double TequPV::PVLumpSum(int n, bool simple, long double amount, double rate) {
    if (simple)
        return amount / (static_cast<long double>(rate) * n + 1.0L);
    return amount / TequPower::IntPower(1.0L + rate, n);
}

} // namespace quorvant
