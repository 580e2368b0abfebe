#include "storage/dbase/dbf_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorvant::dbase {

namespace {

constexpr int maxWidth = 255;

// Right-aligns text[0, size) ("-12.50000") in `width` bytes of `out`,
// dropping trailing zero decimals while it is too wide.
bool fit(const char* text, std::size_t size, int width, char* out) {
    std::string_view t(text, size);
    if (t.find_first_of("123456789") == std::string_view::npos && t.front() == '-')
        t.remove_prefix(1); // a value that rounds to zero has no sign
    const auto w = static_cast<std::size_t>(width);
    if (t.size() > w && t.find('.') != std::string_view::npos) {
        while (t.size() > w && t.back() == '0')
            t.remove_suffix(1);
        if (t.back() == '.')
            t.remove_suffix(1);
    }
    if (t.size() > w)
        return false;
    std::memset(out, ' ', w - t.size());
    std::memcpy(out + (w - t.size()), t.data(), t.size());
    return true;
}

std::optional<std::string> asText(bool fits, const char* out, int width) {
    if (!fits)
        return std::nullopt;
    return std::string(out, static_cast<std::size_t>(width));
}

// The value of a plain decimal ("-123.4500") of at most 15 digits, without
// the general parser: the digits make a whole number below 2^53 and the
// decimals a power of ten up to 10^22, both exact doubles, so their quotient
// is the correctly rounded value, as the general parser gives it. nullopt for
// anything else, which the general parser then reads.
std::optional<double> plainDecimal(std::string_view text) {
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::size_t at = 0;
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        ++at;
    std::uint64_t whole = 0;
    int digits = 0;
    int decimals = -1; // no point yet
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            if (++digits > 15)
                return std::nullopt;
            whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    const double value = static_cast<double>(whole) / powers[decimals < 0 ? 0 : decimals];
    return negative ? -value : value;
}

} // namespace

bool formatNumberField(double value, int width, int decimals, char* out) {
    if (!std::isfinite(value) || width < 1 || width > maxWidth)
        return false;
    // Fixed notation with the decimals, rounded as printf("%.*f") rounds.
    char text[640]; // the widest double with 255 decimals fits
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return false;
    return fit(text, static_cast<std::size_t>(end - text), width, out);
}

bool formatIntegerField(long long value, int width, int decimals, char* out) {
    if (width < 1 || width > maxWidth)
        return false;
    char text[300];
    auto [end, error] = std::to_chars(text, text + 24, value);
    if (error != std::errc())
        return false;
    if (decimals > 0) {
        if (decimals > maxWidth)
            return false;
        *end++ = '.';
        std::memset(end, '0', static_cast<std::size_t>(decimals));
        end += decimals;
    }
    return fit(text, static_cast<std::size_t>(end - text), width, out);
}

std::optional<std::string> numberFieldText(double value, int width, int decimals) {
    char out[maxWidth];
    return asText(formatNumberField(value, width, decimals, out), out, width);
}

std::optional<std::string> integerFieldText(long long value, int width, int decimals) {
    char out[maxWidth];
    return asText(formatIntegerField(value, width, decimals, out), out, width);
}

std::optional<double> parseFieldNumber(std::string_view text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return std::nullopt;
    text = text.substr(begin, text.find_last_not_of(' ') - begin + 1);
    if (text.front() == '+')
        text.remove_prefix(1);
    if (const auto quick = plainDecimal(text))
        return quick;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace quorvant::dbase
