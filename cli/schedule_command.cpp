#include "cli/schedule_command.h"

#include "calculators/buf_simple_amort.h"
#include "cli/batch_runner.h"
#include "cli/cli.h"
#include "cli/command_support.h"
#include "cli/gui_context.h"
#include "cli/json.h"
#include "cli/options.h"
#include "core/foundation/date_text.h"
#include "core/foundation/errors.h"
#include "reports/print_paths.h"
#include "storage/schedule_file.h"

#include <cmath>
#include <ostream>

namespace quorvant::cli {

namespace {

const char* const usageText =
    "usage: quorvant-cli schedule --amount X --periods N --rate R\n"
    "         --origination YYYY-MM-DD --first-payment YYYY-MM-DD\n"
    "         [--payment-period Monthly] [--compounding Monthly] [--points 0]\n"
    "         [--method Normal] [--rate-basis Ordinary] [--points-how \"With First\"]\n"
    "         [--year-ending 12] [--format text|csv|json|xlsx] [--output FILE.xlsx]\n"
    "         [--pdf FILE] [--save FILE.amo] [--fees 0] [--apr-method us|eu]\n"
    "         [--borrower-last NAME] [--borrower-first NAME] [--business NAME]\n"
    "         [--extra AMOUNT@START[/EVERY[/UNTIL]]] [--lump AMOUNT@DATE]\n"
    "         [--rate-change RATE@DATE[:keep-payment|:reamortize]]\n"
    "         [--payment-change AMOUNT@DATE] [--extra-lowers-payment]\n"
    "       quorvant-cli schedule --load FILE.amo [--year-ending 12]\n"
    "         [--format text|csv|json|xlsx] [--output FILE.xlsx] [--pdf FILE]\n"
    "         [--fees 0] [--apr-method us|eu]\n"
    "       quorvant-cli schedule --batch FILE.csv\n"
    "Values of the lists are the window's captions. --load shows a saved\n"
    "schedule as it was saved, without calculating it again. --format xlsx\n"
    "writes a spreadsheet workbook to the --output file instead of printing:\n"
    "the loan and its totals, the schedule and the fiscal years, the totals\n"
    "as formulas over the schedule's lines. JSON also gives the disclosure:\n"
    "the annual percentage rate (US actuarial, or EU with --apr-method eu),\n"
    "the finance charge, the amount financed (the amount less what is paid\n"
    "at origination and the --fees paid at closing) and the total of\n"
    "payments. Changes (each option may be repeated, dates YYYY-MM-DD, a\n"
    "change takes effect with the first payment on or after its date):\n"
    "--extra pays extra principal with every EVERY-th payment from START (a\n"
    "payment number or a date) until UNTIL; --lump pays a lump sum once;\n"
    "--rate-change sets a new annual rate, keeping the payment (the term\n"
    "changes) or re-amortizing over the remaining term; --payment-change\n"
    "sets a new regular payment. Extra principal shortens the term, or with\n"
    "--extra-lowers-payment keeps the term and lowers the payment. The\n"
    "output then compares the schedule with the one without changes.\n"
    "The borrower's names go into the\n"
    "saved file's account record, from which \"db save\" makes a new account.\n"
    "A batch file is CSV with a header line of the loan's option names\n"
    "(without the dashes, in any order; a missing list column takes the\n"
    "option's default) and gives one summary line per loan.\n";

const char* const loanOptions[] = {"amount",        "periods",        "rate",        "origination",
                                   "first-payment", "payment-period", "compounding", "points",
                                   "method",        "rate-basis",     "points-how",  "save",
                                   "borrower-last", "borrower-first", "business"};

// The change options and the kind each gives.
struct ChangeOption {
    const char* option;
    ChangeKind kind;
};
const ChangeOption changeOptions[] = {{"extra", ChangeKind::Extra},
                                      {"lump", ChangeKind::LumpSum},
                                      {"rate-change", ChangeKind::RateChange},
                                      {"payment-change", ChangeKind::PaymentChange}};

TScheduleChanges changesOf(const Options& opts) {
    TScheduleChanges changes;
    changes.ExtraLowersPayment = opts.flag("extra-lowers-payment");
    for (const auto& [name, value] : opts.repeated()) {
        for (const auto& c : changeOptions) {
            if (name != c.option)
                continue;
            std::string why;
            const auto change = ParseChangeOption(c.kind, value, why);
            if (!change)
                throw UsageError(std::string("--") + name + ": " + why);
            changes.List.push_back(*change);
        }
    }
    if (changes.List.size() > ScheduleFileMaxChanges)
        throw UsageError(std::string("at most ") + std::to_string(ScheduleFileMaxChanges) +
                         " changes");
    return changes;
}

// The borrower options and the account record's fields they fill.
struct BorrowerOption {
    const char* option;
    std::string TAccountRecord::*field;
    std::size_t width;
};
const BorrowerOption borrowerOptions[] = {{"borrower-last", &TAccountRecord::LASTNAME, 25},
                                          {"borrower-first", &TAccountRecord::FIRSTNAME, 25},
                                          {"business", &TAccountRecord::BUSINESS, 40}};

void require(const Options& opts, const char* name) {
    if (!opts.text(name))
        throw UsageError(std::string("--") + name + " is required");
}

double money(Money value) {
    return MoneyToFloat(value);
}

// The disclosure members: the annual percentage rate by `method`, the
// finance charge, the amount financed and the total of payments; null when
// the schedule's cash flow has no rate.
void addDisclosure(JsonObject& o, const TbufSimpleAmort& buffer, long double fees,
                   AprMethod method) {
    const char* const name = method == AprMethod::Eu ? "eu" : "us";
    try {
        const TDisclosure d = buffer.Disclosure(fees, method);
        o.number("apr", static_cast<double>(d.Apr))
            .string("apr_method", name)
            .number("finance_charge", static_cast<double>(d.FinanceCharge))
            .number("amount_financed", static_cast<double>(d.AmountFinanced))
            .number("total_of_payments", static_cast<double>(d.TotalOfPayments));
    } catch (const EQuorvantError&) {
        o.raw("apr", "null")
            .string("apr_method", name)
            .raw("finance_charge", "null")
            .raw("amount_financed", "null")
            .raw("total_of_payments", "null");
    }
}

// The changes, where each was first applied, and the schedule without them.
void addChanges(JsonObject& o, const TbufSimpleAmort& buffer) {
    const auto& r = buffer.Schedule.Results;
    std::string list;
    for (std::size_t i = 0; i < buffer.Changes.List.size(); ++i) {
        const TScheduleChange& c = buffer.Changes.List[i];
        const int row = i < r.ChangeRows.size() ? r.ChangeRows[i] : 0;
        if (!list.empty())
            list += ",";
        JsonObject change;
        change.string("kind", ChangeOptionName(c.Kind)).string("value", ChangeOptionText(c));
        if (row > 0)
            change.integer("first_row", row);
        else
            change.raw("first_row", "null");
        list += change.raw("applied", row > 0 ? "true" : "false").str();
    }
    o.integer("payments", r.LastRowNo).string("payoff_date", IsoDateText(r.LastPmtDate));
    o.raw("changes", std::string("[") + list + "]")
        .string("extra_principal",
                buffer.Changes.ExtraLowersPayment ? "lowers-payment" : "shortens-term");
    if (r.BaselineRowNo > 0) {
        o.raw("baseline", JsonObject()
                              .integer("payments", r.BaselineRowNo)
                              .number("total_payments", money(r.BaselinePayments))
                              .number("total_interest", money(r.BaselineInterest))
                              .string("payoff_date", IsoDateText(r.BaselinePayoff))
                              .str())
            .number("interest_saved", money(buffer.Schedule.InterestSaved()))
            .integer("payments_saved", r.BaselineRowNo - r.LastRowNo);
    } else {
        o.raw("baseline", "null").raw("interest_saved", "null").raw("payments_saved", "null");
    }
}

std::string scheduleJson(TbufSimpleAmort& buffer, long double fees, AprMethod method) {
    const bool changes = buffer.HasChanges();
    std::string rows;
    for (const auto& row : buffer.Schedule.Rows) {
        if (!rows.empty())
            rows += ",";
        JsonObject o;
        o.integer("row", row.RowNo)
            .string("date", IsoDateText(row.Date))
            .number("payment", row.Payment);
        if (changes)
            o.number("extra", row.ExtraPayment);
        rows += o.number("interest", row.Interest)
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
    const auto& r = buffer.Schedule.Results;
    JsonObject o;
    o.number("payment", r.SolvedPayment)
        .number("final_payment", money(r.FinalPayment))
        .number("total_payments", money(r.TotalPayments))
        .number("total_interest", money(r.FinanceCharge))
        .number("total_principal", money(r.TotalPrincipal));
    addDisclosure(o, buffer, fees, method);
    if (changes)
        addChanges(o, buffer);
    return o.raw("rows", std::string("[") + rows + "]")
        .raw("years", std::string("[") + years + "]")
        .str();
}

// The loan options a batch file's columns may name, in the order the
// columns are looked up below.
std::vector<BatchInput> batchInputs() {
    using K = BatchInput::Kind;
    return {{"amount", K::Number},
            {"periods", K::Count, {}, 0, 65535},
            {"rate", K::Number},
            {"origination", K::Text},
            {"first-payment", K::Text},
            {"payment-period", K::List, PaymentPeriodCaptions, 5},
            {"compounding", K::List, CompoundingCaptions, 6},
            {"points", K::Number},
            {"method", K::List, AmortizingMethodCaptions, 0},
            {"rate-basis", K::List, RateBasisCaptions, 0},
            {"points-how", K::List, FeesPaidCaptions, 1}};
}

// True when the totals over every row (AllRowSums) cannot
// reach beyond a money value: no partial sum of a column exceeds the sum of
// its amounts' magnitudes (each a half unit more as money). A value that is
// not a number fails.
bool totalsFit(const TbufSimpleAmort::RowList& rows) {
    double payments = 0, interest = 0, principal = 0;
    for (const auto& row : rows) {
        payments += std::fabs(row.Payment);
        interest += std::fabs(row.Interest);
        principal += std::fabs(row.Principal);
    }
    constexpr double limit = 4e18 / static_cast<double>(MoneyScale);
    const double halves = static_cast<double>(rows.size()) / static_cast<double>(MoneyScale);
    return payments + halves < limit && interest + halves < limit && principal + halves < limit;
}

// One summary line per loan: the scalar members of the JSON result.
int runBatch(const std::string& path, std::ostream& out, std::ostream& err) {
    TSession session; // the command's: no settings, US conventions
    TbufSimpleAmort buffer(&session);
    TAccountRecord account;
    buffer.SetAccountRecord(&account);
    // the summary reads the results only: the rows are built into a list of
    // the batch's own, which spares the buffer's totals over every row; a
    // loan whose totals might not fit a money value is totalled as the
    // buffer does, to fail as the command fails for it
    TbufSimpleAmort::RowList rows;
    BatchRunner runner("schedule", batchInputs(),
                       {"payment", "final_payment", "total_payments", "total_interest",
                        "total_principal", "payments", "last_payment_date"});
    return runner.run(path, out, err, [&](const BatchRow& row, BatchLine& line) {
        auto required = [&](std::size_t k, const char* name) {
            if (!row.given(k))
                throw UsageError(std::string(name) + " is required");
        };
        auto date = [&](std::size_t k, const char* name) {
            required(k, name);
            const Date d = ParseIsoDate(std::string(*row.given(k)));
            if (d == BadDate)
                throw UsageError(std::string(name) + ": '" + std::string(*row.given(k)) +
                                 "' is not a date (YYYY-MM-DD)");
            return d;
        };
        required(0, "amount");
        required(1, "periods");
        required(2, "rate");
        auto& r = buffer.Record;
        r.PV = row.number(0);
        const long periods = row.count(1);
        if (periods < 1)
            throw UsageError("periods: at least 1");
        r.NumPmts = static_cast<std::uint16_t>(periods);
        r.Rate = static_cast<float>(row.number(2));
        r.OrgDate = date(3, "origination");
        r.FirstPmtDate = date(4, "first_payment");
        r.PYR = row.code<PaymentFrequency>(5);
        r.CmpPYR = row.code<Compounding>(6);
        r.Points = static_cast<float>(row.number(7));
        auto& s = buffer.Settings;
        s.AmortMethod = row.code<AmortizingMethod>(8);
        s.RateBasisCode = row.code<RateBasis>(9);
        s.PointsHow = row.code<PointsPaid>(10);
        buffer.Calculate(&rows);
        if (!totalsFit(rows))
            AllRowSums(rows);
        const auto& results = buffer.Schedule.Results;
        line.number(results.SolvedPayment);
        line.number(money(results.FinalPayment));
        line.number(money(results.TotalPayments));
        line.number(money(results.FinanceCharge));
        line.number(money(results.TotalPrincipal));
        line.integer(results.LastRowNo);
        line.text(IsoDateText(results.LastPmtDate));
    });
}

} // namespace

int runSchedule(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool json = wantsJson(args);
    try {
        Options opts(
            args,
            {"amount",      "periods", "rate",   "origination", "first-payment", "payment-period",
             "compounding", "points",  "method", "rate-basis",  "points-how",    "year-ending",
             "format",      "pdf",     "save",   "load",        "borrower-last", "borrower-first",
             "business",    "batch",   "output", "fees",        "apr-method"},
            {"json", "help", "extra-lowers-payment"},
            {"extra", "lump", "rate-change", "payment-change"});
        if (opts.flag("help")) {
            out << usageText;
            return exitOk;
        }
        const TScheduleChanges changes = changesOf(opts);
        if (auto batch = opts.text("batch")) {
            if (!changes.empty() || opts.flag("extra-lowers-payment"))
                throw UsageError("changes cannot be used with --batch");
            if (opts.text("output"))
                throw UsageError("--output cannot be used with --batch");
            return runBatch(*batch, out, err);
        }
        const std::string format = opts.text("format").value_or(json ? "json" : "text");
        if (format != "text" && format != "csv" && format != "json" && format != "xlsx")
            throw UsageError(std::string("--format: '") + format +
                             "' is not text, csv, json or xlsx");
        json = format == "json";
        const auto output = opts.text("output");
        if (format == "xlsx") {
            if (!TbufSimpleAmort::WorkbookAvailable())
                throw UsageError("xlsx export is not available in this build");
            if (!output)
                throw UsageError("--format xlsx needs --output FILE");
        } else if (output) {
            throw UsageError("--output is for --format xlsx only");
        }

        // the disclosure: other prepaid finance charges, and the method of its rate
        long double fees = opts.text("fees") ? amountOption(opts, "fees") : 0.0;
        AprMethod aprMethod = AprMethod::Us;
        if (auto method = opts.text("apr-method"); method && !ParseAprMethod(*method, aprMethod))
            throw UsageError(std::string("--apr-method: 'us' or 'eu', not '") + *method + "'");

        TSession session; // the command's: no settings, US conventions
        TbufSimpleAmort buffer(&session);
        buffer.SetTitle(TbufSimpleAmort::KindCaption);
        TAccountRecord account; // the command has no account defaults
        buffer.SetAccountRecord(&account);
        buffer.Settings.YearEnding = static_cast<int>(opts.integer("year-ending", 1, 12, 12));

        if (auto load = opts.text("load")) {
            for (const char* name : loanOptions)
                if (opts.text(name))
                    throw UsageError(std::string("--") + name + " cannot be used with --load");
            if (!changes.empty() || opts.flag("extra-lowers-payment"))
                throw UsageError("a loaded schedule keeps the changes it was saved with");
            const int yearEnding = buffer.Settings.YearEnding;
            try {
                buffer.LoadFromFile(*load);
            } catch (const EQuorvantError& e) {
                return reportCalcError(e, json, out, err);
            }
            buffer.Settings.YearEnding = yearEnding;
            // the fees saved with the schedule, unless others are given
            if (!opts.text("fees"))
                fees = buffer.Record.Fees;
        } else {
            for (const char* name : {"amount", "periods", "rate"})
                require(opts, name);
            auto& r = buffer.Record;
            r.PV = opts.number("amount");
            r.NumPmts = static_cast<std::uint16_t>(opts.integer("periods", 1, 65535));
            r.Rate = static_cast<float>(opts.number("rate"));
            r.OrgDate = dateOption(opts, "origination");
            r.FirstPmtDate = dateOption(opts, "first-payment");
            r.PYR = opts.code("payment-period", PaymentFrequency::Monthly);
            r.CmpPYR = opts.code("compounding", Compounding::Monthly);
            r.Points = static_cast<float>(opts.number("points"));
            auto& s = buffer.Settings;
            s.AmortMethod = opts.code("method", AmortizingMethod::Normal);
            s.RateBasisCode = opts.code("rate-basis", RateBasis::Ordinary);
            s.PointsHow = opts.code("points-how", PointsPaid::WithFirst);
            for (const auto& b : borrowerOptions)
                if (auto name = opts.text(b.option)) {
                    if (name->size() > b.width)
                        throw UsageError(std::string("--") + std::string(b.option) + ": at most " +
                                         std::to_string(b.width) + " characters");
                    account.*b.field = *name;
                }
            buffer.Changes = changes;
            buffer.Record.Fees = static_cast<double>(fees);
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
                           buffer.ReportMargins(), *pdf);
            } catch (const EQuorvantError& e) {
                return reportCalcError(e, json, out, err);
            }
        }
        if (format == "xlsx") {
            try {
                buffer.SaveWorkbook(*output);
            } catch (const EQuorvantError& e) {
                return reportCalcError(e, json, out, err);
            }
        } else if (format == "json")
            out << scheduleJson(buffer, fees, aprMethod) << "\n";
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
