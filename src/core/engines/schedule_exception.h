#pragma once

#include "core/foundation/errors.h"

#include <string>

namespace quorvant {

// The numbered errors of the schedule engines (201 to 239).
using EScheduleException = ENumberedException<ErrorFamily::Schedule>;

// The last day a schedule may carry a payment on: 1 January of this year
// (message 221 quotes it).
inline constexpr int ScheduleYearLimit = 2079;
// The number of tries quoted by message 230.
inline constexpr int ScheduleTryLimit = 1000;

} // namespace quorvant
