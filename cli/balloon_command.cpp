#include "cli/balloon_command.h"

#include "calculators/buf_balloon_pmt.h"
#include "cli/cli.h"
#include "cli/command_support.h"
#include "cli/json.h"
#include "cli/options.h"
#include "core/foundation/errors.h"

#include <cstdint>
#include <ostream>

namespace quorvant::cli {

namespace {

const char* solvedName(int unknown) {
    switch (unknown) {
    case buAmount:
        return "amount";
    case buRate:
        return "rate";
    case buPayment:
        return "payment";
    case buDuePeriod:
        return "due_period";
    case buBalloon:
        return "balloon";
    default:
        return "";
    }
}

std::string resultJson(const TbufBalloonPmt& buffer) {
    const auto& r = buffer.Record;
    return JsonObject()
        .number("amount", r.PV)
        .number("rate", r.Rate)
        .integer("due_period", r.PeriodDue)
        .number("payment", r.Pmt)
        .number("balloon", r.FV)
        .number("total_interest", r.Interest)
        .string("solved_for", solvedName(buffer.SolvedField()))
        .string("payment_period", r.PYR.text())
        .string("compounding", r.CmpPYR.text())
        .string("timing", r.PmtMthd.text())
        .str();
}

} // namespace

int runBalloon(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool json = wantsJson(args);
    try {
        Options opts(args,
                     {"amount", "rate", "due-period", "payment", "balloon", "payment-period",
                      "compounding", "timing", "pdf"},
                     {"json", "help"});
        if (opts.flag("help")) {
            out << "usage: quorvant-cli balloon --amount X --rate R --due-period K --payment P\n"
                   "         --balloon B [--payment-period Monthly] [--compounding Monthly]\n"
                   "         [--timing Arrears] [--json] [--pdf FILE]\n"
                   "Leave the unknown at 0. Values of the lists are their captions.\n";
            return exitOk;
        }
        TbufBalloonPmt buffer;
        buffer.SetTitle(TbufBalloonPmt::KindCaption);
        auto& r = buffer.Record;
        r.PV = amountOption(opts, "amount");
        r.Rate = rateOption(opts, "rate");
        r.PeriodDue = static_cast<std::int16_t>(opts.integer("due-period", 0, 32767));
        r.Pmt = amountOption(opts, "payment");
        r.FV = amountOption(opts, "balloon");
        r.PYR.index = opts.caption("payment-period", PaymentPeriodCaptions, 5);
        r.CmpPYR.index = opts.caption("compounding", CompoundingCaptions, 6);
        r.PmtMthd.index = opts.caption("timing", PaymentMethodCaptions, 0);
        try {
            buffer.Calculate();
        } catch (const EQuorvantError& e) {
            return reportCalcError(e, json, out, err);
        }
        if (!writeReportPdf("balloon", opts, buffer, err))
            return exitCalcError;
        if (json)
            out << resultJson(buffer) << "\n";
        else
            out << buffer.ClipboardText();
        return exitOk;
    } catch (const UsageError& e) {
        return reportUsageError("balloon", e, json, out, err);
    }
}

} // namespace quorvant::cli
