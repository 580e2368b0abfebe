#include "cli/command_support.h"

#include "cli/cli.h"
#include "cli/json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

namespace quorvant::cli {

bool wantsJson(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--json") != args.end();
}

int reportCalcError(const EQuorvantError& error, bool json, std::ostream& out, std::ostream& err) {
    if (json)
        out << JsonObject()
                   .raw("error", JsonObject()
                                     .integer("code", error.code())
                                     .string("message", error.what())
                                     .str())
                   .str()
            << "\n";
    err << error.what() << "\n";
    return exitCalcError;
}

float rateOption(const Options& options, const std::string& name) {
    const double value = options.number(name);
    if (value > std::numeric_limits<float>::max())
        throw UsageError("--" + name + ": the value is too large");
    return static_cast<float>(value);
}

double amountOption(const Options& options, const std::string& name) {
    // money values count 1/10000 in 64 bits
    constexpr double largest = 9.0e14;
    const double value = options.number(name);
    if (value > largest)
        throw UsageError("--" + name + ": the value must not exceed 900000000000000");
    return value;
}

} // namespace quorvant::cli
