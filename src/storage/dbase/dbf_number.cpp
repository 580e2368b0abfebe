#include "storage/dbase/dbf_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quorvant::dbase {

namespace {

// Right-aligns `text` ("-12.50000") in `width`, dropping trailing zero
// decimals while it is too wide.
std::optional<std::string> fit(std::string text, int width) {
    if (text.find_first_of("123456789") == std::string::npos && text.front() == '-')
        text.erase(0, 1); // a value that rounds to zero has no sign
    const auto w = static_cast<std::size_t>(width);
    if (text.size() > w && text.find('.') != std::string::npos) {
        while (text.size() > w && text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    if (text.size() > w)
        return std::nullopt;
    return std::string(w - text.size(), ' ') + text;
}

} // namespace

std::optional<std::string> numberFieldText(double value, int width, int decimals) {
    if (!std::isfinite(value))
        return std::nullopt;
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return fit(buffer, width);
}

std::optional<std::string> integerFieldText(long long value, int width, int decimals) {
    std::string text = std::to_string(value);
    if (decimals > 0) {
        text += '.';
        text.append(static_cast<std::size_t>(decimals), '0');
    }
    return fit(text, width);
}

std::optional<double> parseFieldNumber(std::string_view text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return std::nullopt;
    text = text.substr(begin, text.find_last_not_of(' ') - begin + 1);
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace quorvant::dbase
