#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvant {

// Breaks a paragraph into lines of at most `width` characters at blanks. The
// paragraph's leading blanks stay on its first line; a line breaks at the
// last blank that fits, its trailing blanks dropped and the next line's
// leading blanks skipped. A word longer than a line is cut.
std::vector<std::string> wordWrap(std::string_view paragraph, std::size_t width);

} // namespace quorvant
