#include "cli/schedule_command.h"

#include "calculators/buf_simple_amort.h"
#include "cli/cli.h"
#include "cli/command_support.h"
#include "cli/gui_context.h"
#include "cli/json.h"
#include "cli/options.h"
#include "core/foundation/date_text.h"
#include "core/foundation/errors.h"
#include "reports/print_paths.h"

#include <ostream>

namespace quorvant::cli {

namespace {

const char* const usageText =
    "usage: quorvant-cli schedule --amount X --periods N --rate R\n"
    "         --origination YYYY-MM-DD --first-payment YYYY-MM-DD\n"
    "         [--payment-period Monthly] [--compounding Monthly] [--points 0]\n"
    "         [--method Normal] [--rate-basis Ordinary] [--points-how \"With First\"]\n"
    "         [--year-ending 12] [--format text|csv|json] [--pdf FILE] [--save FILE.amo]\n"
    "         [--borrower-last NAME] [--borrower-first NAME] [--business NAME]\n"
    "       quorvant-cli schedule --load FILE.amo [--year-ending 12]\n"
    "         [--format text|csv|json] [--pdf FILE]\n"
    "Values of the lists are the window's captions. --load shows a saved\n"
    "schedule as it was saved, without calculating it again. The borrower's\n"
    "names go into the saved file's account record, from which \"db save\"\n"
    "makes a new account.\n";

const char* const loanOptions[] = {"amount",        "periods",        "rate",        "origination",
                                   "first-payment", "payment-period", "compounding", "points",
                                   "method",        "rate-basis",     "points-how",  "save",
                                   "borrower-last", "borrower-first", "business"};

// The borrower options and the account record's fields they fill.
struct BorrowerOption {
    const char* option;
    std::string TAccountRecord::*field;
    std::size_t width;
};
const BorrowerOption borrowerOptions[] = {{"borrower-last", &TAccountRecord::LASTNAME, 25},
                                          {"borrower-first", &TAccountRecord::FIRSTNAME, 25},
                                          {"business", &TAccountRecord::BUSINESS, 40}};

Date dateOption(const Options& opts, const std::string& name) {
    const auto text = opts.text(name);
    if (!text)
        throw UsageError("--" + name + " is required");
    const Date date = ParseIsoDate(*text);
    if (date == BadDate)
        throw UsageError("--" + name + ": '" + *text + "' is not a date (YYYY-MM-DD)");
    return date;
}

void require(const Options& opts, const char* name) {
    if (!opts.text(name))
        throw UsageError(std::string("--") + name + " is required");
}

double money(Money value) {
    return MoneyToFloat(value);
}

std::string scheduleJson(TbufSimpleAmort& buffer) {
    std::string rows;
    for (const auto& row : buffer.Rows) {
        if (!rows.empty())
            rows += ",";
        rows += JsonObject()
                    .integer("row", row.RowNo)
                    .string("date", IsoDateText(row.Date))
                    .number("payment", row.Payment)
                    .number("interest", row.Interest)
                    .number("principal", row.Principal)
                    .number("balance", row.Balance)
                    .str();
    }
    std::string years;
    for (const auto& y : buffer.YearTotals()) {
        if (!years.empty())
            years += ",";
        years += JsonObject()
                     .integer("year", y.year.label)
                     .number("payments", money(y.payments))
                     .number("interest", money(y.interest))
                     .number("principal", money(y.principal))
                     .str();
    }
    buffer.SelectAllRows();
    const auto& r = buffer.Results;
    return JsonObject()
        .number("payment", r.SolvedPayment)
        .number("final_payment", money(r.FinalPayment))
        .number("total_payments", money(r.TotalPayments))
        .number("total_interest", money(r.FinanceCharge))
        .number("total_principal", money(r.TotalPrincipal))
        .raw("rows", "[" + rows + "]")
        .raw("years", "[" + years + "]")
        .str();
}

} // namespace

int runSchedule(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool json = wantsJson(args);
    try {
        Options opts(args,
                     {"amount", "periods", "rate", "origination", "first-payment", "payment-period",
                      "compounding", "points", "method", "rate-basis", "points-how", "year-ending",
                      "format", "pdf", "save", "load", "borrower-last", "borrower-first",
                      "business"},
                     {"json", "help"});
        if (opts.flag("help")) {
            out << usageText;
            return exitOk;
        }
        const std::string format = opts.text("format").value_or(json ? "json" : "text");
        if (format != "text" && format != "csv" && format != "json")
            throw UsageError("--format: '" + format + "' is not text, csv or json");
        json = format == "json";

        TbufSimpleAmort buffer;
        buffer.SetTitle(TbufSimpleAmort::KindCaption);
        TAccountRecord account; // the command has no account defaults
        buffer.SetAccountRecord(&account);
        buffer.Settings.YearEnding = static_cast<int>(opts.integer("year-ending", 1, 12, 12));

        if (auto load = opts.text("load")) {
            for (const char* name : loanOptions)
                if (opts.text(name))
                    throw UsageError(std::string("--") + name + " cannot be used with --load");
            const int yearEnding = buffer.Settings.YearEnding;
            try {
                buffer.LoadFromFile(*load);
            } catch (const EQuorvantError& e) {
                return reportCalcError(e, json, out, err);
            }
            buffer.Settings.YearEnding = yearEnding;
        } else {
            for (const char* name : {"amount", "periods", "rate"})
                require(opts, name);
            auto& r = buffer.Record;
            r.PV = opts.number("amount");
            r.NumPmts = static_cast<std::uint16_t>(opts.integer("periods", 1, 65535));
            r.Rate = static_cast<float>(opts.number("rate"));
            r.OrgDate = dateOption(opts, "origination");
            r.FirstPmtDate = dateOption(opts, "first-payment");
            r.PYR.index = opts.caption("payment-period", PaymentPeriodCaptions, 5);
            r.CmpPYR.index = opts.caption("compounding", CompoundingCaptions, 6);
            r.Points = static_cast<float>(opts.number("points"));
            auto& s = buffer.Settings;
            s.AmortMethod =
                static_cast<std::uint8_t>(opts.caption("method", AmortizingMethodCaptions, 0));
            s.RateBasisCode =
                static_cast<std::uint8_t>(opts.caption("rate-basis", RateBasisCaptions, 0));
            s.PointsHow =
                static_cast<std::uint8_t>(opts.caption("points-how", FeesPaidCaptions, 1) + 1);
            for (const auto& b : borrowerOptions)
                if (auto name = opts.text(b.option)) {
                    if (name->size() > b.width)
                        throw UsageError("--" + std::string(b.option) + ": at most " +
                                         std::to_string(b.width) + " characters");
                    account.*b.field = *name;
                }
            try {
                buffer.Calculate();
                if (auto save = opts.text("save"))
                    buffer.SaveToFile(*save);
            } catch (const EQuorvantError& e) {
                return reportCalcError(e, json, out, err);
            }
        }

        if (auto pdf = opts.text("pdf")) {
            try {
                ensureGuiContext();
                printToPdf([&](TReportCanvas& canvas) { buffer.PrintReport(canvas); },
                           TbufSimpleAmort::ReportMargins, *pdf);
            } catch (const EQuorvantError& e) {
                return reportCalcError(e, json, out, err);
            }
        }
        if (format == "json")
            out << scheduleJson(buffer) << "\n";
        else if (format == "csv")
            out << buffer.ScheduleCsv();
        else
            out << buffer.ClipboardText();
        return exitOk;
    } catch (const UsageError& e) {
        return reportUsageError("schedule", e, json, out, err);
    }
}

} // namespace quorvant::cli
