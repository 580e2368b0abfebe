#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvant::dbase {

// Dates of the tables: "YYYYMMDD", or eight blanks for none. The program
// counts days from 1 January 1600 (day 0); -1 is the bad date.
//
// A small conversion of the table engine's own, through the standard
// calendar, so that the engine stands apart from the date module.

constexpr int BadDate = -1;

// The day number of a calendar date; BadDate when the date does not exist or
// lies before 1600 or after 9999.
int dayNumberOf(int year, int month, int day);
// The "YYYYMMDD" text of a day number; nullopt for a day number outside
// 1 January 1600 to 31 December 9999.
std::optional<std::string> dateTextOf(int dayNumber);
// The same eight characters written into `out`; false, with `out`
// untouched, when there are none.
bool writeDateText(int dayNumber, char* out);
// The day number of "YYYYMMDD"; BadDate for blanks or anything else.
int dayNumberOfText(std::string_view text);

} // namespace quorvant::dbase
