#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvant::dbase {

// Numeric fields hold a decimal number as text, right-aligned in the width.
//
// A value is written with the field's decimals. When that text is wider than
// the field, trailing zero decimals are dropped (12.5 in N 7.5 is stored as
// "12.5000"), which loses nothing at the field's precision. A value that still
// does not fit is refused (nullopt): it is never cut or written as asterisks.
std::optional<std::string> numberFieldText(double value, int width, int decimals);
std::optional<std::string> integerFieldText(long long value, int width, int decimals);

// The same texts written into `out`, which receives exactly `width` bytes
// (at most 255); false, with `out` untouched, when the value does not fit.
// These allocate nothing: the table writes every number through them.
bool formatNumberField(double value, int width, int decimals, char* out);
bool formatIntegerField(long long value, int width, int decimals, char* out);

// The number of a numeric field's text (blanks around it allowed); nullopt
// for blanks or anything that is not a decimal number.
std::optional<double> parseFieldNumber(std::string_view text);

} // namespace quorvant::dbase
