#include "cli/cli.h"
#include "cli/db_command.h"
#include "storage/schedule_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
                         "Changes        Changes.dbf   layout as expected  0 records\n"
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

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A database and a schedule file of a 12-payment loan made by the schedule command.
struct SavedSchedules {
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString() + "/db";
    std::string file = dir.path().toStdString() + "/loan.amo";
    SavedSchedules() {
        EXPECT_EQ(db({"db", "init", folder}).code, exitOk);
        const DbRun r =
            db({"schedule", "--amount", "10000", "--periods", "12", "--rate", "6", "--origination",
                "2004-02-01", "--first-payment", "2004-03-01", "--save", file});
        EXPECT_EQ(r.code, exitOk) << r.err;
        // the command writes no names; a database account needs them
        unnamed = dir.path().toStdString() + "/unnamed.amo";
        std::filesystem::copy_file(file, unnamed);
        auto schedule = quorvant::DecodeScheduleFile(quorvant::ReadWholeFile(file, 1 << 24));
        schedule.account.LASTNAME = "Smith";
        schedule.account.FIRSTNAME = "John";
        quorvant::WriteFileAtomically(file, quorvant::EncodeScheduleFile(schedule));
    }
    std::string unnamed;
};

} // namespace

TEST(DbCommand, SaveListGetDeletePack) {
    SavedSchedules s;
    DbRun r = db({"db", "save", s.folder, s.unnamed});
    EXPECT_EQ(r.code, exitCalcError);
    EXPECT_NE(r.err.find("Account No MUST be given"), std::string::npos) << r.err;
    r = db({"db", "save", s.folder, s.file, "--json"});
    ASSERT_EQ(r.code, exitOk) << r.err << r.out;
    EXPECT_NE(r.out.find("\"loan\":\"1\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"rows\":13"), std::string::npos) << r.out; // origination + 12
    const auto accountAt = r.out.find("\"account\":\"");
    ASSERT_NE(accountAt, std::string::npos);
    const std::string account =
        r.out.substr(accountAt + 11, r.out.find('"', accountAt + 11) - accountAt - 11);

    // a second loan for the same account
    r = db({"db", "save", s.folder, s.file, "--account", account});
    ASSERT_EQ(r.code, exitOk) << r.err;
    EXPECT_EQ(r.out, "2\n");

    r = db({"db", "list", s.folder, "--json"});
    ASSERT_EQ(r.code, exitOk) << r.err;
    EXPECT_NE(r.out.find("\"loans\":[\"1\",\"2\"]"), std::string::npos) << r.out;

    // get, store the result again and get that: the same file both times
    const std::string first = s.dir.path().toStdString() + "/first.amo";
    const std::string second = s.dir.path().toStdString() + "/second.amo";
    ASSERT_EQ(db({"db", "get", s.folder, "1", first}).code, exitOk);
    r = db({"db", "save", s.folder, first, "--account", account, "--json"});
    ASSERT_EQ(r.code, exitOk) << r.err;
    EXPECT_NE(r.out.find("\"loan\":\"3\""), std::string::npos) << r.out;
    ASSERT_EQ(db({"db", "get", s.folder, "3", second}).code, exitOk);
    std::string a = bytesOf(first), b = bytesOf(second);
    ASSERT_EQ(a.size(), b.size());
    // the loan number (a length byte and up to nine characters at the
    // schedule record's start) differs
    const std::size_t loanAt = 752 + 331;
    a.replace(loanAt, 10, 10, '\0');
    b.replace(loanAt, 10, 10, '\0');
    EXPECT_EQ(a, b);

    r = db({"db", "delete", s.folder, "2", "--json"});
    EXPECT_EQ(r.code, exitOk) << r.err;
    EXPECT_EQ(db({"db", "get", s.folder, "2", second}).code, exitCalcError);
    r = db({"db", "pack", s.folder});
    EXPECT_EQ(r.code, exitOk) << r.err;
    r = db({"db", "list", s.folder});
    EXPECT_NE(r.out.find("1 3\n"), std::string::npos) << r.out;
    EXPECT_EQ(db({"db", "check", s.folder}).code, exitOk);
}

