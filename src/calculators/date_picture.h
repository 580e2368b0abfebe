#pragma once

#include "core/foundation/dates.h"

#include <string>
#include <string_view>

namespace quorvant {

// Dates as text under a date picture of the masks: "mm/dd/yyyy",
// "dd.mm.yy" and the like, one run per field and any separators between.

// The text of a date; empty for a bad date.
std::string dateToText(Date date, std::string_view picture);
// The date a text names under the picture, two-digit years read against
// `epoch`; BadDate when the text is not a valid date.
Date textToDate(std::string_view text, std::string_view picture, int epoch = DefaultEpoch);

} // namespace quorvant
