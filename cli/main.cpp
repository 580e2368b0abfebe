#include "cli/cli.h"

#include <cstdio>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    int code = 0;
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        code = quorvant::cli::runCli(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // out of memory or another failure no command expects: no abort, no core
        std::cout.flush();
        std::cerr << "quorvant-cli: " << e.what() << "\n";
        return quorvant::cli::exitCalcError;
    }
    // output that did not reach its destination (a full disk, a closed pipe)
    // is a failure, not a result
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << "quorvant-cli: the output could not be written\n";
        return quorvant::cli::exitCalcError;
    }
    return code;
}
