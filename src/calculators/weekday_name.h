#pragma once

#include "core/foundation/dates.h"

#include <QLocale>

#include <string>

namespace quorvant {

// The user's long name of a date's weekday, cut to the 15 characters a
// record keeps; empty for a bad date.
inline std::string weekdayName(Date date) {
    const int day = DayOfWeek(date);
    if (day < 0)
        return {};
    // Qt numbers the days 1 Monday to 7 Sunday
    return QLocale().dayName(day == Sunday ? 7 : day, QLocale::LongFormat).left(15).toStdString();
}

} // namespace quorvant
