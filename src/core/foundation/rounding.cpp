#include "core/foundation/rounding.h"

#include "core/foundation/finance_exception.h"
#include "core/foundation/money.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

namespace quorvant {

std::string decimalFixedText(long double value, int decimals) {
    constexpr int significant = 18;
    char buf[64];
    auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));

    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // text is d.ddddddddddddddddde[+-]xx
    std::vector<int> digits;
    std::size_t pos = 0;
    for (; pos < text.size() && text[pos] != 'e'; ++pos)
        if (text[pos] != '.')
            digits.push_back(text[pos] - '0');
    int exponent = 0;
    std::from_chars(text.data() + pos + 1 + (text[pos + 1] == '+' ? 1 : 0),
                    text.data() + text.size(), exponent);
    // digits[i] stands at place 10^(exponent - i)
    int keep = exponent + decimals + 1;
    if (keep < 0) {
        digits.assign(1, 0);
        exponent = -decimals;
    } else if (keep < significant) {
        const bool up = digits[static_cast<std::size_t>(keep)] >= 5;
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == 9) {
                digits[static_cast<std::size_t>(i)] = 0;
                --i;
            }
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                digits.insert(digits.begin(), 1);
                ++exponent;
            }
        }
    }
    auto digitAt = [&](int place) {
        const int i = exponent - place;
        return (i >= 0 && i < static_cast<int>(digits.size()))
                   ? static_cast<char>('0' + digits[static_cast<std::size_t>(i)])
                   : '0';
    };
    std::string out;
    bool nonZero = false;
    for (int place = std::max(exponent, 0); place >= 0; --place)
        out += digitAt(place);
    std::string fraction;
    for (int place = -1; place >= -decimals; --place)
        fraction += digitAt(place);
    for (char c : out + fraction)
        nonZero = nonZero || c != '0';
    // strip leading zeros of the integer part, keep one
    const auto first = out.find_first_not_of('0');
    out = first == std::string::npos ? "0" : out.substr(first);
    if (!fraction.empty())
        out += "." + fraction;
    if (negative && nonZero)
        out.insert(out.begin(), '-');
    return out;
}

long double RoundToDecimalsByText(unsigned char decimals, double value) {
    if (!std::isfinite(value))
        throw EFinanceException(401);
    std::string text = decimalFixedText(value, decimals);
    if (text.size() > 17)
        text.resize(17);
    long double result = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), result);
    if (res.ec != std::errc())
        throw EFinanceException(401);
    return result;
}

namespace {

// Powers of ten up to 10^4; each is exact in long double, as is the product
// of a double and 10 or 100.
constexpr long double powersOfTen[] = {1.0L, 10.0L, 100.0L, 1000.0L, 10000.0L};
// Below these magnitudes the text never reaches 17 characters (sign, 14 - d
// integer digits, point and d decimals, even after a carry).
constexpr double fastLimits[] = {1e14, 1e13, 1e12, 1e11, 1e10};

} // namespace

long double RoundToDecimals(unsigned char decimals, double value) {
    // The text procedure keeps 18 significant digits and then rounds at the
    // requested place, halves away from zero. Away from a half the 18-digit
    // step cannot change the outcome, so the scaled value decides directly:
    // the whole units, plus one when the remainder is past a half. Close to
    // a half (within far more than the 18-digit step and the scaling error)
    // the text procedure decides.
    if (decimals < std::size(powersOfTen) && std::fabs(value) < fastLimits[decimals]) {
        const long double scale = powersOfTen[decimals];
        const long double x = std::fabs(static_cast<long double>(value)) * scale;
        // x lies far below 2^63: the nearest integer, less one when above x
        std::int64_t whole = nearestInt64(x);
        if (static_cast<long double>(whole) > x)
            --whole;
        const long double units = static_cast<long double>(whole);
        const long double remainder = x - units;
        const long double margin = x * 1e-15L + 1e-300L;
        if (std::fabs(remainder - 0.5L) > margin) {
            const long double n = remainder > 0.5L ? units + 1.0L : units;
            if (n == 0)
                return 0.0L;
            // n / 10^d is correctly rounded, as reading "n.dd" back is
            const long double result = n / scale;
            return value < 0 ? -result : result;
        }
    }
    return RoundToDecimalsByText(decimals, value);
}

namespace {

using rounding_detail::DigitSplit;
using rounding_detail::splitAtDigit;
using rounding_detail::wholeLimit;
constexpr long double halfTolerance = rounding_detail::halfTolerance;

// Integer part and floor through the nearest integer; values of 2^62 and
// beyond are whole numbers already.
long double truncated(long double x) {
    if (!(std::fabs(x) < wholeLimit))
        return x;
    long double w = static_cast<long double>(nearestInt64(x));
    if (x >= 0 ? w > x : w < x)
        w += x >= 0 ? -1.0L : 1.0L;
    return w;
}

} // namespace

long double RoundAtDigit(int decimals, long double value) {
    const long double scale = decimals >= 0 && decimals < static_cast<int>(std::size(powersOfTen))
                                  ? powersOfTen[decimals]
                                  : std::pow(10.0L, static_cast<long double>(decimals));
    if (!std::isfinite(value))
        return value;
    if (decimals > 0 && decimals < static_cast<int>(std::size(powersOfTen)) &&
        std::fabs(value) < wholeLimit) {
        // the steps below, with the same exact integer parts
        const DigitSplit split = splitAtDigit(scale, value);
        const long double fraction = static_cast<long double>(split.units) / scale;
        const long double whole = static_cast<long double>(split.whole);
        return whole + (value < 0 ? -fraction : fraction);
    }
    const long double whole = decimals > 0 ? truncated(value) : 0.0L;
    // value - whole is exact, so the scaled remainder keeps every digit
    const long double d = std::fabs(scale * (value - whole));
    long double units = truncated(d);
    if (d - units >= 0.5L - halfTolerance)
        units += 1.0L;
    const long double fraction = units / scale;
    return whole + (value < 0 ? -fraction : fraction);
}

std::int64_t RoundAtDigitUnits(int decimals, long double value) {
    constexpr long double unitsLimit = 281474976710656.0L; // 2^48
    if (decimals > 0 && decimals < static_cast<int>(std::size(powersOfTen)) &&
        std::fabs(value) < unitsLimit) {
        const DigitSplit split = splitAtDigit(powersOfTen[decimals], value);
        const std::int64_t scale = nearestInt64(powersOfTen[decimals]);
        return split.whole * scale + (value < 0 ? -split.units : split.units);
    }
    return roundHalfEvenToInt64(RoundAtDigit(decimals, value) *
                                std::pow(10.0L, static_cast<long double>(decimals)));
}

std::int64_t RoundToCentMoney(long double amount) {
    constexpr std::int64_t unitsPerCent = MoneyScale / 100;
    const std::int64_t cents = RoundAtDigitUnits(MoneyDecimals, amount);
    if (cents > std::numeric_limits<std::int64_t>::max() / unitsPerCent ||
        cents < std::numeric_limits<std::int64_t>::min() / unitsPerCent)
        roundingOutOfRange(amount);
    return cents * unitsPerCent;
}

} // namespace quorvant
