#include "cli/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>

namespace quorvant::cli {

namespace {
// Amounts in whole units of 1/10000 (money values), the usual case, written
// straight from their units: below 1e11 two such amounts lie 0.0001 apart,
// more than a double's spacing there, so no other text of as few digits
// reads back to the same value, and the units are exactly the shortest text.
bool appendUnits(std::string& out, double value) {
    if (!(std::fabs(value) < 1e11) || value == 0)
        return false;
    const double units = std::round(value * 10000);
    if (units / 10000 != value)
        return false;
    const long long n = static_cast<long long>(units);
    const unsigned long long magnitude =
        n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    char buf[32];
    char* end = buf;
    if (n < 0)
        *end++ = '-';
    end = std::to_chars(end, buf + sizeof buf, magnitude / 10000).ptr;
    // the four decimals by constant divisions, their trailing zeros dropped
    const auto fraction = static_cast<unsigned>(magnitude % 10000);
    if (fraction != 0) {
        const char digits[4] = {
            static_cast<char>('0' + fraction / 1000), static_cast<char>('0' + fraction / 100 % 10),
            static_cast<char>('0' + fraction / 10 % 10), static_cast<char>('0' + fraction % 10)};
        int kept = 4;
        while (digits[kept - 1] == '0')
            --kept;
        *end++ = '.';
        for (int i = 0; i < kept; ++i)
            *end++ = digits[i];
    }
    out.append(buf, end);
    return true;
}

// Rates as floats in whole hundredths (6, 6.5, 6.25) likewise: below 16384
// a float's spacing is under 0.001, so two such values never share a float.
// The hundredths read back exactly when their double, rounded to float, is
// the value (the double lies far closer to the decimal than to any point
// halfway between two floats).
bool appendHundredths(std::string& out, float value) {
    if (!(std::fabs(value) < 16384.0f) || value == 0)
        return false;
    const double hundredths = std::round(static_cast<double>(value) * 100);
    if (static_cast<float>(hundredths / 100) != value)
        return false;
    return appendUnits(out, hundredths / 100);
}

template <class T> void appendShortest(std::string& out, T value) {
    if constexpr (std::is_same_v<T, double>) {
        if (appendUnits(out, value))
            return;
    } else {
        if (appendHundredths(out, value))
            return;
    }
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
