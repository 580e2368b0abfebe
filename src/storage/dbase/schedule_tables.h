#pragma once

#include "storage/dbase/field_def.h"
#include "storage/dbase/index_order.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvant::dbase {

// The layout of one table of the schedule database: its file, its index file
// and tags, its fields in order, and the numbered error raised when it
// cannot be created.
struct TableLayout {
    std::string title;     // "Accounts"
    std::string fileName;  // "Accnts.dbf"
    std::string indexName; // "accnts.nsx"; empty for a table without index
    std::vector<FieldDef> fields;
    std::vector<TagDef> tags;
    int notCreatedError = 0;
    // A table that a database of an earlier release lacks: it is made when
    // first needed, and a database without it is still whole.
    bool optional = false;
};

const TableLayout& accountsTable();
const TableLayout& loansTable();
const TableLayout& linksTable();
const TableLayout& scheduleRowsTable();
const TableLayout& systemTable();
// The changes (extra payments, lump sums, new rates, new payments) of the
// saved schedules, in their order, one record a change.
const TableLayout& scheduleChangesTable();

// The five tables every database has: Accounts, Loans, Links, Schedule
// rows, System.
const std::vector<const TableLayout*>& scheduleTables();
// Those five and the optional ones (Schedule changes): what a new database
// is made of, and every file that belongs to one.
const std::vector<const TableLayout*>& allScheduleTables();

// The width of a column of a table; 0 when the table has no such column.
// Every record and every edit field takes its widths from here.
int columnWidth(const TableLayout& table, std::string_view column);

// The layout version this program writes in DBVER of the system table.
constexpr double CurrentDatabaseVersion = 2.0;

// The file of a table in a folder, its name compared without regard to case;
// an error when two files have the name in different cases.
std::optional<std::filesystem::path> findTableFile(const std::filesystem::path& folder,
                                                   const std::string& fileName);

} // namespace quorvant::dbase
