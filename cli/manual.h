#pragma once

#include <string>
#include <vector>

namespace quorvant::cli {

// The manual page and the shell completion of quorvant-cli, written from the
// commands' own usage texts: a command or an option the program has is in
// them, and one it no longer has is not.

// The long options a usage text names ("--amount", ...), each once, in order.
std::vector<std::string> optionsOf(const std::string& usage);
// What `quorvant-cli COMMAND --help` prints.
std::string commandUsage(const std::string& command);

// The manual page (roff, section 1).
std::string manualPage();
// A bash completion script for the commands and their options.
std::string bashCompletion();

} // namespace quorvant::cli
