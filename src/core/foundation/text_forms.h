#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvant {

// The locale conventions of money and number texts. The program reads the
// user's once at start and hands them down with its session; computation
// never needs them. Texts are UTF-8; widths count characters, not bytes.
struct TNumberFormat {
    std::string currencySymbol = "$";
    std::string thousandSeparator = ",";
    std::string decimalSeparator = ".";
    // The shape of a positive and of a negative amount: "%s" stands for the
    // digits and "\u00A4" for the currency symbol ("-\u00A4%s" gives "-$1.00").
    std::string positiveCurrency = "\u00A4%s";
    std::string negativeCurrency = "-\u00A4%s";
    std::string negativeNumber = "-";

    // United States conventions: $, comma, point.
    static TNumberFormat us() { return {}; }

    // "%W.Dm": money with the currency symbol, thousands separators, D decimals.
    std::string money(long double value, int decimals = 2, int width = 0) const;
    // "%W.Dn": number with thousands separators and D decimals.
    std::string number(long double value, int decimals = 2, int width = 0) const;
    // "%W.Df": fixed, no thousands separators.
    std::string fixed(long double value, int decimals = 2, int width = 0) const;
};

// Character count of a UTF-8 text.
std::size_t textWidth(std::string_view text);

// "%-Ns" (left) and "%Ns" (right): pads, never cuts.
std::string padRight(std::string_view text, int width);
std::string padLeft(std::string_view text, int width);

// "%Wd"
std::string formatInteger(std::int64_t value, int width = 0);

// A label/value line: "%-24s %16<value>" as the clipboard writes it.
std::string labelValueLine(std::string_view label, std::string_view value);

} // namespace quorvant
