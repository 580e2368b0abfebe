#include "cli/accelerated_command.h"

#include "calculators/buf_accelerated_pmt.h"
#include "cli/cli.h"
#include "cli/command_support.h"
#include "cli/json.h"
#include "cli/options.h"
#include "core/foundation/errors.h"

#include <cstdint>
#include <ostream>

namespace quorvant::cli {

namespace {

std::string resultJson(const TAccPmtRecord& r) {
    return JsonObject()
        .number("amount", r.PV)
        .integer("periods", r.NumPmts)
        .number("rate", r.Rate)
        .number("extra", r.ExtraPd)
        .integer("start_period", r.IncAfter)
        .integer("periods_to_pay_off", r.NewNumPmts)
        .number("interest_saved", r.IntSaved)
        .string("payment_period", r.PYR.text())
        .string("compounding", r.CmpPYR.text())
        .string("timing", r.PmtMthd.text())
        .string("method", r.AmortMthd.text())
        .str();
}

} // namespace

int runAccelerated(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool json = wantsJson(args);
    try {
        Options opts(args,
                     {"amount", "periods", "rate", "extra", "start-period", "payment-period",
                      "compounding", "timing", "method", "pdf"},
                     {"json", "help"});
        if (opts.flag("help")) {
            out << "usage: quorvant-cli accelerated --amount X --periods N --rate R --extra E\n"
                   "         --start-period S [--payment-period Monthly] [--compounding Monthly]\n"
                   "         [--timing Arrears] [--method Normal] [--json] [--pdf FILE]\n"
                   "Pays E more every period from period S on; shows the periods the loan\n"
                   "then runs and the interest saved. Values of the lists are their captions.\n";
            return exitOk;
        }
        TbufAcceleratedPmt buffer;
        buffer.SetTitle(TbufAcceleratedPmt::KindCaption);
        auto& r = buffer.Record;
        r.PV = amountOption(opts, "amount");
        r.NumPmts = static_cast<std::int16_t>(opts.integer("periods", 0, 32767));
        r.Rate = rateOption(opts, "rate");
        r.ExtraPd = amountOption(opts, "extra");
        r.IncAfter = static_cast<std::int16_t>(opts.integer("start-period", 0, 32767));
        r.PYR.index = opts.caption("payment-period", PaymentPeriodCaptions, 5);
        r.CmpPYR.index = opts.caption("compounding", CompoundingCaptions, 6);
        r.PmtMthd.index = opts.caption("timing", PaymentMethodCaptions, 0);
        r.AmortMthd.index = opts.caption("method", AmortizingMethodCaptions, 0);
        try {
            buffer.Calculate();
        } catch (const EQuorvantError& e) {
            return reportCalcError(e, json, out, err);
        }
        if (!writeReportPdf("accelerated", opts, buffer, err))
            return exitCalcError;
        if (json)
            out << resultJson(r) << "\n";
        else
            out << buffer.ClipboardText();
        return exitOk;
    } catch (const UsageError& e) {
        return reportUsageError("accelerated", e, json, out, err);
    }
}

} // namespace quorvant::cli
