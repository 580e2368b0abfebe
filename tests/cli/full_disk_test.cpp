// Every writer of the command line on a full disk (a file size limit in a
// child process): the command fails with a message and a non-zero status,
// and every file it would have replaced is as it was.

#include "cli/cli.h"
#include "cli_run.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace quorvant::cli::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> scheduleArgs(const std::string& periods) {
    return {"schedule",   "--amount",         "10000",      "--periods",
            periods,      "--rate",           "6",          "--origination",
            "2004-02-01", "--first-payment",  "2004-03-01", "--borrower-last",
            "Smith",      "--borrower-first", "John"};
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A database holding two loans of which one was deleted, and an old file
// of a few bytes where each command writes.
class FullDisk : public testing::Test {
protected:
    void SetUp() override {
        root_ = tempPath(std::string("full_disk_") +
                         testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        db_ = root_ + "/db";
        amo_ = root_ + "/loan.amo";
        ASSERT_EQ(run({"db", "init", db_}).code, exitOk);
        ASSERT_EQ(run(with(scheduleArgs("12"), {"--save", amo_})).code, exitOk);
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(run({"db", "save", db_, amo_}).code, exitOk);
        ASSERT_EQ(run({"db", "delete", db_, "1"}).code, exitOk);
        target_ = root_ + "/old.out";
        std::ofstream(target_) << "old";
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string root_, db_, amo_, target_;
};

TEST_F(FullDisk, AFailedWriteKeepsTheOldFileAndFails) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        rlim_t limit;
    } cases[] = {
        {"a small schedule file", with(scheduleArgs("12"), {"--save", target_}), 1000},
        {"a long schedule file", with(scheduleArgs("360"), {"--save", target_}), 20000},
        {"a refinance file",
         {"refinance", "--years-to-sale", "10", "--current-balance", "100000", "--current-term",
          "360", "--current-rate", "8", "--new-amount", "100000", "--new-term", "360", "--new-rate",
          "8", "--deductible", "not deductible", "--save", target_},
         4000},
        {"a PDF", with(scheduleArgs("12"), {"--pdf", target_}), 2000},
        {"a loan got from the database", {"db", "get", db_, "2", target_}, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int status = quorvant::test::runInChild([&] { return run(c.args).code; }, c.limit);
        EXPECT_EQ(status, exitCalcError);
        EXPECT_EQ(fileContents(target_), "old");
        EXPECT_EQ(run(c.args).code, exitOk) << "the same command with room enough";
        std::ofstream(target_) << "old";
    }
}

// A save or a pack that runs out of room leaves every table as it was: no
// loan without rows, no table cut short, the database whole.
TEST_F(FullDisk, TheDatabaseStaysWhole) {
    const auto before = folderContents(db_);
    const std::string listed = run({"db", "list", db_}).out;
    const auto trans = static_cast<rlim_t>(fs::file_size(db_ + "/Trans.dbf"));
    // the rows table packed: its header and the 13 rows of the loan kept
    const std::string rows = fileContents(db_ + "/Trans.dbf");
    const auto half = [&](std::size_t at) {
        return static_cast<unsigned char>(rows[at]) | static_cast<unsigned char>(rows[at + 1]) << 8;
    };
    const auto packedRows = static_cast<rlim_t>(half(8) + 13 * half(10) + 1);
    const struct {
        const char* what;
        std::vector<std::string> args;
        rlim_t limit;
    } cases[] = {
        {"a save", {"db", "save", db_, amo_}, trans + 1000},
        {"a pack", {"db", "pack", db_}, 2000},
        {"a pack of the rows alone", {"db", "pack", db_}, packedRows - 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int status = quorvant::test::runInChild([&] { return run(c.args).code; }, c.limit);
        EXPECT_EQ(status, exitCalcError);
        const test::Run check = run({"db", "check", db_});
        EXPECT_EQ(check.code, exitOk) << check.out;
        EXPECT_EQ(run({"db", "list", db_}).out, listed);
        // the tables the save writes after the rows are untouched (the rows'
        // bytes beyond the record count and the last loan number aside)
        if (std::string(c.what) != "a save")
            continue;
        for (const auto& [name, bytes] : folderContents(db_)) {
            if (name != "Trans.dbf" && name != "Sysinfo.dbf" && before.count(name)) {
                EXPECT_EQ(bytes, before.at(name)) << name;
            }
        }
    }
}

} // namespace
} // namespace quorvant::cli::test
