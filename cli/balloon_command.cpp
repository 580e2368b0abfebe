#include "cli/balloon_command.h"

#include "advisors/balloon_equation.h"
#include "cli/cli.h"
#include "cli/command_support.h"
#include "cli/json.h"
#include "cli/options.h"
#include "foundation/errors.h"
#include "foundation/text_forms.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace quorvant::cli {

namespace {

const char* const kindCaption = "Balloon Payment Calculator";

// The calculator's record: inputs as typed, results after Calculate.
struct BalloonRecord {
    double amount = 0;
    float rate = 0;
    std::int16_t duePeriod = 0;
    double payment = 0;
    double balloon = 0;
    int paymentPeriod = 5; // Monthly
    int compounding = 6;   // Monthly
    int timing = 0;        // Arrears
    double totalInterest = 0;
    int solved = 0; // the equation's unknown
};

// The calculator's Calculate: the record's values to the equation, every
// field copied back.
void calculate(BalloonRecord& r) {
    TequBalloonPmt eq;
    r.solved =
        eq.SetInputs(0, r.duePeriod, MoneyFromFloat(r.amount), r.rate, MoneyFromFloat(r.payment),
                     MoneyFromFloat(r.balloon), r.paymentPeriod + 1, r.compounding, r.timing);
    eq.Calculate();
    r.amount = MoneyToFloat(eq.Amount());
    r.rate = static_cast<float>(eq.AnnualRate());
    r.duePeriod = static_cast<std::int16_t>(eq.DuePeriod());
    r.payment = MoneyToFloat(eq.Payment());
    r.balloon = MoneyToFloat(eq.BalloonAmount());
    r.totalInterest = MoneyToFloat(eq.TotalInterest());
}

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

// The text Copy puts on the clipboard.
std::string clipboardText(const BalloonRecord& r) {
    std::string text = std::string(kindCaption) + "\r\n\r\n";
    auto line = [&](std::string_view label, const std::string& value) {
        text += labelValueLine(label, value) + "\r\n";
    };
    line("Amount of Loan?:", formatMoney(r.amount, 2, 16));
    line("Annual Rate? (%):", formatNumber(r.rate, 2, 16));
    text += padRight("Balloon Due at Payment No.?:", 28) + " " + formatInteger(r.duePeriod, 12) +
            "\r\n";
    line("Periodic Payment?:", formatMoney(r.payment, 2, 16));
    line("Final Balloon Payment?:", formatMoney(r.balloon, 2, 16));
    line("Payment Period?:", padLeft(PaymentPeriodCaptions[r.paymentPeriod], 16));
    line("Compounding Period?:", padLeft(CompoundingCaptions[r.compounding], 16));
    line("Payment Method?:", padLeft(PaymentMethodCaptions[r.timing], 16));
    line("Total Interest:", formatMoney(r.totalInterest, 2, 16));
    return text;
}

std::string resultJson(const BalloonRecord& r) {
    return JsonObject()
        .number("amount", r.amount)
        .number("rate", r.rate)
        .integer("due_period", r.duePeriod)
        .number("payment", r.payment)
        .number("balloon", r.balloon)
        .number("total_interest", r.totalInterest)
        .string("solved_for", solvedName(r.solved))
        .string("payment_period", PaymentPeriodCaptions[r.paymentPeriod])
        .string("compounding", CompoundingCaptions[r.compounding])
        .string("timing", PaymentMethodCaptions[r.timing])
        .str();
}

} // namespace

int runBalloon(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool json = wantsJson(args);
    try {
        Options opts(args,
                     {"amount", "rate", "due-period", "payment", "balloon", "payment-period",
                      "compounding", "timing"},
                     {"json", "help"});
        if (opts.flag("help")) {
            out << "usage: quorvant-cli balloon --amount X --rate R --due-period K --payment P\n"
                   "         --balloon B [--payment-period Monthly] [--compounding Monthly]\n"
                   "         [--timing Arrears] [--json]\n"
                   "Leave the unknown at 0. Values of the lists are their captions.\n";
            return exitOk;
        }
        BalloonRecord r;
        r.amount = opts.number("amount");
        r.rate = static_cast<float>(opts.number("rate"));
        r.duePeriod = static_cast<std::int16_t>(opts.integer("due-period", 0, 32767));
        r.payment = opts.number("payment");
        r.balloon = opts.number("balloon");
        r.paymentPeriod = opts.caption("payment-period", PaymentPeriodCaptions, 5);
        r.compounding = opts.caption("compounding", CompoundingCaptions, 6);
        r.timing = opts.caption("timing", PaymentMethodCaptions, 0);
        try {
            calculate(r);
        } catch (const EQuorvantError& e) {
            return reportCalcError(e, json, out, err);
        }
        if (json)
            out << resultJson(r) << "\n";
        else
            out << clipboardText(r);
        return exitOk;
    } catch (const UsageError& e) {
        err << "quorvant-cli balloon: " << e.what() << "\n";
        return exitUsage;
    }
}

} // namespace quorvant::cli
