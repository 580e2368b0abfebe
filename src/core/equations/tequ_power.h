#pragma once

namespace quorvant {

// Powers as the equations raise them: an integral exponent by repeated
// squaring, any other through the logarithm.
struct TequPower {
    static long double IntPower(long double base, long long n);
    static long double Power(long double base, long double exponent);
};

} // namespace quorvant
