// Every calculator's `--batch FILE`: any file gives one line a case, an
// error for a row or for the file, never a crash. The first byte of an input
// chooses the command; the rest is the file.
#include "cli/cli.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const commands[] = {"loan",     "accelerated", "balloon",  "remaining",
                                           "interest", "schedule",    "refinance"};
    static const std::string path = "/tmp/quorvant-fuzz-batch-" + std::to_string(getpid()) + ".csv";
    if (size == 0)
        return 0;
    const char* command = commands[data[0] % (sizeof commands / sizeof *commands)];
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    }
    std::ostringstream out, err;
    (void)quorvant::cli::runCli({command, "--batch", path}, out, err);
    std::remove(path.c_str());
    return 0;
}
