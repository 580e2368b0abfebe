#include "cli/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>

namespace quorvant::cli {

namespace {
// Amounts in whole cents, the usual case, written straight from their cents:
// below 2^53 / 100 two such amounts lie 0.01 apart, far more than a double's
// spacing, so the cents are exactly the shortest text that reads back.
bool appendCents(std::string& out, double value) {
    if (!(std::fabs(value) < 9e13) || value == 0)
        return false;
    const double cents = std::round(value * 100);
    if (cents / 100 != value)
        return false;
    long long n = static_cast<long long>(cents);
    if (n < 0) {
        out += '-';
        n = -n;
    }
    out += std::to_string(n / 100);
    const int fraction = static_cast<int>(n % 100);
    if (fraction != 0) {
        out += '.';
        out += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            out += static_cast<char>('0' + fraction % 10);
    }
    return true;
}

template <class T> void appendShortest(std::string& out, T value) {
    if constexpr (std::is_same_v<T, double>)
        if (appendCents(out, value))
            return;
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[512];
    // plain digits for every amount a calculator shows; exponents only for
    // values beyond them
    const bool plain = value == 0 || (std::fabs(value) >= 1e-6 && std::fabs(value) < 1e15);
    auto res = plain ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                     : std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}
} // namespace

void appendJsonNumber(std::string& out, double value) {
    appendShortest(out, value);
}
void appendJsonNumber(std::string& out, float value) {
    appendShortest(out, value);
}

std::string jsonNumber(double value) {
    std::string out;
    appendShortest(out, value);
    return out;
}
std::string jsonNumber(float value) {
    std::string out;
    appendShortest(out, value);
    return out;
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

JsonObject& JsonObject::raw(std::string_view key, const std::string& json) {
    if (!body_.empty())
        body_ += ",";
    body_ += jsonString(key) + ":" + json;
    return *this;
}

} // namespace quorvant::cli
