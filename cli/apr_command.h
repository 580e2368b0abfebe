#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quorvant::cli {

int runApr(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace quorvant::cli
