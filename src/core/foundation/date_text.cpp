#include "core/foundation/date_text.h"

#include <cctype>
#include <cstdio>

namespace quorvant {

namespace {
std::string digits(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}
} // namespace

std::string DateText(Date date, std::string_view picture) {
    if (!IsValidDate(date))
        return {};
    const DayMonthYear dmy = DateToDMY(date);
    std::string out;
    ForEachPictureRun(picture, [&](char c, std::size_t run, std::string_view text) {
        if (c == 'd')
            out += digits(dmy.day, run >= 2 ? 2 : 1);
        else if (c == 'm')
            out += digits(dmy.month, run >= 2 ? 2 : 1);
        else if (c == 'y')
            out += run >= 4 ? digits(dmy.year, 4) : digits(dmy.year % 100, 2);
        else
            out += text;
    });
    return out;
}

std::string IsoDateText(Date date) {
    if (!IsValidDate(date))
        return {};
    const DayMonthYear dmy = DateToDMY(date);
    return digits(dmy.year, 4) + "-" + digits(dmy.month, 2) + "-" + digits(dmy.day, 2);
}

Date ParseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return BadDate;
    auto number = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i])))
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (y < 0 || m < 0 || d < 0)
        return BadDate;
    // Four digits are a year as written, never read against the epoch.
    if (y < 100)
        return BadDate;
    return DMYtoDate(d, m, y);
}

} // namespace quorvant
