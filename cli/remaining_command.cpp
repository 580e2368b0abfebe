#include "cli/remaining_command.h"

#include "calculators/buf_remaining_balance.h"
#include "cli/cli.h"
#include "cli/command_support.h"
#include "cli/json.h"
#include "cli/options.h"
#include "core/foundation/errors.h"

#include <cstdint>
#include <ostream>

namespace quorvant::cli {

namespace {

std::string resultJson(const TRemBalRecord& r) {
    return JsonObject()
        .number("remaining_balance", r.FV)
        .number("payment", r.Pmt)
        .number("amount", r.PV)
        .integer("periods", r.NumPmts)
        .number("rate", r.Rate)
        .integer("after", r.BalAfter)
        .string("payment_period", r.PYR.text())
        .string("compounding", r.CmpPYR.text())
        .string("timing", r.PmtMthd.text())
        .string("method", r.AmortMthd.text())
        .str();
}

} // namespace

int runRemaining(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool json = wantsJson(args);
    try {
        Options opts(args,
                     {"amount", "periods", "rate", "after", "payment-period", "compounding",
                      "timing", "method", "pdf"},
                     {"json", "help"});
        if (opts.flag("help")) {
            out << "usage: quorvant-cli remaining --amount X --periods N --rate R --after K\n"
                   "         [--payment-period Monthly] [--compounding Monthly]\n"
                   "         [--timing Arrears] [--method Normal] [--json] [--pdf FILE]\n"
                   "The level payment of the loan and the balance left after payment K.\n"
                   "Values of the lists are their captions.\n";
            return exitOk;
        }
        TbufRemainingBalance buffer;
        buffer.SetTitle(TbufRemainingBalance::KindCaption);
        auto& r = buffer.Record;
        r.PV = amountOption(opts, "amount");
        r.NumPmts = static_cast<std::int16_t>(opts.integer("periods", 0, 32767));
        r.Rate = rateOption(opts, "rate");
        r.BalAfter = static_cast<std::int16_t>(opts.integer("after", 0, 32767));
        r.PYR.index = opts.caption("payment-period", PaymentPeriodCaptions, 5);
        r.CmpPYR.index = opts.caption("compounding", CompoundingCaptions, 6);
        r.PmtMthd.index = opts.caption("timing", PaymentMethodCaptions, 0);
        r.AmortMthd.index = opts.caption("method", AmortizingMethodCaptions, 0);
        try {
            buffer.Calculate();
        } catch (const EQuorvantError& e) {
            return reportCalcError(e, json, out, err);
        }
        if (!writeReportPdf("remaining", opts, buffer, err))
            return exitCalcError;
        if (json)
            out << resultJson(r) << "\n";
        else
            out << buffer.ClipboardText();
        return exitOk;
    } catch (const UsageError& e) {
        return reportUsageError("remaining", e, json, out, err);
    }
}

} // namespace quorvant::cli
