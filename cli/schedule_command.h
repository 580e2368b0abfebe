#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quorvant::cli {

// quorvant-cli schedule: a dated amortization schedule, calculated from the
// loan or loaded from a schedule file, as text, CSV or JSON.
int runSchedule(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace quorvant::cli
