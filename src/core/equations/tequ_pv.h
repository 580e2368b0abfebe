#pragma once

namespace quorvant {

// Present values of a single amount.
struct TequPV {
    // Continuous growth and discounting use the exact e (std::exp), as the
    // periodic-rate conversion does: one value of e for every figure.
    static long double PVContinuous(long double amount, long double rate, double time);
    static long double PVLumpSum(int n, bool simple, long double amount, double rate);
};

} // namespace quorvant
