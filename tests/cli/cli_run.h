#pragma once

// Runs quorvant-cli in process and keeps its exit code and output.

#include "cli/cli.h"

#include <sstream>
#include <string>
#include <vector>

namespace quorvant::cli::test {

struct Run {
    int code;
    std::string out, err;
};

inline Run run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = runCli(args, out, err);
    return {code, out.str(), err.str()};
}

} // namespace quorvant::cli::test
