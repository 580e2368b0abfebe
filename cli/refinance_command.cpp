#include "cli/refinance_command.h"

#include "calculators/buf_refinance.h"
#include "cli/batch_runner.h"
#include "cli/cli.h"
#include "cli/command_support.h"
#include "cli/json.h"
#include "cli/options.h"
#include "core/foundation/errors.h"

#include <cstdint>
#include <ostream>
#include <set>

namespace quorvant::cli {

namespace {

std::string resultJson(const TbufRefinance& buffer) {
    const TRefinanceAnalysis& e = buffer.Analysis();
    std::string lines;
    for (const auto& line : buffer.Record.Narrative) {
        if (!lines.empty())
            lines += ',';
        lines += jsonString(line);
    }
    return JsonObject()
        .number("net_savings", e.NetSavings())
        .number("current_payment", e.CurrentPayment())
        .number("new_payment", e.NewPayment())
        .number("new_apr", static_cast<double>(e.NewApr()))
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

// The answers of the command line, into the record; lists by caption.
void fillRecord(const Options& opts, TRefinanceRecord& r) {
    auto name = [&](const char* option) {
        return opts.text(option).value_or("").substr(0, TRefinanceRecord::NameLength);
    };
    auto count = [&](const char* option) {
        return static_cast<std::int16_t>(opts.integer(option, 0, 32767));
    };
    r.Asset = name("asset");
    r.Deduct = opts.code("deductible", TaxEffect::Deductible);
    r.PointsAre = opts.code("points-are", RefinancePoints::WithFirst);
    r.SoldAfter = count("years-to-sale");
    r.ProTaxBracket = rateOption(opts, "tax-rate");
    r.DiscountRate = rateOption(opts, "discount-rate");
    r.InvestDifference = opts.code("invest-difference", YesNo::No);
    r.CurrentLender = name("current-lender");
    r.CurrentLoanBalance = amountOption(opts, "current-balance");
    r.PmtsRemaining = count("current-term");
    r.CurrentRate = rateOption(opts, "current-rate");
    r.CurrentPYR = opts.code("current-freq", PaymentFrequency::Monthly);
    r.PossibleLender = name("new-lender");
    r.NewPV = amountOption(opts, "new-amount");
    r.NumPmts = count("new-term");
    r.PossibleRate = rateOption(opts, "new-rate");
    r.PossiblePYR = opts.code("new-freq", PaymentFrequency::Monthly);
    r.Points = rateOption(opts, "points-pct");
    r.Misc = amountOption(opts, "closing-costs");
    r.Penalty = amountOption(opts, "prepayment-penalty");
    const std::string why = RefinanceRangeError(r);
    if (!why.empty())
        throw UsageError(why);
}

// The options that give the advisor's answers, as a batch file's columns
// may name them; none may stand beside --load.
std::vector<BatchInput> batchInputs() {
    using K = BatchInput::Kind;
    return {{"asset", K::Text},
            {"deductible", K::List, codes::captions<TaxEffect>(), 0},
            {"points-are", K::List, codes::captions<RefinancePoints>(), 0},
            {"years-to-sale", K::Count},
            {"tax-rate", K::Number},
            {"discount-rate", K::Number},
            {"new-lender", K::Text},
            {"new-amount", K::Number},
            {"new-term", K::Count},
            {"new-rate", K::Number},
            {"new-freq", K::List, codes::captions<PaymentFrequency>(), 5},
            {"points-pct", K::Number},
            {"closing-costs", K::Number},
            {"prepayment-penalty", K::Number},
            {"current-lender", K::Text},
            {"current-balance", K::Number},
            {"current-term", K::Count},
            {"current-rate", K::Number},
            {"current-freq", K::List, codes::captions<PaymentFrequency>(), 5},
            {"invest-difference", K::List, codes::captions<YesNo>(), 0}};
}

// One case of a batch file into the record, as fillRecord does for options.
void fillRecord(const BatchRow& row, TRefinanceRecord& r) {
    auto name = [&](std::size_t k) {
        return std::string(row.text(k).substr(0, TRefinanceRecord::NameLength));
    };
    auto count = [&](std::size_t k) { return static_cast<std::int16_t>(row.count(k)); };
    auto rate = [&](std::size_t k) { return static_cast<float>(row.number(k)); };
    r.Asset = name(0);
    r.Deduct = row.code<TaxEffect>(1);
    r.PointsAre = row.code<RefinancePoints>(2);
    r.SoldAfter = count(3);
    r.ProTaxBracket = rate(4);
    r.DiscountRate = rate(5);
    r.PossibleLender = name(6);
    r.NewPV = row.number(7);
    r.NumPmts = count(8);
    r.PossibleRate = rate(9);
    r.PossiblePYR = row.code<PaymentFrequency>(10);
    r.Points = rate(11);
    r.Misc = row.number(12);
    r.Penalty = row.number(13);
    r.CurrentLender = name(14);
    r.CurrentLoanBalance = row.number(15);
    r.PmtsRemaining = count(16);
    r.CurrentRate = rate(17);
    r.CurrentPYR = row.code<PaymentFrequency>(18);
    r.InvestDifference = row.code<YesNo>(19);
    const std::string why = RefinanceRangeError(r);
    if (!why.empty())
        throw UsageError(why);
}

// One line per case: the figures of the JSON result (the narrative is left
// to the single command).
int runBatch(const std::string& path, std::ostream& out, std::ostream& err) {
    BatchRunner runner("refinance", batchInputs(),
                       {"net_savings", "current_payment", "new_payment", "new_apr", "current_cost",
                        "new_cost", "points", "interest_saving", "payment_invest_gain",
                        "difference_invest_gain", "tax_cost", "current_principal_paid",
                        "new_principal_paid", "horizon"});
    return runner.run(path, out, err, [](const BatchRow& row, BatchLine& line) {
        TSession session; // the command's: no settings, US conventions
        TbufRefinance buffer(&session);
        fillRecord(row, buffer.Record);
        buffer.Calculate();
        const TRefinanceAnalysis& e = buffer.Analysis();
        for (const double figure :
             {e.NetSavings(), e.CurrentPayment(), e.NewPayment(), static_cast<double>(e.NewApr()),
              e.CurrentCost(), e.NewCost(), e.Points(), e.InterestSaving(), e.PaymentInvestGain(),
              e.DifferenceInvestGain(), e.TaxCost(), e.CurrentPrincipalPaid(),
              e.NewPrincipalPaid()})
            line.number(figure);
        line.integer(e.Horizon());
    });
}

} // namespace

int runRefinance(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool json = wantsJson(args);
    try {
        std::set<std::string> valued;
        for (const BatchInput& input : batchInputs())
            valued.insert(input.option);
        valued.insert({"save", "load", "batch"});
        Options opts(args, valued, {"json", "help"});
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
                   "  --prepayment-penalty X\n"
                   "Analysis files:\n"
                   "  --save FILE.ref              also write the answers to an analysis file\n"
                   "  --load FILE.ref              take the answers from an analysis file\n"
                   "                               (no other answers beside it)\n"
                   "  --batch FILE.csv             one line of figures per case of a CSV file\n"
                   "                               whose header names the options above\n"
                   "                               (without the dashes, in any order)\n";
            return exitOk;
        }
        if (auto batch = opts.text("batch"))
            return runBatch(*batch, out, err);
        TSession session; // the command's: no settings, US conventions
        TbufRefinance buffer(&session);
        buffer.SetTitle(TbufRefinance::KindCaption);
        const auto load = opts.text("load");
        if (load) {
            for (const BatchInput& input : batchInputs())
                if (opts.text(input.option))
                    throw UsageError("--load takes every answer from the file; --" +
                                     std::string(input.option) + " cannot stand beside it");
        } else {
            fillRecord(opts, buffer.Record);
        }
        try {
            if (load)
                buffer.LoadFromFile(*load);
            if (auto save = opts.text("save"))
                buffer.SaveToFile(*save);
            buffer.Calculate();
        } catch (const EQuorvantError& e) {
            return reportCalcError(e, json, out, err);
        }
        if (json)
            out << resultJson(buffer) << "\n";
        else
            out << buffer.SummaryText();
        return exitOk;
    } catch (const UsageError& e) {
        return reportUsageError("refinance", e, json, out, err);
    }
}

} // namespace quorvant::cli
