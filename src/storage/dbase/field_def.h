#pragma once

#include <string>

namespace quorvant::dbase {

// One column of a dBASE III table: name (up to 10 characters), type
// ('C' character, 'N' numeric, 'D' date, 'L' logical), width and decimals.
struct FieldDef {
    std::string name;
    char type = 'C';
    int width = 1;
    int decimals = 0;

    bool operator==(const FieldDef&) const = default;
};

// "PV N 11.2", "LOANNO C 9", "ORGDATE D 8": how a field is named in messages.
std::string describeField(const FieldDef& field);

} // namespace quorvant::dbase
