#include "core/foundation/text_helpers.h"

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

} // namespace quorvant
