#include "core/foundation/text_forms.h"

#include "core/foundation/rounding.h"

#include <cmath>

namespace quorvant {

namespace {

struct Digits {
    bool negative = false;
    std::string integer;
    std::string fraction;
};

Digits splitDigits(long double value, int decimals) {
    Digits d;
    std::string text = std::isfinite(value) ? decimalFixedText(value, decimals) : "0";
    if (!text.empty() && text.front() == '-') {
        d.negative = true;
        text.erase(0, 1);
    }
    const auto point = text.find('.');
    d.integer = text.substr(0, point);
    if (point != std::string::npos)
        d.fraction = text.substr(point + 1);
    return d;
}

std::string grouped(const std::string& integer, const std::string& separator) {
    std::string out;
    const int n = static_cast<int>(integer.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += integer[static_cast<std::size_t>(i)];
    }
    return out;
}

std::string withPattern(const std::string& pattern, const std::string& body) {
    std::string out = pattern;
    const auto at = out.find("%s");
    if (at == std::string::npos)
        return body;
    out.replace(at, 2, body);
    return out;
}

} // namespace

std::size_t textWidth(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string padRight(std::string_view text, int width) {
    std::string out(text);
    const auto w = textWidth(text);
    if (width > 0 && w < static_cast<std::size_t>(width))
        out.append(static_cast<std::size_t>(width) - w, ' ');
    return out;
}

std::string padLeft(std::string_view text, int width) {
    const auto w = textWidth(text);
    if (width > 0 && w < static_cast<std::size_t>(width))
        return std::string(static_cast<std::size_t>(width) - w, ' ') + std::string(text);
    return std::string(text);
}

std::string TNumberFormat::number(long double value, int decimals, int width) const {
    const auto& f = *this;
    const Digits d = splitDigits(value, decimals);
    std::string body = grouped(d.integer, f.thousandSeparator);
    if (decimals > 0)
        body += f.decimalSeparator + d.fraction;
    if (d.negative)
        body = f.negativeNumber + body;
    return padLeft(body, width);
}

std::string TNumberFormat::money(long double value, int decimals, int width) const {
    const auto& f = *this;
    const Digits d = splitDigits(value, decimals);
    std::string body = grouped(d.integer, f.thousandSeparator);
    if (decimals > 0)
        body += f.decimalSeparator + d.fraction;
    const std::string& pattern = d.negative ? f.negativeCurrency : f.positiveCurrency;
    std::string out = withPattern(pattern, body);
    if (const auto at = out.find("\u00A4"); at != std::string::npos)
        out.replace(at, std::string_view("\u00A4").size(), f.currencySymbol);
    return padLeft(out, width);
}

std::string TNumberFormat::fixed(long double value, int decimals, int width) const {
    const Digits d = splitDigits(value, decimals);
    std::string body = d.integer;
    if (decimals > 0)
        body += decimalSeparator + d.fraction;
    if (d.negative)
        body = negativeNumber + body;
    return padLeft(body, width);
}

std::string formatInteger(std::int64_t value, int width) {
    return padLeft(std::to_string(value), width);
}

std::string labelValueLine(std::string_view label, std::string_view value) {
    return padRight(label, 24) + " " + std::string(value);
}

} // namespace quorvant
