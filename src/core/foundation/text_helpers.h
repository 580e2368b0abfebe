#pragma once

#include <string>
#include <string_view>

namespace quorvant {

// The text without the first occurrence of `ch`; unchanged when absent.
std::string StripChar(char ch, std::string_view text);

// The text in ASCII capitals (other bytes unchanged).
std::string UpperAscii(std::string_view text);
// The text without its leading and trailing spaces.
std::string TrimSpaces(std::string_view text);

// Column factor of report layouts for a printer font size.
float FontSizeFactor(unsigned int fontSize);

} // namespace quorvant
