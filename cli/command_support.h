#pragma once

#include "core/foundation/dates.h"
#include "core/foundation/errors.h"

#include "calculators/calc_buffer.h"
#include "cli/options.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace quorvant::cli {

// Whether the command line asks for JSON.
bool wantsJson(const std::vector<std::string>& args);

// Reports a calculation error: its numbered message on standard error and,
// with --json, {"error": {"code": ..., "message": ...}} on standard output.
// Returns the exit code of a calculation error.
int reportCalcError(const EQuorvantError& error, bool json, std::ostream& out, std::ostream& err);

// Reports a usage error of `command`: "quorvant-cli COMMAND: message" on
// standard error and, with --json, the same error object as a calculation
// error with code 0 (a usage error has no numbered message). Returns the
// exit code of a usage error.
int reportUsageError(const std::string& command, const UsageError& error, bool json,
                     std::ostream& out, std::ostream& err);

// Writes the buffer's printed report, with its own margins, to the PDF file
// --pdf names, if any. Returns false, after a message on standard error,
// when the file cannot be written.
bool writeReportPdf(const std::string& command, const Options& opts, const TCalcBuffer& buffer,
                    std::ostream& err);

// Options that must fit their record fields: a rate or points is a 32-bit
// float, an amount a money value (1/10000 in 64 bits). A larger value is a
// usage error naming the option.
float rateOption(const Options& options, const std::string& name);

// A date option written YYYY-MM-DD; a usage error when it is missing or is
// not a date.
Date dateOption(const Options& options, const std::string& name);
double amountOption(const Options& options, const std::string& name);

} // namespace quorvant::cli
