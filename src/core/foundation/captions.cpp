#include "core/foundation/captions.h"

#include <cctype>

namespace quorvant {

void FillCaptionList(CaptionList captions, int highIndex, std::vector<std::string>& list) {
    list.clear();
    for (int i = 0; i <= highIndex && i < static_cast<int>(captions.size()); ++i)
        list.emplace_back(captions[static_cast<std::size_t>(i)]);
}

int findCaption(CaptionList captions, std::string_view caption) {
    // ASCII case folding: the captions are plain ASCII
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    auto same = [&](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (fold(a[i]) != fold(b[i]))
                return false;
        return true;
    };
    for (std::size_t i = 0; i < captions.size(); ++i)
        if (same(captions[i], caption))
            return static_cast<int>(i);
    return -1;
}

} // namespace quorvant
