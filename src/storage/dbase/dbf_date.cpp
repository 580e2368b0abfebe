#include "storage/dbase/dbf_date.h"

#include <chrono>

namespace quorvant::dbase {

namespace {

using namespace std::chrono;

constexpr sys_days epoch{year{1600} / January / 1};

} // namespace

int dayNumberOf(int y, int m, int d) {
    if (y < 1600 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31)
        return BadDate;
    const year_month_day date{year{y}, month{static_cast<unsigned>(m)},
                              day{static_cast<unsigned>(d)}};
    if (!date.ok())
        return BadDate;
    return static_cast<int>((sys_days(date) - epoch).count());
}

bool writeDateText(int dayNumber, char* out) {
    if (dayNumber < 0)
        return false;
    const year_month_day date{epoch + days{dayNumber}};
    const int y = static_cast<int>(date.year());
    if (y > 9999)
        return false;
    const auto put = [&out](unsigned value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[i] = static_cast<char>('0' + value % 10);
        out += digits;
    };
    put(static_cast<unsigned>(y), 4);
    put(static_cast<unsigned>(date.month()), 2);
    put(static_cast<unsigned>(date.day()), 2);
    return true;
}

std::optional<std::string> dateTextOf(int dayNumber) {
    char text[8];
    if (!writeDateText(dayNumber, text))
        return std::nullopt;
    return std::string(text, 8);
}

int dayNumberOfText(std::string_view text) {
    if (text.size() != 8)
        return BadDate;
    int parts[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    std::size_t at = 0;
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < widths[p]; ++i, ++at) {
            const char c = text[at];
            if (c < '0' || c > '9')
                return BadDate;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    return dayNumberOf(parts[0], parts[1], parts[2]);
}

} // namespace quorvant::dbase
