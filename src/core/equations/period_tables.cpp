#include "core/equations/period_tables.h"

#include "core/foundation/errors.h"

#include <array>
#include <string>

namespace quorvant {

namespace {

template <std::size_t N>
int lookup(const std::array<int, N>& table, int first, int code, const char* what) {
    const int index = code - first;
    if (index < 0 || index >= static_cast<int>(N))
        throw EQuorvantError(0, std::string("Unknown ") + what + " code " + std::to_string(code) +
                                    ".");
    return table[static_cast<std::size_t>(index)];
}

// Indexed from code 1.
constexpr std::array<int, 10> periodsPerYear{365, 52, 26, 24, 13, 12, 6, 4, 2, 1};
constexpr std::array<int, 10> daysPerPeriod{1, 7, 14, 15, 28, 30, 60, 90, 180, 360};
// Indexed from code 0.
constexpr std::array<int, 12> compPerYear{-1, 365, 52, 26, 24, 13, 12, 6, 4, 2, 1, 0};
constexpr std::array<int, 5> daysInYear{360, 365, 360, 360, 365};

} // namespace

int PeriodsPerYear(int freq) {
    return lookup(periodsPerYear, 1, freq, "payment period");
}
int DaysPerPeriod(int freq) {
    return lookup(daysPerPeriod, 1, freq, "payment period");
}
int CompPerYear(int comp) {
    return lookup(compPerYear, 0, comp, "compounding period");
}
int DaysInYearOfBasis(int basis) {
    return lookup(daysInYear, 0, basis, "rate basis");
}

} // namespace quorvant
