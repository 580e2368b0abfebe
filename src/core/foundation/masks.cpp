#include "core/foundation/masks.h"

#include "core/foundation/date_text.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace quorvant {

TMasks::TMasks(int countryCode, std::string shortDatePicture)
    : countryCode_(countryCode), datePicture_(std::move(shortDatePicture)) {}

std::string TMasks::MoneyMask() const {
    std::string mask;
    switch (countryCode_) {
    case 31:
        mask = "c###,###,###.##";
        break;
    case 32:
    case 33:
    case 34:
    case 49:
    case 351:
    case 358:
        mask = "##,###,###.##CC";
        break;
    case 39:
        mask = "CC##,###,###.##";
        break;
    case 41:
        mask = "CCCC###,###.##";
        break;
    case 43:
        mask = "C###,###,###.##";
        break;
    case 45:
    case 47:
    case 55:
        mask = "CCC#,###,###.##";
        break;
    case 46:
    case 354:
        mask = "#,###,###.##CCC";
        break;
    default:
        mask = "$###,###,###.##";
        break;
    }
    return mask.substr(0, 15);
}

std::string TMasks::DateMask(bool forceCentury) const {
    // Normalise the picture to one run per field: dd, mm, yy or yyyy.
    std::string out;
    ForEachPictureRun(datePicture_, [&](char c, std::size_t run, std::string_view text) {
        if (c == 'd' || c == 'm')
            out += std::string(2, c);
        else if (c == 'y')
            out += (forceCentury || run >= 4) ? "yyyy" : "yy";
        else
            out += text;
    });
    return out.substr(0, 10);
}

int countryCodeForTerritory(std::string_view iso) {
    static constexpr std::pair<std::string_view, int> table[] = {
        {"US", 1},  {"CA", 2},  {"NL", 31}, {"BE", 32},  {"FR", 33},  {"ES", 34},
        {"IT", 39}, {"CH", 41}, {"AT", 43}, {"GB", 44},  {"DK", 45},  {"SE", 46},
        {"NO", 47}, {"DE", 49}, {"BR", 55}, {"PT", 351}, {"IS", 354}, {"FI", 358}};
    for (const auto& [code, country] : table)
        if (code == iso)
            return country;
    return 1;
}

} // namespace quorvant
