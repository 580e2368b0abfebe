#include "cli/interest_command.h"

#include "calculators/buf_interest.h"
#include "calculators/date_picture.h"
#include "cli/cli.h"
#include "cli/command_support.h"
#include "cli/json.h"
#include "cli/options.h"
#include "core/foundation/errors.h"

#include <array>
#include <ostream>

namespace quorvant::cli {

namespace {

// The dates of the command line: YYYY-MM-DD.
constexpr const char* isoPicture = "yyyy-mm-dd";

const std::array<std::string_view, 2> basisCaptions{"Actual/360", "Actual/365"};

Date dateOption(const Options& opts, const std::string& name) {
    const std::string text = *opts.text(name);
    const Date date = text.size() == 10 ? textToDate(text, isoPicture) : BadDate;
    if (date == BadDate)
        throw UsageError("--" + name + ": '" + text + "' is not a date (YYYY-MM-DD)");
    return date;
}

std::string resultJson(const TInterestRecord& r) {
    return JsonObject()
        .number("interest", r.Interest)
        .number("future_value", r.FV)
        .number("apy", r.APY)
        .number("daily_rate", r.DailyRate)
        .integer("days", r.NumDays)
        .string("start", dateToText(r.StartDate, isoPicture))
        .string("end", dateToText(r.EndDate, isoPicture))
        .number("amount", r.PV)
        .number("rate", r.Rate)
        .string("compounding", r.CmpPYR.text())
        .string("basis", r.RateBasis.text())
        .str();
}

} // namespace

int runInterest(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool json = wantsJson(args);
    try {
        Options opts(args,
                     {"amount", "rate", "days", "start", "end", "compounding", "basis", "pdf"},
                     {"json", "help"});
        if (opts.flag("help")) {
            out << "usage: quorvant-cli interest --amount X --rate R\n"
                   "         (--days N [--start DATE] | --start DATE --end DATE)\n"
                   "         [--compounding Monthly] [--basis Actual/360] [--json] [--pdf FILE]\n"
                   "What X grows to over the term; dates are YYYY-MM-DD, the start date\n"
                   "is today unless given. Values of the lists are their captions.\n";
            return exitOk;
        }
        TbufInterest buffer;
        buffer.SetTitle(TbufInterest::KindCaption);
        auto& r = buffer.Record;
        r.PV = amountOption(opts, "amount");
        r.Rate = rateOption(opts, "rate");
        r.CmpPYR.index = opts.caption("compounding", CompoundingCaptions, 6);
        r.RateBasis.index = opts.caption("basis", basisCaptions, 0);
        const bool days = opts.text("days").has_value();
        const bool start = opts.text("start").has_value();
        const bool end = opts.text("end").has_value();
        if (days && end)
            throw UsageError("give --days or --start and --end, not both");
        if (!days && !(start && end))
            throw UsageError("the term is needed: --days N, or --start DATE --end DATE");
        if (start)
            r.StartDate = dateOption(opts, "start");
        if (days) {
            r.NumDays = static_cast<std::int32_t>(opts.integer("days", -MaxDate, MaxDate));
            if (buffer.SetEndFromDays() == BadDate)
                throw UsageError("--days: the end date lies beyond the calendar");
        } else {
            r.EndDate = dateOption(opts, "end");
            buffer.SetDaysFromDates();
        }
        buffer.RefreshDayNames();
        try {
            buffer.Calculate();
        } catch (const EQuorvantError& e) {
            return reportCalcError(e, json, out, err);
        }
        if (!writeReportPdf("interest", opts, buffer, err))
            return exitCalcError;
        if (json)
            out << resultJson(r) << "\n";
        else
            out << buffer.ClipboardText();
        return exitOk;
    } catch (const UsageError& e) {
        return reportUsageError("interest", e, json, out, err);
    }
}

} // namespace quorvant::cli
