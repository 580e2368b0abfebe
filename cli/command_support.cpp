#include "cli/command_support.h"

#include "cli/cli.h"
#include "cli/json.h"

#include <algorithm>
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

} // namespace quorvant::cli
