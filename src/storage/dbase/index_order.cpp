#include "storage/dbase/index_order.h"

#include "core/foundation/text_helpers.h"
#include "storage/dbase/code_page_1252.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace quorvant::dbase {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

bool isName(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front())))
        return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

} // namespace

std::optional<KeyExpression> parseKeyExpression(std::string_view expression) {
    std::string text = UpperAscii(trimmed(expression));
    KeyExpression key;
    if (text.starts_with("UPPER") && text.ends_with(")")) {
        std::string_view inner = std::string_view(text).substr(5);
        inner = trimmed(inner);
        if (inner.empty() || inner.front() != '(')
            return std::nullopt;
        inner = trimmed(inner.substr(1, inner.size() - 2));
        key.field = std::string(inner);
        key.upper = true;
    } else {
        key.field = text;
    }
    if (!isName(key.field))
        return std::nullopt;
    return key;
}

IndexOrder::IndexOrder(TagDef tag, std::size_t fieldIndex, bool upper)
    : tag_(std::move(tag)), fieldIndex_(fieldIndex), upper_(upper) {}

void IndexOrder::assign(std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end());
    // made from a sorted list, the set takes each entry at its end, without searching
    entries_ =
        Entries(std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
}

void IndexOrder::renumber(const std::vector<RecNo>& renumbered) {
    // The entries move over to the new set in order, keys and all.
    Entries kept;
    while (!entries_.empty()) {
        auto node = entries_.extract(entries_.begin());
        const RecNo number = renumbered.at(node.value().second);
        if (number == removed)
            continue;
        node.value().second = number;
        kept.insert(kept.end(), std::move(node));
    }
    entries_ = std::move(kept);
}

std::string IndexOrder::keyOf(std::string_view fieldBytes) const {
    const std::string_view key = trimmed(fieldBytes);
    return upper_ ? upperCp1252(key) : std::string(key);
}

} // namespace quorvant::dbase
