#include "cli/cli.h"
#include "cli/db_command.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace quorvant::cli;

namespace {

struct DbRun {
    int code;
    std::string out, err;
};

DbRun db(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = runCli(args, out, err);
    return {code, out.str(), err.str()};
}

} // namespace

TEST(DbCommand, InitThenCheck) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/schedules";
    DbRun r = db({"db", "init", folder});
    ASSERT_EQ(r.code, exitOk) << r.err;
    EXPECT_NE(r.out.find("Trans.dbf"), std::string::npos);

    r = db({"db", "check", folder});
    EXPECT_EQ(r.code, exitOk) << r.out;
    EXPECT_EQ(r.out, "Schedule database in " + folder +
                         "\n"
                         "Accounts       Accnts.dbf    layout as expected  0 records\n"
                         "Loans          Loans.DBF     layout as expected  0 records\n"
                         "Links          XREF.DBF      layout as expected  0 records\n"
                         "Schedule rows  Trans.dbf     layout as expected  0 records\n"
                         "System         Sysinfo.dbf   layout as expected  1 record\n"
                         "Database version: 2.00 (current)\n");

    // a second init refuses, and leaves the database as it was
    r = db({"db", "init", folder});
    EXPECT_EQ(r.code, exitCalcError);
    EXPECT_NE(r.err.find("already holds"), std::string::npos) << r.err;
    EXPECT_EQ(db({"db", "check", folder}).code, exitOk);

    std::filesystem::remove(folder + "/Trans.dbf");
    std::filesystem::remove(folder + "/loans.nsx");
    r = db({"db", "check", folder});
    EXPECT_EQ(r.code, exitCalcError);
    EXPECT_NE(r.out.find("Schedule rows  Trans.dbf     missing\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Loans          Loans.DBF     layout differs      0 records\n"
                         "    index file loans.nsx is missing\n"),
              std::string::npos)
        << r.out;
}

TEST(DbCommand, UsageErrors) {
    EXPECT_EQ(db({"db"}).code, exitUsage);
    EXPECT_EQ(db({"db", "init"}).code, exitUsage);
    EXPECT_EQ(db({"db", "drop", "x"}).code, exitUsage);
    EXPECT_EQ(db({"db", "--help"}).code, exitOk);
    const DbRun r = db({"db", "check", "/nonexistent/folder/for/sure"});
    EXPECT_EQ(r.code, exitCalcError);
    EXPECT_NE(r.err.find("does not exist"), std::string::npos);
}

// The installed program runs the command the same way.
TEST(DbCommand, TheProgramInitializesAFolder) {
    QTemporaryDir dir;
    const std::string command =
        std::string(QUORVANT_CLI_PATH) + " db init '" + dir.path().toStdString() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path().toStdString() + "/Sysinfo.dbf"));
}
