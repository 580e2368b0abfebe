// The manual page and the shell completion follow the commands: every
// command and every option a command's usage names is in them.
#include "cli/manual.h"
#include "cli_run.h"

#include <fstream>
#include <sstream>

using namespace quorvant::cli;

namespace {

// roff writes a dash as "\-".
std::string inRoff(const std::string& text) {
    std::string out;
    for (const char c : text)
        out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

} // namespace

TEST(Manual, NamesEveryCommandAndOption) {
    const std::string page = manualPage();
    const std::string completion = bashCompletion();
    ASSERT_GE(commandNames().size(), 9u);
    for (const std::string& command : commandNames()) {
        EXPECT_NE(page.find(".SS " + command + "\n"), std::string::npos) << command;
        EXPECT_NE(completion.find("    " + command + ") options=\""), std::string::npos) << command;
        const auto options = optionsOf(commandUsage(command));
        EXPECT_FALSE(options.empty()) << command;
        for (const std::string& option : options) {
            EXPECT_NE(page.find("\\fB" + inRoff(option) + "\\fR"), std::string::npos)
                << command << " " << option;
            EXPECT_NE(completion.find(option + " "), std::string::npos) << command << " " << option;
        }
    }
    for (const char* section : {".SH EXIT STATUS", ".SH EXAMPLES", ".SH SYNOPSIS"})
        EXPECT_NE(page.find(section), std::string::npos) << section;
}

TEST(Manual, OptionsAreReadFromTheUsage) {
    EXPECT_EQ(optionsOf("usage: x --amount X [--payment-period Monthly] --amount\n"
                        "  --- not one -- nor this, but --json"),
              (std::vector<std::string>{"--amount", "--payment-period", "--json"}));
}

// GNU conventions: --help and --version on standard output, exit 0.
TEST(Manual, HelpAndVersion) {
    const auto version = test::run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("quorvant-cli (Quorvant) ", 0), 0u) << version.out;
    const auto help = test::run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    for (const std::string& command : commandNames())
        EXPECT_EQ(test::run({command, "--help"}).code, 0) << command;
}
