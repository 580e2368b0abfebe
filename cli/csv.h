#pragma once

#include <istream>
#include <string>
#include <vector>

namespace quorvant::cli {

// Reads one CSV record (RFC 4180 quoting); false at the end of the input.
bool readCsvRecord(std::istream& in, std::vector<std::string>& fields);
// One field, quoted when it needs to be.
std::string csvField(const std::string& text);

} // namespace quorvant::cli
