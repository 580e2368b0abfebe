#pragma once

#include "storage/dbase/field_def.h"
#include "storage/dbase/index_order.h"
#include "storage/dbase/schedule_tables.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorvant::dbase {

class DbfTable;

// What one table of a schedule database folder looks like against its layout.
struct TableCheck {
    const TableLayout* layout = nullptr;
    std::optional<std::filesystem::path> file; // none when the table is missing
    std::vector<std::string> differences;      // fields and tags unlike the layout
    std::size_t records = 0;                   // records not deleted
    std::string error;                         // why the table could not be read

    // an optional table (see TableLayout::optional) may be missing
    bool ok() const { return (file || layout->optional) && error.empty() && differences.empty(); }
};

struct DatabaseCheck {
    std::vector<TableCheck> tables; // in the order of allScheduleTables()
    double version = -1;            // as databaseVersion(); -1 also when unreadable
    // records that contradict each other, one sentence each: an account or
    // loan number used twice, rows, links or changes of a loan that does not
    // exist
    std::vector<std::string> problems;

    bool ok() const;
};

// Checks every table of the folder: present, readable, fields and index tags
// as the layouts say; counts the records and reads the layout version; and,
// when the tables can be read, that their records agree with each other.
DatabaseCheck checkDatabase(const std::filesystem::path& folder);

// The differences between expected and found fields, one sentence each.
std::vector<std::string> fieldDifferences(const std::vector<FieldDef>& expected,
                                          const std::vector<FieldDef>& found);

// The layout version of an open system table: -1 when its 19th field is not
// DBVER, -2 when DBVER of the first record is empty (or there is no record),
// else the value.
double databaseVersion(DbfTable& sysinfo);
// A version within 0.01 of the current one.
bool isCurrentVersion(double version);

} // namespace quorvant::dbase
