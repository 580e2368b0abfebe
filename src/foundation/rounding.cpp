#include "foundation/rounding.h"

#include "foundation/finance_exception.h"

#include <charconv>
#include <cmath>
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

long double RoundToDecimals(unsigned char decimals, double value) {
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

long double RoundAtDigit(int decimals, long double value) {
    const long double scale = std::pow(10.0L, static_cast<long double>(decimals));
    const long double whole = decimals > 0 ? std::trunc(value) : 0.0L;
    const long double d = scale * (value - whole);
    const long double t = std::trunc(d);
    const long double next = std::nearbyint((d - t) * 10.0L);
    long double fraction;
    if (std::fabs(next) < 5)
        fraction = t / scale;
    else if (d - t > 0)
        fraction = (t + 1) / scale;
    else
        fraction = (t - 1) / scale;
    return whole + fraction;
}

} // namespace quorvant
