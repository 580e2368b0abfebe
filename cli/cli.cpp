#include "cli/cli.h"

#include "cli/apr_command.h"
#include "cli/calculator_commands.h"
#include "cli/db_command.h"
#include "cli/refinance_command.h"
#include "cli/schedule_command.h"
#include "core/foundation/version.h"

#include <functional>
#include <map>
#include <ostream>

namespace quorvant::cli {

namespace {

using Command = std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)>;

const std::map<std::string, Command>& commands() {
    static const std::map<std::string, Command> table{
        {"accelerated", runAccelerated}, {"apr", runApr},
        {"balloon", runBalloon},         {"db", runDb},
        {"interest", runInterest},       {"loan", runLoan},
        {"refinance", runRefinance},     {"remaining", runRemaining},
        {"schedule", runSchedule},
    };
    return table;
}

void usage(std::ostream& out) {
    out << "usage: quorvant-cli COMMAND [OPTIONS]\n"
           "       quorvant-cli --help | --version\n\ncommands:\n";
    for (const auto& [name, command] : commands())
        out << "  " << name << "\n";
    out << "\n'quorvant-cli COMMAND --help' lists a command's options.\n"
           "Exit status: 0 done, 1 a calculation error, 2 a usage error.\n";
}

} // namespace

std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    for (const auto& [name, command] : commands())
        names.push_back(name);
    return names;
}

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        usage(args.empty() ? err : out);
        return args.empty() ? exitUsage : exitOk;
    }
    if (args[0] == "--version") {
        out << "quorvant-cli (Quorvant) " << VersionText << "\n"
            << "Copyright (C) Tallowbrook Software.\n";
        return exitOk;
    }
    auto it = commands().find(args[0]);
    if (it == commands().end()) {
        err << "quorvant-cli: unknown command '" << args[0] << "'\n";
        usage(err);
        return exitUsage;
    }
    return it->second(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
}

} // namespace quorvant::cli
