#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quorvant::cli {

// "db init FOLDER" creates an empty schedule database; "db check FOLDER"
// reports each table's layout, record count and the database version.
int runDb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace quorvant::cli
