#pragma once

#include <filesystem>

namespace quorvant::dbase {

// Creates an empty schedule database in `folder` (made when missing): the
// tables of allScheduleTables() with their index files, and one system record with LASTLOANNO
// 0 and DBVER 2.00. Refuses a folder that holds any of the tables already;
// a table that cannot be created raises its numbered error (306 to 310, 319), and
// nothing of the new database is left behind.
void createEmptyDatabase(const std::filesystem::path& folder);

} // namespace quorvant::dbase
