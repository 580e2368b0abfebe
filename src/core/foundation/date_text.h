#pragma once

#include "core/foundation/dates.h"

#include <cctype>
#include <string>
#include <string_view>

namespace quorvant {

// Calls `run(letter, count, text)` for each run of one letter in a date
// picture, in order: `letter` in lower case ('d', 'm', 'y' or another
// character), `count` its length and `text` the run as written.
template <class F> void ForEachPictureRun(std::string_view picture, F&& run) {
    auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    for (std::size_t i = 0; i < picture.size();) {
        const char c = lower(picture[i]);
        std::size_t count = 1;
        while (i + count < picture.size() && lower(picture[i + count]) == c)
            ++count;
        run(c, count, picture.substr(i, count));
        i += count;
    }
}

// A date written with a date picture such as "mm/dd/yyyy" or "dd.mm.yy":
// "dd" and "mm" two digits, "d" and "m" without a leading zero, "yyyy" the
// full year and "yy" its last two digits; other characters are copied. A bad
// date gives an empty text.
std::string DateText(Date date, std::string_view picture = "mm/dd/yyyy");

// The date as YYYY-MM-DD; empty for a bad date.
std::string IsoDateText(Date date);

// Reads YYYY-MM-DD; BadDate when the text is not a valid date of that form.
Date ParseIsoDate(std::string_view text);

} // namespace quorvant
