#include "cli/accelerated_command.h"

#include "cli/cli.h"
#include "cli/command_support.h"
#include "cli/json.h"
#include "cli/options.h"
#include "equations/loan_exception.h"
#include "equations/period_tables.h"
#include "equations/tequ_accelerated_pmt.h"
#include "foundation/errors.h"
#include "foundation/text_forms.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace quorvant::cli {

namespace {

const char* const kindCaption = "Accelerated Payment Calculator";

// The calculator's inputs as typed, in the types of its record.
struct AcceleratedInputs {
    double amount = 0;
    std::int16_t periods = 0;
    float rate = 0;
    std::int16_t startPeriod = 0;
    double extra = 0;
    int paymentPeriod = 5; // Monthly
    int compounding = 6;   // Monthly
    int timing = 0;        // Arrears
    int method = 0;        // Normal
};

struct AcceleratedResults {
    std::int16_t periodsToPayOff = 0;
    double interestSaved = 0;
};

// The calculator's Calculate: the record's values to the equation and back.
AcceleratedResults calculate(const AcceleratedInputs& in) {
    if (in.compounding == CompContinuous || in.compounding == CompSimple)
        throw ELoanException(710);
    TequAcceleratedPmt eq;
    eq.SetInputs(in.periods, in.startPeriod, in.method, in.timing, in.compounding,
                 in.paymentPeriod + 1, MoneyFromFloat(in.extra), in.rate,
                 MoneyFromFloat(in.amount));
    eq.Calculate();
    return {static_cast<std::int16_t>(eq.PeriodsToPayOff()), MoneyToFloat(eq.InterestSaved())};
}

// The text Copy puts on the clipboard.
std::string clipboardText(const AcceleratedInputs& in, const AcceleratedResults& r) {
    std::string text = std::string(kindCaption) + "\r\n\r\n";
    auto line = [&](std::string_view label, const std::string& value) {
        text += labelValueLine(label, value) + "\r\n";
    };
    line("Amount of Loan?:", formatMoney(in.amount, 2, 16));
    line("Total Periods? (#):", formatInteger(in.periods, 16));
    line("Annual Rate? (%):", formatNumber(in.rate, 2, 16));
    line("Increase Starts at Period? (#):", formatInteger(in.startPeriod, 9));
    line("Extra Amount Paid?:", formatMoney(in.extra, 2, 16));
    line("Payment Period?:", padLeft(PaymentPeriodCaptions[in.paymentPeriod], 16));
    line("Compounding Period?:", padLeft(CompoundingCaptions[in.compounding], 16));
    line("Payment Method?:", padLeft(PaymentMethodCaptions[in.timing], 16));
    line("Amortizing Method?:", padLeft(AmortizingMethodCaptions[in.method], 16));
    line("Periods To Pay Off:", formatInteger(r.periodsToPayOff, 16));
    line("Total Interest Saved:", formatMoney(r.interestSaved, 2, 16));
    return text;
}

std::string resultJson(const AcceleratedInputs& in, const AcceleratedResults& r) {
    return JsonObject()
        .number("amount", in.amount)
        .integer("periods", in.periods)
        .number("rate", in.rate)
        .number("extra", in.extra)
        .integer("start_period", in.startPeriod)
        .integer("periods_to_pay_off", r.periodsToPayOff)
        .number("interest_saved", r.interestSaved)
        .string("payment_period", PaymentPeriodCaptions[in.paymentPeriod])
        .string("compounding", CompoundingCaptions[in.compounding])
        .string("timing", PaymentMethodCaptions[in.timing])
        .string("method", AmortizingMethodCaptions[in.method])
        .str();
}

} // namespace

int runAccelerated(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool json = wantsJson(args);
    try {
        Options opts(args,
                     {"amount", "periods", "rate", "extra", "start-period", "payment-period",
                      "compounding", "timing", "method"},
                     {"json", "help"});
        if (opts.flag("help")) {
            out << "usage: quorvant-cli accelerated --amount X --periods N --rate R --extra E\n"
                   "         --start-period S [--payment-period Monthly] [--compounding Monthly]\n"
                   "         [--timing Arrears] [--method Normal] [--json]\n"
                   "Pays E more every period from period S on; shows the periods the loan\n"
                   "then runs and the interest saved. Values of the lists are their captions.\n";
            return exitOk;
        }
        AcceleratedInputs in;
        in.amount = opts.number("amount");
        in.periods = static_cast<std::int16_t>(opts.integer("periods", 0, 32767));
        in.rate = static_cast<float>(opts.number("rate"));
        in.extra = opts.number("extra");
        in.startPeriod = static_cast<std::int16_t>(opts.integer("start-period", 0, 32767));
        in.paymentPeriod = opts.caption("payment-period", PaymentPeriodCaptions, 5);
        in.compounding = opts.caption("compounding", CompoundingCaptions, 6);
        in.timing = opts.caption("timing", PaymentMethodCaptions, 0);
        in.method = opts.caption("method", AmortizingMethodCaptions, 0);

        AcceleratedResults results;
        try {
            results = calculate(in);
        } catch (const EQuorvantError& e) {
            return reportCalcError(e, json, out, err);
        }
        if (json)
            out << resultJson(in, results) << "\n";
        else
            out << clipboardText(in, results);
        return exitOk;
    } catch (const UsageError& e) {
        err << "quorvant-cli accelerated: " << e.what() << "\n";
        return exitUsage;
    }
}

} // namespace quorvant::cli
