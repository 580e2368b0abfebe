// The commands under input an attacker or an unlucky user gives them: files
// that cannot be written, output that cannot be delivered, doubled options.

#include "cli_run.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using quorvant::cli::test::run;
using quorvant::cli::test::tempPath;

const std::string LoanArgs = " loan --amount 10000 --periods 360 --rate 6 --payment 0";

// Runs a shell command line and returns the program's exit status (-1 when
// it did not exit normally, as after a crash).
int status(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string cli() {
    return std::string("QT_QPA_PLATFORM=offscreen ") + QUORVANT_CLI_PATH;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool hasTemporaryBeside(const std::string& folder) {
    const std::string listing = folder + "/listing.txt";
    status("ls -A '" + folder + "' > '" + listing + "'");
    const std::string names = readAll(listing);
    std::remove(listing.c_str());
    // only the old report and the listing itself
    return names != "listing.txt\nold.pdf\n";
}

} // namespace

// A PDF that cannot be written is a failure with a message, never exit 0; an
// existing file at the target is left exactly as it was, and no temporary
// file is left beside it.
TEST(HostileInput, PdfWriteFailuresExitOneAndKeepTheOldFile) {
    const std::string folder = tempPath("hostile_pdf");
    status("rm -rf '" + folder + "' && mkdir -p '" + folder + "'");
    const std::string old = folder + "/old.pdf";
    const std::string oldText = "the report of yesterday";
    writeAll(old, oldText);

    // a device that takes no byte: the full disk
    EXPECT_EQ(status(cli() + LoanArgs + " --pdf /dev/full >/dev/null 2>&1"), 1);
    // a folder that does not exist
    EXPECT_EQ(status(cli() + LoanArgs + " --pdf '" + folder + "/none/x.pdf' >/dev/null 2>&1"), 1);
    // a disk that fills up while the report is written: a file size limit of
    // 1 KB stands in for it (the report is larger; the signal is ignored so
    // that the write fails as on a full disk)
    const std::string errFile = folder + "/../hostile_pdf_err.txt";
    EXPECT_EQ(status("trap '' XFSZ; ulimit -f 1; " + cli() + LoanArgs + " --pdf '" + old +
                     "' >/dev/null 2>'" + errFile + "'"),
              1);
    EXPECT_NE(readAll(errFile).find("could not be written"), std::string::npos) << readAll(errFile);
    EXPECT_EQ(readAll(old), oldText);
    EXPECT_FALSE(hasTemporaryBeside(folder));

    // a folder without write permission; the superuser writes anywhere, so
    // the command runs as nobody then, in a child process of the test
    chmod(folder.c_str(), 0555);
    const int unwritable = quorvant::test::runInChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 3;
        return run({"loan", "--amount", "10000", "--periods", "360", "--rate", "6", "--payment",
                    "0", "--pdf", old})
            .code;
    });
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(unwritable, 1);
    EXPECT_EQ(readAll(old), oldText);
    EXPECT_FALSE(hasTemporaryBeside(folder));

    // and when it can be written, the report takes the old file's place
    EXPECT_EQ(status(cli() + LoanArgs + " --pdf '" + old + "' >/dev/null 2>&1"), 0);
    EXPECT_EQ(readAll(old).rfind("%PDF-", 0), 0u);
    EXPECT_FALSE(hasTemporaryBeside(folder));
    status("rm -rf '" + folder + "' '" + errFile + "'");
}

// Output that does not reach standard output is not a result: text, JSON and
// a batch all exit 1 with a message when standard output is a full disk.
TEST(HostileInput, FailedStandardOutputExitsOne) {
    const std::string batch = tempPath("hostile_batch.csv");
    writeAll(batch, "amount,periods,rate,payment\n10000,360,6,0\n");
    const struct {
        std::string args;
    } cases[] = {{LoanArgs}, {LoanArgs + " --json"}, {" loan --batch '" + batch + "'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string errFile = tempPath("hostile_stdout_err.txt");
        EXPECT_EQ(status(cli() + c.args + " >/dev/full 2>'" + errFile + "'"), 1);
        EXPECT_NE(readAll(errFile).find("could not be written"), std::string::npos);
        std::remove(errFile.c_str());
        // the same command to a working output succeeds
        EXPECT_EQ(status(cli() + c.args + " >/dev/null 2>&1"), 0);
    }
    std::remove(batch.c_str());
}

// An option given twice is a usage error (exit 2) naming it, in either
// spelling, rather than the last one silently winning.
TEST(HostileInput, RepeatedOptionIsAUsageError) {
    const struct {
        std::vector<std::string> args;
        std::string option;
    } cases[] = {
        {{"loan", "--amount", "10000", "--amount", "20000", "--periods", "360", "--rate", "6",
          "--payment", "0"},
         "--amount"},
        {{"loan", "--amount=10000", "--periods", "360", "--rate", "6", "--payment", "0",
          "--amount=1"},
         "--amount"},
        {{"loan", "--amount", "10000", "--periods", "360", "--rate", "6", "--payment", "0",
          "--json", "--json"},
         "--json"},
        {{"interest", "--days", "1", "--days", "2"}, "--days"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args);
        SCOPED_TRACE(r.err);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.option + " is given more than once"), std::string::npos);
    }
}

// Under --json a usage error also prints the error object calculation errors
// print, with code 0 (no numbered message); without --json nothing goes to
// standard output.
TEST(HostileInput, JsonUsageErrorsPrintTheErrorObject) {
    const auto bad = run(
        {"loan", "--amount", "ten", "--periods", "360", "--rate", "6", "--payment", "0", "--json"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.out,
              "{\"error\":{\"code\":0,\"message\":\"--amount: 'ten' is not a number\"}}\n");
    EXPECT_EQ(bad.err, "quorvant-cli loan: --amount: 'ten' is not a number\n");

    const auto unknown = run({"balloon", "--json", "--colour", "red"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.out.find("{\"error\":{\"code\":0,"), std::string::npos) << unknown.out;

    const auto plain = run({"loan", "--amount", "ten"});
    EXPECT_EQ(plain.code, 2);
    EXPECT_EQ(plain.out, "");
}