// A schedule with changes keeps them through the database: the file got
// back holds the same list. A database of an earlier release, without the
// changes table, is whole and gains the table with the first change.
TEST(DbCommand, TheChangesOfAScheduleGoThroughTheDatabase) {
    SavedSchedules s;
    std::filesystem::remove(s.folder + "/Changes.dbf");
    std::filesystem::remove(s.folder + "/changes.nsx");
    DbRun r = db({"db", "check", s.folder});
    EXPECT_EQ(r.code, exitOk) << r.out;
    EXPECT_NE(r.out.find("Changes        Changes.dbf   none yet (made when first needed)\n"),
              std::string::npos)
        << r.out;

    const std::string changed = s.dir.path().toStdString() + "/changed.amo";
    r = db({"schedule", "--amount", "10000", "--periods", "12", "--rate", "6", "--origination",
            "2004-02-01", "--first-payment", "2004-03-01", "--lump", "500@2004-06-01", "--extra",
            "25@2/2", "--save", changed});
    ASSERT_EQ(r.code, exitOk) << r.err;
    auto schedule = quorvant::DecodeScheduleFile(quorvant::ReadWholeFile(changed, 1 << 24));
    ASSERT_EQ(schedule.changes.List.size(), 2u);
    schedule.account.LASTNAME = "Smith";
    quorvant::WriteFileAtomically(changed, quorvant::EncodeScheduleFile(schedule));

    r = db({"db", "save", s.folder, changed, "--json"});
    ASSERT_EQ(r.code, exitOk) << r.err;
    EXPECT_NE(r.out.find("\"changes\":2"), std::string::npos) << r.out;
    const std::string back = s.dir.path().toStdString() + "/back.amo";
    r = db({"db", "get", s.folder, "1", back});
    ASSERT_EQ(r.code, exitOk) << r.err;
    EXPECT_NE(r.out.find("rows, 2 changes) written to"), std::string::npos) << r.out;
    const auto got = quorvant::DecodeScheduleFile(quorvant::ReadWholeFile(back, 1 << 24));
    EXPECT_EQ(got.changes, schedule.changes);
    EXPECT_EQ(got.rows.size(), schedule.rows.size());
    r = db({"db", "check", s.folder});
    EXPECT_EQ(r.code, exitOk) << r.out;
    EXPECT_NE(r.out.find("Changes        Changes.dbf   layout as expected  2 records\n"),
              std::string::npos)
        << r.out;

    // a schedule without changes has none after a get
    ASSERT_EQ(db({"db", "save", s.folder, s.file}).code, exitOk);
    ASSERT_EQ(db({"db", "get", s.folder, "2", back}).code, exitOk);
    EXPECT_TRUE(
        quorvant::DecodeScheduleFile(quorvant::ReadWholeFile(back, 1 << 24)).changes.empty());
}

TEST(DbCommand, ErrorsAndUsage) {
    SavedSchedules s;
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {{"db", "save", s.folder}, exitUsage},
        {{"db", "list", s.folder, "--account", "X"}, exitUsage},
        {{"db", "get", s.folder, "1"}, exitUsage},
        {{"db", "pack", s.folder, "--bogus"}, exitUsage},
        {{"db", "save", s.folder, s.file, "--account", "NOBODY"}, exitCalcError},
        {{"db", "save", s.folder, s.dir.path().toStdString() + "/missing.amo"}, exitCalcError},
        {{"db", "delete", s.folder, "9"}, exitCalcError},
        {{"db", "list", s.dir.path().toStdString() + "/nowhere"}, exitCalcError},
    };
    for (const Case& c : cases) {
        const DbRun r = db(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[1] << " " << r.err;
    }
    // --json puts the error on standard output as well
    const DbRun r = db({"db", "delete", s.folder, "9", "--json"});
    EXPECT_EQ(r.code, exitCalcError);
    EXPECT_NE(r.out.find("\"error\""), std::string::npos) << r.out;
}

TEST(DbCommand, InitRefusesSymbolicLinksAndLeavesNoPartialDatabase) {
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    const auto outside = root / "outside.dbf";
    const auto folder = root / "db";
    std::filesystem::create_directory(folder);
    std::filesystem::create_symlink(outside, folder / "Trans.dbf");
    DbRun r = db({"db", "init", folder.string()});
    EXPECT_EQ(r.code, exitCalcError);
    EXPECT_NE(r.err.find("symbolic link"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists(folder / "Accnts.dbf"));

    std::filesystem::create_directory_symlink(folder, root / "linked");
    EXPECT_EQ(db({"db", "init", (root / "linked").string()}).code, exitCalcError);

    // a work folder left by a run cut short does not stop a later init
    std::filesystem::remove(folder / "Trans.dbf");
    std::filesystem::create_directory(folder / ".init-abc123");
    r = db({"db", "init", folder.string()});
    EXPECT_EQ(r.code, exitOk) << r.err;
    EXPECT_EQ(db({"db", "check", folder.string()}).code, exitOk);
}
