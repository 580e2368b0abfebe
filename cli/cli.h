#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quorvant::cli {

// Exit codes: 0 done, 1 a calculation error, 2 a usage error.
enum ExitCode { exitOk = 0, exitCalcError = 1, exitUsage = 2 };

// Runs one command line (without the program name).
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The commands, in the order the usage lists them.
std::vector<std::string> commandNames();

} // namespace quorvant::cli
