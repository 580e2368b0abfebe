#include "cli/command_support.h"

#include "cli/cli.h"
#include "cli/gui_context.h"
#include "cli/json.h"
#include "core/foundation/date_text.h"
#include "reports/print_paths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

namespace quorvant::cli {

bool wantsJson(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--json") != args.end();
}

namespace {

void printJsonError(int code, const std::string& message, std::ostream& out) {
    out << JsonObject()
               .raw("error", JsonObject().integer("code", code).string("message", message).str())
               .str()
        << "\n";
}

} // namespace

int reportCalcError(const EQuorvantError& error, bool json, std::ostream& out, std::ostream& err) {
    if (json)
        printJsonError(error.code(), error.what(), out);
    err << error.what() << "\n";
    return exitCalcError;
}

int reportUsageError(const std::string& command, const UsageError& error, bool json,
                     std::ostream& out, std::ostream& err) {
    if (json)
        printJsonError(0, error.what(), out);
    err << "quorvant-cli " << command << ": " << error.what() << "\n";
    return exitUsage;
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

bool writeReportPdf(const std::string& command, const Options& opts, const TCalcBuffer& buffer,
                    std::ostream& err) {
    const auto pdf = opts.text("pdf");
    if (!pdf)
        return true;
    try {
        ensureGuiContext();
        printToPdf([&](TReportCanvas& canvas) { buffer.PrintReport(canvas); },
                   buffer.ReportMargins(), *pdf);
    } catch (const EQuorvantError& e) {
        err << "quorvant-cli " << command << ": " << e.what() << "\n";
        return false;
    }
    return true;
}

Date dateOption(const Options& opts, const std::string& name) {
    const auto text = opts.text(name);
    if (!text)
        throw UsageError("--" + name + " is required");
    const Date date = ParseIsoDate(*text);
    if (date == BadDate)
        throw UsageError("--" + name + ": '" + *text + "' is not a date (YYYY-MM-DD)");
    return date;
}

} // namespace quorvant::cli
