#pragma once

#include "foundation/errors.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace quorvant::cli {

// Whether the command line asks for JSON.
bool wantsJson(const std::vector<std::string>& args);

// Reports a calculation error: its numbered message on standard error and,
// with --json, {"error": {"code": ..., "message": ...}} on standard output.
// Returns the exit code of a calculation error.
int reportCalcError(const EQuorvantError& error, bool json, std::ostream& out, std::ostream& err);

} // namespace quorvant::cli
