#pragma once

namespace quorvant {

// The decimals a rate field takes (the rate mask "##.####").
inline constexpr int RateDecimals = 4;

// The rate a 32-bit float field stands for: the shortest decimal, with at
// most `decimals` places, that reads back as the same float (3.21, not the
// float's own 3.2100000381...). A float no such decimal reads back as (one
// a calculation stored, not one typed) is taken as its shortest round-trip
// decimal. Records and files keep the float; computation uses this value.
long double RateFromFloat(float stored, int decimals = RateDecimals);

// The same for a rate held as a fraction (0.0321 for 3.21 %): two more places.
inline long double RateFractionFromFloat(float stored) {
    return RateFromFloat(stored, RateDecimals + 2);
}

} // namespace quorvant
