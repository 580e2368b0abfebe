#pragma once

namespace quorvant {

// Present values of a single amount.
struct TequPV {
    // The base is the constant 2.718281828, not the exact e.
    static long double PVContinuous(long double amount, long double rate, double time);
    static long double PVLumpSum(int n, bool simple, long double amount, double rate);
};

} // namespace quorvant
