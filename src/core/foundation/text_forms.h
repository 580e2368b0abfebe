#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvant {

// The locale conventions the text forms follow, read once at start.
// Texts are UTF-8; widths count characters, not bytes.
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
};

// The conventions in use; US until the program sets the user's.
const TNumberFormat& numberFormat();
void setNumberFormat(const TNumberFormat& format);

// Character count of a UTF-8 text.
std::size_t textWidth(std::string_view text);

// "%-Ns" (left) and "%Ns" (right): pads, never cuts.
std::string padRight(std::string_view text, int width);
std::string padLeft(std::string_view text, int width);

// "%W.Dm": money with the currency symbol, thousands separators, D decimals.
std::string formatMoney(long double value, int decimals = 2, int width = 0);
// "%W.Dn": number with thousands separators and D decimals.
std::string formatNumber(long double value, int decimals = 2, int width = 0);
// "%W.Df": fixed, no thousands separators.
std::string formatFixed(long double value, int decimals = 2, int width = 0);
// "%Wd"
std::string formatInteger(std::int64_t value, int width = 0);

// A label/value line: "%-24s %16<value>" as the clipboard writes it.
std::string labelValueLine(std::string_view label, std::string_view value);

} // namespace quorvant
