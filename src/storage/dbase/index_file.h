#pragma once

#include "storage/dbase/index_order.h"

#include <filesystem>
#include <vector>

namespace quorvant::dbase {

// The index file beside a table ("loans.nsx" for "Loans.DBF") lists the
// table's tags; the orders themselves are built in memory when the table
// opens. The file is text: a signature line, then one "NAME=EXPRESSION" line
// per tag in creation order.

// The tags of an index file; raises EQuorvantError for a file that is not one.
std::vector<TagDef> readIndexFile(const std::filesystem::path& path);
// Writes the tags, replacing the file atomically.
void writeIndexFile(const std::filesystem::path& path, const std::vector<TagDef>& tags);

} // namespace quorvant::dbase
