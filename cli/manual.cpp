#include "cli/manual.h"

#include "cli/cli.h"
#include "core/foundation/version.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace quorvant::cli {

namespace {

// Text as roff shows it: a backslash and a leading dot or quote escaped.
std::string roff(const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::string escaped;
        for (const char c : line) {
            if (c == '\\')
                escaped += "\\e";
            else if (c == '-')
                escaped += "\\-";
            else
                escaped += c;
        }
        if (!escaped.empty() && (escaped[0] == '.' || escaped[0] == '\''))
            escaped = "\\&" + escaped;
        out += escaped + "\n";
    }
    return out;
}

const char* const examples[][2] = {
    {"quorvant-cli loan --amount 200000 --periods 360 --rate 6.5 --payment 0",
     "The monthly payment of a 30-year loan of 200,000 at 6.5 %."},
    {"quorvant-cli schedule --amount 200000 --periods 360 --rate 6.5 --origination 2026-01-15 "
     "--first-payment 2026-03-01 --format csv",
     "Its dated schedule, a row a payment, as CSV."},
    {"quorvant-cli loan --batch cases.csv",
     "One result line for each case of a CSV file whose header names the options."},
    {"quorvant-cli apr --amount-financed 194500 --payment 1264.14 --periods 360 "
     "--origination 2026-01-01 --first-payment 2026-02-01",
     "The annual percentage rate of the loan with 5,500 of points and fees."},
};

} // namespace

std::vector<std::string> optionsOf(const std::string& usage) {
    std::vector<std::string> options;
    for (std::size_t at = usage.find("--"); at != std::string::npos;
         at = usage.find("--", at + 2)) {
        if ((at > 0 && usage[at - 1] == '-') || at + 2 >= usage.size() ||
            !std::islower(static_cast<unsigned char>(usage[at + 2])))
            continue;
        std::size_t end = at + 2;
        while (end < usage.size() &&
               (std::islower(static_cast<unsigned char>(usage[end])) || usage[end] == '-'))
            ++end;
        if (end - at < 3)
            continue;
        const std::string option = usage.substr(at, end - at);
        if (std::find(options.begin(), options.end(), option) == options.end())
            options.push_back(option);
    }
    return options;
}

std::string commandUsage(const std::string& command) {
    std::ostringstream out, err;
    runCli({command, "--help"}, out, err);
    return out.str();
}

std::string manualPage() {
    std::string page = std::string(".TH QUORVANT-CLI 1 \"\" \"Quorvant ") + VersionText +
                       "\" \"User Commands\"\n"
                       ".SH NAME\n"
                       "quorvant\\-cli \\- loan calculators on the command line\n"
                       ".SH SYNOPSIS\n"
                       ".B quorvant\\-cli\n"
                       ".I COMMAND\n"
                       "[\\fIOPTIONS\\fR] [\\fB\\-\\-json\\fR]\n"
                       ".br\n"
                       ".B quorvant\\-cli\n"
                       "\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n"
                       ".SH DESCRIPTION\n"
                       "Runs the calculators of the desktop program Quorvant from the command "
                       "line. Each command prints what the window's Copy command puts on the "
                       "clipboard, or JSON with \\fB\\-\\-json\\fR. Amounts are written with a "
                       "point and no thousands separators; dates as YYYY\\-MM\\-DD; the values "
                       "of a list are the captions the windows show (\"Monthly\").\n"
                       ".SH COMMANDS\n";
    for (const std::string& command : commandNames()) {
        page += ".SS " + command + "\n.nf\n" + roff(commandUsage(command)) + ".fi\n";
        page += ".PP\nOptions:";
        for (const std::string& option : optionsOf(commandUsage(command)))
            page += " \\fB" + roff(option).substr(0, roff(option).size() - 1) + "\\fR";
        page += "\n";
    }
    page += ".SH EXIT STATUS\n"
            ".TP\n.B 0\nThe command did what it was asked.\n"
            ".TP\n.B 1\nA calculation error: the loan has no answer (the message says why).\n"
            ".TP\n.B 2\nA usage error: an unknown command or option, or a value that is not one.\n"
            ".SH EXAMPLES\n";
    for (const auto& [command, what] : examples)
        page += ".PP\n" + roff(what) + ".RS\n.nf\n" + roff(command) + ".fi\n.RE\n";
    page += ".SH SEE ALSO\n.BR quorvant (1)\n";
    return page;
}

std::string bashCompletion() {
    std::string script = "# bash completion for quorvant-cli\n"
                         "_quorvant_cli() {\n"
                         "    local cur=${COMP_WORDS[COMP_CWORD]}\n"
                         "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
                         "        COMPREPLY=($(compgen -W \"";
    for (const std::string& command : commandNames())
        script += command + " ";
    script += "--help --version\" -- \"$cur\"))\n"
              "        return\n"
              "    fi\n"
              "    local options\n"
              "    case ${COMP_WORDS[1]} in\n";
    for (const std::string& command : commandNames()) {
        script += "    " + command + ") options=\"";
        for (const std::string& option : optionsOf(commandUsage(command)))
            script += option + " ";
        script += "--help\" ;;\n";
    }
    script += "    *) return ;;\n"
              "    esac\n"
              "    if [[ $cur == -* ]]; then\n"
              "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
              "    else\n"
              "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
              "    fi\n"
              "}\n"
              "complete -F _quorvant_cli quorvant-cli\n";
    return script;
}

} // namespace quorvant::cli
