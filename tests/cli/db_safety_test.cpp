// The database commands against wrong paths, hostile inputs and files made
// by the command line: refused with their numbered error, nothing written.

#include "cli/cli.h"
#include "cli_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace quorvant::cli::test {
namespace {

namespace fs = std::filesystem;

// The code of the error object a --json run printed.
int jsonCode(const test::Run& r) {
    const auto at = r.out.find("\"code\":");
    return at == std::string::npos ? -1 : std::stoi(r.out.substr(at + 7));
}

std::vector<std::string> schedule(const std::string& file, std::vector<std::string> names) {
    std::vector<std::string> args{
        "schedule",      "--amount",   "10000",           "--periods",  "12",     "--rate", "6",
        "--origination", "2004-02-01", "--first-payment", "2004-03-01", "--save", file};
    args.insert(args.end(), names.begin(), names.end());
    return args;
}

class DbSafety : public testing::Test {
protected:
    void SetUp() override {
        root_ = tempPath(std::string("db_safety_") +
                         testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        db_ = root_ + "/db";
        amo_ = root_ + "/loan.amo";
        ASSERT_EQ(run({"db", "init", db_}).code, exitOk);
        ASSERT_EQ(
            run(schedule(amo_, {"--borrower-last", "Smith", "--borrower-first", "John"})).code,
            exitOk);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string root_, db_, amo_;
};

TEST_F(DbSafety, AFolderWithoutADatabaseGetsNoFile) {
    const std::string empty = root_ + "/empty";
    fs::create_directories(empty);
    const std::vector<std::vector<std::string>> commands{
        {"db", "list", empty},        {"db", "get", empty, "1", root_ + "/out.amo"},
        {"db", "delete", empty, "1"}, {"db", "pack", empty},
        {"db", "save", empty, amo_},  {"db", "save", empty, amo_, "--account", "SMIJOH001"},
    };
    for (auto args : commands) {
        SCOPED_TRACE(args[1]);
        const test::Run r = run(args);
        EXPECT_EQ(r.code, exitCalcError);
        EXPECT_NE(r.err.find("no schedule database in " + empty), std::string::npos) << r.err;
        args.push_back("--json");
        EXPECT_EQ(jsonCode(run(args)), 315);
        EXPECT_TRUE(fs::is_empty(empty));
    }
    EXPECT_FALSE(fs::exists(root_ + "/out.amo"));
    EXPECT_EQ(run({"db", "init", empty}).code, exitOk); // the folder is still free for one
}

TEST_F(DbSafety, GetNeverWritesOverAFileOfTheDatabase) {
    ASSERT_EQ(run({"db", "save", db_, amo_}).code, exitOk);
    fs::create_symlink(db_ + "/Trans.dbf", root_ + "/link.amo");
    const auto before = folderContents(db_);
    for (const std::string& target :
         {db_ + "/Trans.dbf", db_ + "/trans.nsx", db_ + "/../db/Loans.DBF", root_ + "/link.amo",
          db_ + "/Sysinfo.dbf", db_ + "/quorvant.lck"}) {
        SCOPED_TRACE(target);
        const test::Run r = run({"db", "get", db_, "1", target, "--json"});
        EXPECT_EQ(r.code, exitCalcError);
        EXPECT_EQ(jsonCode(r), 318) << r.out;
        EXPECT_EQ(folderContents(db_), before);
    }
    EXPECT_EQ(run({"db", "get", db_, "1", root_ + "/copy.amo"}).code, exitOk);
}

// Inputs without end or beyond any valid size are refused with the load
// error, without reading them whole.
TEST_F(DbSafety, EndlessAndOversizedInputsAreRefused) {
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"schedule", "--load", "/dev/zero", "--json"},
                                               {"db", "save", db_, "/dev/zero", "--json"}}) {
        SCOPED_TRACE(args[0]);
        const test::Run r = run(args);
        EXPECT_EQ(r.code, exitCalcError);
        EXPECT_EQ(jsonCode(r), 412) << r.out;
    }
    // an index file naming a flood of tags
    {
        std::ofstream flood(db_ + "/accnts.nsx");
        flood << "QUORVANT INDEX 1\n";
        for (int i = 0; i < 100000; ++i)
            flood << "T" << i << "=UPPER(ACCOUNTNO)\n";
    }
    const test::Run r = run({"db", "list", db_});
    EXPECT_EQ(r.code, exitCalcError);
    EXPECT_NE(r.err.find("accnts.nsx is damaged"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("db pack"), std::string::npos) << r.err;
    EXPECT_EQ(run({"db", "pack", db_}).code, exitOk) << "the pack repairs it";
    EXPECT_EQ(run({"db", "list", db_}).code, exitOk);
}

// An index file without a tag the program needs (a pack killed by an
// earlier version): the message says how to repair it, and the pack does.
TEST_F(DbSafety, AMissingIndexTagNamesItsRepair) {
    std::ofstream(db_ + "/accnts.nsx") << "QUORVANT INDEX 1\nLASTNAME=UPPER(LASTNAME)\n";
    const test::Run r = run({"db", "list", db_});
    EXPECT_EQ(r.code, exitCalcError);
    EXPECT_NE(r.err.find("has no index tag ACCOUNTNO. Run \"quorvant-cli db pack\""),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Pack & Reindex"), std::string::npos) << r.err;
    EXPECT_EQ(run({"db", "pack", db_}).code, exitOk);
    EXPECT_EQ(run({"db", "list", db_}).code, exitOk);
    EXPECT_EQ(run({"db", "check", db_}).code, exitOk);
}

TEST_F(DbSafety, ASavedScheduleOfTheCommandLineMakesItsAccount) {
    const std::string business = root_ + "/business.amo";
    ASSERT_EQ(run(schedule(business, {"--business", "Acme Tools"})).code, exitOk);
    const struct {
        std::vector<std::string> args;
        const char* expected; // in the JSON answer
    } saves[] = {
        {{"db", "save", db_, amo_, "--json"}, R"({"loan":"1","account":"SMIJOH001","rows":13})"},
        {{"db", "save", db_, amo_, "--json"}, R"({"loan":"2","account":"SMIJOH002","rows":13})"},
        {{"db", "save", db_, business, "--json"}, R"({"loan":"3","account":"ACM001","rows":13})"},
        {{"db", "save", db_, business, "--account", "SMIJOH001", "--json"},
         R"({"loan":"4","account":"SMIJOH001","rows":13})"},
    };
    for (const auto& s : saves) {
        const test::Run r = run(s.args);
        EXPECT_EQ(r.code, exitOk) << r.err;
        EXPECT_EQ(r.out, std::string(s.expected) + "\n");
    }
    const test::Run listed = run({"db", "list", db_, "--json"});
    EXPECT_NE(listed.out.find(R"({"account":"SMIJOH001","name":"Smith, John","loans":["1","4"]})"),
              std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find(R"({"account":"ACM001","name":"Acme Tools","loans":["3"]})"),
              std::string::npos)
        << listed.out;

    // every error with its number
    const std::string unnamed = root_ + "/unnamed.amo";
    ASSERT_EQ(run(schedule(unnamed, {})).code, exitOk);
    const struct {
        std::vector<std::string> args;
        int code;
    } errors[] = {
        {{"db", "save", db_, unnamed, "--json"}, 300},
        {{"db", "save", db_, amo_, "--account", "NOBODY001", "--json"}, 316},
        {{"db", "get", db_, "99", root_ + "/x.amo", "--json"}, 317},
        {{"db", "delete", db_, "99", "--json"}, 317},
    };
    for (const auto& e : errors) {
        const test::Run r = run(e.args);
        EXPECT_EQ(r.code, exitCalcError);
        EXPECT_EQ(jsonCode(r), e.code) << r.out;
    }
    // a name longer than its field is a usage error, not a cut name
    EXPECT_EQ(run(schedule(unnamed, {"--borrower-last", std::string(26, 'x')})).code, exitUsage);
}

} // namespace
} // namespace quorvant::cli::test
