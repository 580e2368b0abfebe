// Where the commands write their files: a device or a pipe is written in
// place and stays what it is, a full device fails, a folder and a link to
// nothing are refused; and a schedule got back from the database shows the
// figures of the schedule saved.

#include "cli_run.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace quorvant::cli::test;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> mortgage{
    "schedule", "--amount",      "100000",     "--periods",       "360",       "--rate",
    "6",        "--origination", "2004-02-01", "--first-payment", "2004-03-01"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The commands that write a file, each with the target given.
struct Writer {
    const char* what;
    std::vector<std::string> (*args)(const std::string& target, const std::string& database);
};

const Writer writers[] = {
    {"schedule --save",
     [](const std::string& t, const std::string&) {
         return with(mortgage, {"--save", t});
     }},
    {"schedule --format xlsx --output",
     [](const std::string& t, const std::string&) {
         return with(mortgage, {"--format", "xlsx", "--output", t});
     }},
    {"refinance --save",
     [](const std::string& t, const std::string&) {
         return std::vector<std::string>{"refinance",
                                         "--years-to-sale",
                                         "10",
                                         "--current-balance",
                                         "100000",
                                         "--current-term",
                                         "360",
                                         "--current-rate",
                                         "8",
                                         "--new-amount",
                                         "100000",
                                         "--new-term",
                                         "360",
                                         "--new-rate",
                                         "8",
                                         "--save",
                                         t};
     }},
    {"db get",
     [](const std::string& t, const std::string& d) {
         return std::vector<std::string>{"db", "get", d, "1", t};
     }},
};

// A database in `folder`/db holding one loan.
std::string databaseWithALoan(const fs::path& folder) {
    const std::string db = (folder / "db").string();
    const std::string file = (folder / "saved.amo").string();
    EXPECT_EQ(run({"db", "init", db}).code, 0);
    EXPECT_EQ(run(with(mortgage, {"--borrower-last", "Smith", "--save", file})).code, 0);
    EXPECT_EQ(run({"db", "save", db, file}).code, 0);
    return db;
}

bool workbookAvailable(const fs::path& folder) {
    return run(with(mortgage, {"--format", "xlsx", "--output", (folder / "w.xlsx").string()}))
               .code == 0;
}

} // namespace

// A character device made in the test's folder stands for /dev/null (1,3)
// and /dev/full (1,7); a named pipe for a pipe.
TEST(SaveTargets, DevicesAndPipesAreWrittenInPlaceNeverReplaced) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const fs::path null = folder / "null", full = folder / "full";
    if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
        GTEST_SKIP() << "character devices cannot be made here (not root)";
    const std::string db = databaseWithALoan(folder);
    const bool workbooks = workbookAvailable(folder);
    for (const Writer& w : writers) {
        if (std::string(w.what).find("xlsx") != std::string::npos && !workbooks)
            continue;
        SCOPED_TRACE(w.what);
        const auto discarded = run(w.args(null.string(), db));
        EXPECT_EQ(discarded.code, 0) << discarded.err;
        EXPECT_TRUE(fs::is_character_file(null));
        const auto noRoom = run(w.args(full.string(), db));
        EXPECT_NE(noRoom.code, 0);
        EXPECT_NE(noRoom.err.find("No space left on device"), std::string::npos) << noRoom.err;
        EXPECT_TRUE(fs::is_character_file(full));

        // a pipe: the bytes come out at the other end, and it stays a pipe
        const fs::path pipe = folder / "pipe";
        fs::remove(pipe);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        const fs::path copy = folder / "through-the-pipe";
        const pid_t reader = ::fork();
        if (reader == 0) {
            std::ifstream in(pipe, std::ios::binary);
            std::ofstream(copy, std::ios::binary) << in.rdbuf();
            ::_exit(0);
        }
        const auto piped = run(w.args(pipe.string(), db));
        int status = 0;
        ::waitpid(reader, &status, 0);
        EXPECT_EQ(piped.code, 0) << piped.err;
        EXPECT_TRUE(fs::is_fifo(pipe));
        EXPECT_GT(fs::file_size(copy), 0u);
    }
}

TEST(SaveTargets, AFolderAndALinkToNothingAreRefusedAndStayAsTheyWere) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const std::string db = databaseWithALoan(folder);
    const fs::path sub = folder / "sub";
    fs::create_directory(sub);
    const fs::path dangling = folder / "dangling.out";
    fs::create_symlink(folder / "missing" / "x.out", dangling);
    const fs::path real = folder / "real.out";
    std::ofstream(real) << "old";
    const fs::path link = folder / "link.out";
    fs::create_symlink(real, link);
    const bool workbooks = workbookAvailable(folder);
    for (const Writer& w : writers) {
        if (std::string(w.what).find("xlsx") != std::string::npos && !workbooks)
            continue;
        SCOPED_TRACE(w.what);
        EXPECT_NE(run(w.args(sub.string(), db)).code, 0);
        EXPECT_TRUE(fs::is_directory(sub));
        EXPECT_NE(run(w.args(dangling.string(), db)).code, 0);
        EXPECT_TRUE(fs::is_symlink(dangling));
        EXPECT_FALSE(fs::exists(folder / "missing"));
        // a link to a file: the file is written, the link stays
        EXPECT_EQ(run(w.args(link.string(), db)).code, 0);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_NE(fileContents(real), "old");
        std::ofstream(real) << "old";
    }
}

// The file got back from the database shows the totals of the file saved
// (the rows table keeps no running totals): the principal repaid is the
// 100,000 lent, and the interest and payments are those of the file saved.
TEST(SaveTargets, AScheduleGotFromTheDatabaseShowsTheFiguresSaved) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const std::string db = databaseWithALoan(folder);
    const std::string got = (folder / "got.amo").string();
    ASSERT_EQ(run({"db", "get", db, "1", got}).code, 0);
    const auto saved =
        run({"schedule", "--load", (folder / "saved.amo").string(), "--format", "json"});
    const auto back = run({"schedule", "--load", got, "--format", "json"});
    ASSERT_EQ(saved.code, 0) << saved.err;
    ASSERT_EQ(back.code, 0) << back.err;
    const auto member = [](const std::string& json, const std::string& name) {
        const auto at = json.find("\"" + name + "\":");
        return at == std::string::npos ? std::string()
                                       : json.substr(at, json.find_first_of(",}", at) - at);
    };
    for (const char* name : {"total_interest", "total_principal", "total_payments"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(member(saved.out, name).empty());
        EXPECT_EQ(member(back.out, name), member(saved.out, name));
    }
    EXPECT_EQ(member(back.out, "total_principal").rfind("\"total_principal\":100000", 0), 0u)
        << back.out;
    EXPECT_NE(member(back.out, "total_interest"), "\"total_interest\":0");
}

// The database's own files are refused under any case of their names.
TEST(SaveTargets, DbGetRefusesTheDatabasesFilesInAnyCase) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const std::string db = databaseWithALoan(folder);
    for (const std::string name : {"trans.dbf", "TRANS.DBF", "Accnts.DBF", "xref.dbf", "XREF.NSX",
                                   "quorvant.LCK", "sysinfo.dbf"}) {
        SCOPED_TRACE(name);
        const auto r = run({"db", "get", db, "1", db + "/" + name});
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find("Not written"), std::string::npos) << r.err;
    }
    const auto listed = run({"db", "list", db});
    EXPECT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(run({"db", "check", db}).code, 0);
}
