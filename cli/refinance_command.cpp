#include "cli/refinance_command.h"

#include "advisors/refinance_engine.h"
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

const char* const kindCaption = "Refinance Advisor";

// The advisor's inputs as typed, in the types of its record; lists by item index.
struct RefinanceInputs {
    std::string asset;
    int deductible = 0; // Deductible
    int pointsAre = 0;  // With First
    long yearsToSale = 0;
    double taxRate = 0;
    double discountRate = 0;
    int investDifference = 0; // No
    std::string currentLender;
    double currentBalance = 0;
    long currentTerm = 0;
    double currentRate = 0;
    int currentFreq = 5; // Monthly
    std::string newLender;
    double newAmount = 0;
    long newTerm = 0;
    double newRate = 0;
    int newFreq = 5; // Monthly
    double pointsPct = 0;
    double closingCosts = 0;
    double prepaymentPenalty = 0;
};

// The advisor's Calculate: the record's values to the engine.
void analyse(TadvRefinance& engine, const RefinanceInputs& in) {
    engine.Analyse(
        in.asset, in.deductible, in.pointsAre + 2, static_cast<std::int16_t>(in.yearsToSale),
        static_cast<float>(in.taxRate), static_cast<float>(in.discountRate), in.newLender,
        in.newAmount, static_cast<std::int16_t>(in.newTerm), static_cast<float>(in.newRate),
        in.newFreq + 1, static_cast<float>(in.pointsPct), in.closingCosts, in.prepaymentPenalty,
        in.currentLender, in.currentBalance, static_cast<std::int16_t>(in.currentTerm),
        static_cast<float>(in.currentRate), in.currentFreq + 1, in.investDifference);
}

std::string resultText(const TadvRefinance& e) {
    std::string text = std::string(kindCaption) + "\r\n\r\n" +
                       labelValueLine("Net Savings:", formatMoney(e.NetSavings(), 2, 16)) +
                       "\r\n\r\n";
    for (const auto& line : e.Narrative())
        text += line + "\r\n";
    return text;
}

std::string resultJson(const TadvRefinance& e) {
    std::string lines;
    for (const auto& line : e.Narrative()) {
        if (!lines.empty())
            lines += ',';
        lines += jsonString(line);
    }
    return JsonObject()
        .number("net_savings", e.NetSavings())
        .number("current_payment", e.CurrentPayment())
        .number("new_payment", e.NewPayment())
        .number("current_cost", e.CurrentCost())
        .number("new_cost", e.NewCost())
        .number("points", e.Points())
        .number("interest_saving", e.InterestSaving())
        .number("payment_invest_gain", e.PaymentInvestGain())
        .number("difference_invest_gain", e.DifferenceInvestGain())
        .number("tax_cost", e.TaxCost())
        .number("current_principal_paid", e.CurrentPrincipalPaid())
        .number("new_principal_paid", e.NewPrincipalPaid())
        .integer("horizon", e.Horizon())
        .raw("narrative", "[" + lines + "]")
        .str();
}

} // namespace

int runRefinance(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool json = wantsJson(args);
    try {
        Options opts(args,
                     {"asset",         "deductible",         "points-are",     "years-to-sale",
                      "tax-rate",      "discount-rate",      "new-lender",     "new-amount",
                      "new-term",      "new-rate",           "new-freq",       "points-pct",
                      "closing-costs", "prepayment-penalty", "current-lender", "current-balance",
                      "current-term",  "current-rate",       "current-freq",   "invest-difference"},
                     {"json", "help"});
        if (opts.flag("help")) {
            out << "usage: quorvant-cli refinance [OPTIONS] [--json]\n"
                   "General:\n"
                   "  --asset TEXT                 what is financed\n"
                   "  --deductible LIST            \"Deductible\" or \"Not Deductible\"\n"
                   "  --points-are LIST            \"With First\" or \"Amortized\"\n"
                   "  --years-to-sale N            years until the property is sold\n"
                   "  --tax-rate R                 projected tax bracket (%)\n"
                   "  --discount-rate R            discount rate (%), 0 for none\n"
                   "  --invest-difference LIST     \"No\" or \"Yes\"\n"
                   "Current loan:\n"
                   "  --current-lender TEXT\n"
                   "  --current-balance X\n"
                   "  --current-term N             periods remaining\n"
                   "  --current-rate R             annual rate (%)\n"
                   "  --current-freq LIST          payment period (\"Monthly\")\n"
                   "Possible new loan:\n"
                   "  --new-lender TEXT\n"
                   "  --new-amount X\n"
                   "  --new-term N                 number of payments\n"
                   "  --new-rate R                 annual rate (%)\n"
                   "  --new-freq LIST              payment period (\"Monthly\")\n"
                   "  --points-pct R               points (% of the new loan)\n"
                   "  --closing-costs X\n"
                   "  --prepayment-penalty X\n";
            return exitOk;
        }
        RefinanceInputs in;
        in.asset = opts.text("asset").value_or("");
        in.deductible = opts.caption("deductible", TaxEffectCaptions, 0);
        in.pointsAre = opts.caption("points-are", PointsPaidCaptions, 0);
        in.yearsToSale = opts.integer("years-to-sale", 0, 32767);
        in.taxRate = rateOption(opts, "tax-rate");
        in.discountRate = rateOption(opts, "discount-rate");
        in.investDifference = opts.caption("invest-difference", YesNoCaptions, 0);
        in.currentLender = opts.text("current-lender").value_or("");
        in.currentBalance = amountOption(opts, "current-balance");
        in.currentTerm = opts.integer("current-term", 0, 32767);
        in.currentRate = rateOption(opts, "current-rate");
        in.currentFreq = opts.caption("current-freq", PaymentPeriodCaptions, 5);
        in.newLender = opts.text("new-lender").value_or("");
        in.newAmount = amountOption(opts, "new-amount");
        in.newTerm = opts.integer("new-term", 0, 32767);
        in.newRate = rateOption(opts, "new-rate");
        in.newFreq = opts.caption("new-freq", PaymentPeriodCaptions, 5);
        in.pointsPct = rateOption(opts, "points-pct");
        in.closingCosts = amountOption(opts, "closing-costs");
        in.prepaymentPenalty = amountOption(opts, "prepayment-penalty");

        TadvRefinance engine;
        try {
            analyse(engine, in);
        } catch (const EQuorvantError& e) {
            return reportCalcError(e, json, out, err);
        }
        if (json)
            out << resultJson(engine) << "\n";
        else
            out << resultText(engine);
        return exitOk;
    } catch (const UsageError& e) {
        return reportUsageError("refinance", e, json, out, err);
    }
}

} // namespace quorvant::cli
