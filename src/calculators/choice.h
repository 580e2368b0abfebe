#pragma once

#include "core/foundation/captions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvant {

// A drop-down value of a calculator record: the selected item index and the
// item list it indexes.
struct TChoice {
    std::int32_t index = 0;
    std::vector<std::string> items;

    TChoice() = default;
    TChoice(CaptionList captions, std::int32_t selected) : index(selected) {
        FillCaptionList(captions, static_cast<int>(captions.size()) - 1, items);
    }
    // The caption of the selected item; empty when the index is out of range.
    std::string text() const {
        return index >= 0 && index < static_cast<std::int32_t>(items.size())
                   ? items[static_cast<std::size_t>(index)]
                   : std::string();
    }
    bool valid() const { return index >= 0 && index < static_cast<std::int32_t>(items.size()); }
};

} // namespace quorvant
