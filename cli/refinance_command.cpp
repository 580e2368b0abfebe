#include "cli/refinance_command.h"

#include "calculators/buf_refinance.h"
#include "cli/calculator_command.h"
#include "cli/cli.h"
#include "cli/command_support.h"
#include "cli/json.h"
#include "cli/options.h"
#include "core/foundation/errors.h"

#include <ostream>
#include <set>

namespace quorvant::cli {

namespace {

using Command = CalculatorCommand<TbufRefinance>;

// The figures of the analysis, then its narrative line by line.
std::string resultJson(const TbufRefinance& buffer) {
    std::string lines;
    for (const auto& line : buffer.Record.Narrative) {
        if (!lines.empty())
            lines += ',';
        lines += jsonString(line);
    }
    return Command::resultObject(buffer).raw("narrative", "[" + lines + "]").str();
}

// The answers' options page by page, then the analysis files.
std::string help() {
    std::string text = "usage: quorvant-cli refinance [OPTIONS] [--json]\n";
    for (const TRefinancePage& page : TbufRefinance::Pages()) {
        text += page.options;
        text += '\n';
        for (const auto& f : TbufRefinance::PageFields(page))
            text += Command::optionHelpLine(f);
    }
    text += "Analysis files:\n"
            "  --save FILE.ref              also write the answers to an analysis file\n"
            "  --load FILE.ref              take the answers from an analysis file\n"
            "                               (no other answers beside it)\n"
            "  --batch FILE.csv             one line of figures per case of a CSV file\n"
            "                               whose header names the options above\n"
            "                               (without the dashes, in any order)\n";
    return text;
}

} // namespace

int runRefinance(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool json = wantsJson(args);
    try {
        std::set<std::string> valued = Command::inputOptions();
        valued.insert({"save", "load", "batch"});
        Options opts(args, valued, {"json", "help"});
        if (opts.flag("help")) {
            out << help();
            return exitOk;
        }
        if (auto batch = opts.text("batch"))
            return Command::runBatch(*batch, out, err);
        TSession session; // the command's: no settings, US conventions
        TbufRefinance buffer(&session);
        buffer.SetTitle(TbufRefinance::KindCaption);
        const auto load = opts.text("load");
        if (load) {
            for (const auto& f : TbufRefinance::Fields().fields)
                if (f.option && opts.text(f.option))
                    throw UsageError("--load takes every answer from the file; --" +
                                     std::string(f.option) + " cannot stand beside it");
        } else {
            Command::fromOptions(buffer, opts);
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
        out << (json ? resultJson(buffer) + "\n" : buffer.SummaryText());
        return exitOk;
    } catch (const UsageError& e) {
        return reportUsageError("refinance", e, json, out, err);
    }
}

} // namespace quorvant::cli
