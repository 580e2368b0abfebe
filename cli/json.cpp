#include "cli/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace quorvant::cli {

namespace {
// Amounts in whole units of 1/10000 (money values), the usual case, written
// straight from their units: below 1e11 two such amounts lie 0.0001 apart,
// more than a double's spacing there, so no other text of as few digits
// reads back to the same value, and the units are exactly the shortest text.
// Returns null for any other value.
char* writeUnits(char* out, double value) {
    if (!(std::fabs(value) < 1e11) || value == 0)
        return nullptr;
    const double units = std::round(value * 10000);
    if (units / 10000 != value)
        return nullptr;
    const long long n = static_cast<long long>(units);
    const unsigned long long magnitude =
        n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    if (n < 0)
        *out++ = '-';
    out = std::to_chars(out, out + 16, magnitude / 10000).ptr;
    // the four decimals by constant divisions, their trailing zeros dropped
    const auto fraction = static_cast<unsigned>(magnitude % 10000);
    if (fraction != 0) {
        const char digits[4] = {
            static_cast<char>('0' + fraction / 1000), static_cast<char>('0' + fraction / 100 % 10),
            static_cast<char>('0' + fraction / 10 % 10), static_cast<char>('0' + fraction % 10)};
        int kept = 4;
        while (digits[kept - 1] == '0')
            --kept;
        *out++ = '.';
        for (int i = 0; i < kept; ++i)
            *out++ = digits[i];
    }
    return out;
}

// Rates as floats in whole hundredths (6, 6.5, 6.25) likewise: below 16384
// a float's spacing is under 0.001, so two such values never share a float.
// The hundredths read back exactly when their double, rounded to float, is
// the value (the double lies far closer to the decimal than to any point
// halfway between two floats).
char* writeHundredths(char* out, float value) {
    if (!(std::fabs(value) < 16384.0f) || value == 0)
        return nullptr;
    const double hundredths = std::round(static_cast<double>(value) * 100);
    if (static_cast<float>(hundredths / 100) != value)
        return nullptr;
    return writeUnits(out, hundredths / 100);
}

template <class T> char* writeShortest(char* out, T value) {
    char* end = nullptr;
    if constexpr (std::is_same_v<T, double>)
        end = writeUnits(out, value);
    else
        end = writeHundredths(out, value);
    if (end != nullptr)
        return end;
    if (!std::isfinite(value)) {
        std::memcpy(out, "null", 4);
        return out + 4;
    }
    // plain digits for every amount a calculator shows; exponents only for
    // values beyond them (at most 26 characters either way)
    const bool plain = value == 0 || (std::fabs(value) >= 1e-6 && std::fabs(value) < 1e15);
    return plain ? std::to_chars(out, out + jsonNumberRoom, value, std::chars_format::fixed).ptr
                 : std::to_chars(out, out + jsonNumberRoom, value).ptr;
}

template <class T> std::string shortestText(T value) {
    char buf[jsonNumberRoom];
    return std::string(buf, writeShortest(buf, value));
}
} // namespace

char* writeJsonNumber(char* out, double value) {
    return writeShortest(out, value);
}
char* writeJsonNumber(char* out, float value) {
    return writeShortest(out, value);
}

std::string jsonNumber(double value) {
    return shortestText(value);
}
std::string jsonNumber(float value) {
    return shortestText(value);
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0
// (a stray byte, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t size = 0;
    unsigned low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < size || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < size; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return size;
}

} // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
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
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (const std::size_t size = utf8Length(text.substr(at)); size > 0) {
                out += text.substr(at, size);
                at += size - 1;
            } else {
                out += "\\ufffd"; // a byte that is no UTF-8 (a name in another code page)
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
