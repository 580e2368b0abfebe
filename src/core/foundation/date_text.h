#pragma once

#include "core/foundation/dates.h"

#include <string>
#include <string_view>

namespace quorvant {

// A date written with a date picture such as "mm/dd/yyyy" or "dd.mm.yy":
// "dd" and "mm" two digits, "d" and "m" without a leading zero, "yyyy" the
// full year and "yy" its last two digits; other characters are copied. A bad
// date gives an empty text.
std::string DateText(Date date, std::string_view picture = "mm/dd/yyyy");

// The date as YYYY-MM-DD; empty for a bad date.
std::string IsoDateText(Date date);

// Reads YYYY-MM-DD; BadDate when the text is not a valid date of that form.
Date ParseIsoDate(std::string_view text);

} // namespace quorvant
