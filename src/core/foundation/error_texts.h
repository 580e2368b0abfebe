#pragma once

#include <string>

namespace quorvant {

// The families of numbered errors; each has its hundred of numbers.
enum class ErrorFamily { Advisor, Schedule, AmortDB, Finance, Loan };

// The message of a numbered error, or the family's "unknown" message for a
// number it does not list.
std::string NumberedMessage(ErrorFamily family, int code);

} // namespace quorvant
