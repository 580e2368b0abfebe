#include "calculators/date_picture.h"

#include "core/foundation/date_text.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace quorvant {

namespace {

// The fields of a picture in order: 'd', 'm' or 'y' with their width.
struct PictureField {
    char field;
    std::size_t width;
};

std::vector<PictureField> fieldsOf(std::string_view picture) {
    std::vector<PictureField> out;
    ForEachPictureRun(picture, [&](char c, std::size_t run, std::string_view) {
        if (c == 'd' || c == 'm' || c == 'y')
            out.push_back({c, run});
    });
    return out;
}

} // namespace

std::string dateToText(Date date, std::string_view picture) {
    if (!IsValidDate(date))
        return {};
    const DayMonthYear dmy = DateToDMY(date);
    std::string out;
    ForEachPictureRun(picture, [&](char c, std::size_t run, std::string_view written) {
        char text[8];
        if (c == 'd' || c == 'm') {
            std::snprintf(text, sizeof text, "%02d", c == 'd' ? dmy.day : dmy.month);
            out += text;
        } else if (c == 'y') {
            std::snprintf(text, sizeof text, run >= 4 ? "%04d" : "%02d",
                          run >= 4 ? dmy.year : dmy.year % 100);
            out += text;
        } else {
            out.append(written);
        }
    });
    return out;
}

Date textToDate(std::string_view text, std::string_view picture, int epoch) {
    const std::vector<PictureField> fields = fieldsOf(picture);
    int values[3] = {0, 0, 0}; // day, month, year
    std::size_t pos = 0;
    for (const PictureField& f : fields) {
        while (pos < text.size() && !std::isdigit(static_cast<unsigned char>(text[pos])))
            ++pos;
        const std::size_t start = pos;
        int value = 0;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) &&
               pos - start < (f.field == 'y' ? 4u : 2u))
            value = value * 10 + (text[pos++] - '0');
        if (pos == start)
            return BadDate;
        values[f.field == 'd' ? 0 : f.field == 'm' ? 1 : 2] = value;
    }
    for (; pos < text.size(); ++pos)
        if (std::isdigit(static_cast<unsigned char>(text[pos])))
            return BadDate;
    return DMYtoDate(values[0], values[1], values[2], epoch);
}

} // namespace quorvant
