#include "cli/apr_command.h"

#include "calculators/buf_apr.h"
#include "cli/cli.h"
#include "cli/command_support.h"
#include "cli/csv.h"
#include "cli/json.h"
#include "cli/options.h"
#include "core/foundation/date_text.h"
#include "core/foundation/errors.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <ostream>

namespace quorvant::cli {

namespace {

const char* const help =
    "usage: quorvant-cli apr --amount-financed X --origination DATE\n"
    "           (--payments FILE.csv | --payment P --periods N --first-payment DATE)\n"
    "           [--payment-period LIST] [--method us|eu] [--json]\n"
    "The annual percentage rate, finance charge and total of payments of a loan:\n"
    "  --amount-financed X     what the borrower receives, net of prepaid charges\n"
    "  --origination DATE      the start of the term (YYYY-MM-DD)\n"
    "  --payments FILE.csv     the payments, one a line: date (YYYY-MM-DD), amount;\n"
    "                          a first line without digits in its date column is\n"
    "                          a header\n"
    "  --payment P             or a regular schedule: the payment,\n"
    "  --periods N             the number of payments (1 to 100000)\n"
    "  --first-payment DATE    and the first payment's date\n"
    "  --payment-period LIST   the payment period, which is the unit-period (\"Monthly\")\n"
    "  --method us|eu          the US actuarial APR (3 decimals, the default) or the\n"
    "                          EU annual percentage rate of charge (1 decimal)\n";

// The payments of a CSV file: date and amount, a line each.
std::vector<TCashFlow> readPayments(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw UsageError("--payments: cannot read '" + path + "'");
    CsvReader reader(file, 4096);
    std::vector<std::string> fields;
    std::vector<TCashFlow> payments;
    for (bool first = true;; first = false) {
        const CsvReader::Status status = reader.next(fields);
        if (status == CsvReader::Status::End)
            break;
        const std::string where = path + ", line " + std::to_string(reader.recordLine());
        if (status != CsvReader::Status::Record)
            throw UsageError(where + ": not a line of CSV");
        if (fields.size() == 1 && fields[0].empty())
            continue; // a blank line
        const Date date = fields.empty() ? BadDate : ParseIsoDate(fields[0]);
        // a header names its columns: no digit in its date column (a date
        // mistyped on the first line is an error, not a header)
        if (date == BadDate && first && !fields.empty() &&
            std::none_of(fields[0].begin(), fields[0].end(),
                         [](unsigned char c) { return std::isdigit(c) != 0; }))
            continue;
        if (fields.size() != 2)
            throw UsageError(where + ": a payment is a date and an amount");
        if (date == BadDate)
            throw UsageError(where + ": '" + fields[0] + "' is not a date (YYYY-MM-DD)");
        const auto amount = parseNumber(fields[1]);
        if (!amount || !(*amount >= 0) || *amount >= 1e15)
            throw UsageError(where + ": '" + fields[1] + "' is not an amount");
        if (payments.size() == TbufApr::MaxPayments)
            throw UsageError(path + ": more than " + std::to_string(TbufApr::MaxPayments) +
                             " payments");
        payments.push_back({date, static_cast<long double>(*amount)});
    }
    return payments;
}

std::string methodName(AprMethod method) {
    return method == AprMethod::Eu ? "eu" : "us";
}

} // namespace

int runApr(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool json = wantsJson(args);
    try {
        Options opts(args,
                     {"amount-financed", "origination", "payments", "payment", "periods",
                      "first-payment", "payment-period", "method"},
                     {"json", "help"});
        if (opts.flag("help")) {
            out << help;
            return exitOk;
        }
        TSession session; // the command's: no settings, US conventions
        TbufApr buffer(&session);
        auto& in = buffer.Inputs;
        if (!opts.text("amount-financed"))
            throw UsageError("--amount-financed is required");
        in.amountFinanced = amountOption(opts, "amount-financed");
        in.start = dateOption(opts, "origination");
        in.unitPeriod = opts.code("payment-period", PaymentFrequency::Monthly);
        if (auto method = opts.text("method"); method && !ParseAprMethod(*method, in.method))
            throw UsageError("--method: 'us' or 'eu', not '" + *method + "'");
        const bool regular = opts.text("payment") || opts.text("periods");
        if (auto file = opts.text("payments")) {
            if (regular || opts.text("first-payment"))
                throw UsageError("--payments lists every payment: --payment, --periods and "
                                 "--first-payment cannot stand beside it");
            in.payments = readPayments(*file);
        } else {
            if (!opts.text("payment") || !opts.text("periods"))
                throw UsageError("give the payments: --payments FILE, or --payment, --periods "
                                 "and --first-payment");
            const long periods =
                opts.integer("periods", 1, static_cast<long>(TbufApr::MaxPayments));
            try {
                buffer.SetRegularPayments(amountOption(opts, "payment"), static_cast<int>(periods),
                                          dateOption(opts, "first-payment"));
            } catch (const EQuorvantError& e) {
                throw UsageError(e.what());
            }
        }
        try {
            buffer.Calculate();
        } catch (const EQuorvantError& e) {
            return reportCalcError(e, json, out, err);
        }
        const TDisclosure& d = buffer.Result;
        if (json) {
            JsonObject o;
            o.number("apr", static_cast<double>(d.Apr))
                .string("apr_method", methodName(d.Method))
                .number("finance_charge", static_cast<double>(d.FinanceCharge))
                .number("amount_financed", static_cast<double>(d.AmountFinanced))
                .number("total_of_payments", static_cast<double>(d.TotalOfPayments))
                .integer("payments", d.Payments);
            out << o.str() << "\n";
        } else {
            out << buffer.ClipboardText();
        }
        return exitOk;
    } catch (const UsageError& e) {
        return reportUsageError("apr", e, json, out, err);
    }
}

} // namespace quorvant::cli
