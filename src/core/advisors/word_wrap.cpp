#include "core/advisors/word_wrap.h"

#include "core/foundation/text_forms.h"

namespace quorvant {

namespace {

// The byte length of the first `chars` characters of a UTF-8 text.
std::size_t bytesOf(std::string_view text, std::size_t chars) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (n == chars)
                break;
            ++n;
        }
    }
    return i;
}

std::string_view trimRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

std::vector<std::string> wordWrap(std::string_view paragraph, std::size_t width) {
    std::vector<std::string> lines;
    std::string_view rest = trimRight(paragraph);
    bool first = true;
    while (!rest.empty()) {
        if (!first)
            while (!rest.empty() && rest.front() == ' ')
                rest.remove_prefix(1);
        first = false;
        if (rest.empty())
            break;
        if (textWidth(rest) <= width) {
            lines.emplace_back(rest);
            break;
        }
        // the blank after the last character that fits, or an earlier one
        const std::size_t fit = bytesOf(rest, width);
        std::size_t cut = rest.substr(0, fit + 1).find_last_of(' ');
        std::string_view line;
        if (cut != std::string_view::npos)
            line = trimRight(rest.substr(0, cut));
        if (line.empty()) {
            line = rest.substr(0, fit); // no blank to break at: cut the word
            cut = fit;
        }
        lines.emplace_back(line);
        rest.remove_prefix(cut);
    }
    return lines;
}

} // namespace quorvant
