#pragma once

namespace quorvant {

// Payment-frequency codes run 1 (Daily) to 10 (Annually); compounding codes
// 0 (Continuous) to 11 (Simple); rate-basis codes 0 (Ordinary) to 5 (Actual/Actual).
// Each accessor takes the code itself and raises EQuorvantError for a code
// outside its table.

// Payments a year by payment-frequency code: 365, 52, 26, 24, 13, 12, 6, 4, 2, 1.
int PeriodsPerYear(int freq);
// Days a period by payment-frequency code: 1, 7, 14, 15, 28, 30, 60, 90, 180, 360.
int DaysPerPeriod(int freq);
// Compoundings a year by compounding code; -1 continuous, 0 simple.
int CompPerYear(int comp);
// Year length by rate-basis code 0 to 4: 360, 365, 360, 360, 365.
int DaysInYearOfBasis(int basis);

inline constexpr int CompContinuous = 0;
inline constexpr int CompSimple = 11;

} // namespace quorvant
