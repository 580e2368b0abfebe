#pragma once

// Runs quorvant-cli in process and keeps its exit code and output.

#include "cli/cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

// A path in the temporary folder that no other test uses at the same time:
// ctest runs the tests side by side, each in a process of its own.
inline std::string tempPath(const std::string& name) {
    return testing::TempDir() + "quorvant_" + std::to_string(getpid()) + "_" + name;
}

// The bytes of a file, and of every file of a folder by name: what a
// command that failed must have left as it was.
inline std::string fileContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::map<std::string, std::string> folderContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = fileContents(entry.path());
    return files;
}

} // namespace quorvant::cli::test
