#include "core/foundation/text_helpers.h"

#include <cctype>

namespace quorvant {

std::string StripChar(char ch, std::string_view text) {
    std::string out(text);
    if (auto pos = out.find(ch); pos != std::string::npos)
        out.erase(pos, 1);
    return out;
}

float FontSizeFactor(unsigned int fontSize) {
    if (fontSize >= 1 && fontSize <= 8)
        return 1.5f;
    if (fontSize == 9 || fontSize == 10)
        return 2.0f;
    if (fontSize == 11 || fontSize == 12)
        return 2.5f;
    if (fontSize == 13 || fontSize == 14)
        return 3.0f;
    return 3.25f;
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string TrimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

} // namespace quorvant
