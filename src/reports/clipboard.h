#pragma once

#include <string>

namespace quorvant {

// Empties the system clipboard and puts `text` on it as plain text.
void putOnClipboard(const std::string& text);

} // namespace quorvant
