// The command-line option parser and the calculators behind it: words of any
// bytes (separated by NUL) are a result, a calculation error or a usage error.
// Options that write files (--pdf, --batch, --save) and the db command are
// left out: the fuzzer must not write where it likes.
#include "cli/cli.h"
#include "cli/options.h"
#include "core/foundation/captions.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> words(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < size && out.size() < 40; ++i) {
        if (data[i] == 0)
            out.emplace_back();
        else
            out.back() += static_cast<char>(data[i]);
    }
    return out;
}

bool writesFiles(const std::string& word) {
    for (const char* name : {"pdf", "batch", "save", "db"})
        if (word.find(name) != std::string::npos)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args = words(data, size);
    // the parser alone, every accessor
    try {
        const quorvant::cli::Options options(args, {"amount", "periods", "rate", "method"},
                                             {"json", "help"});
        (void)options.flag("json");
        (void)options.number("amount");
        (void)options.integer("periods", 0, 1200);
        (void)options.caption("method", quorvant::AmortizingMethodCaptions, 0);
        (void)options.text("rate");
    } catch (const quorvant::cli::UsageError&) {
    }
    // the whole program on it
    for (const auto& word : args)
        if (writesFiles(word))
            return 0;
    std::ostringstream out, err;
    (void)quorvant::cli::runCli(args, out, err);
    return 0;
}
