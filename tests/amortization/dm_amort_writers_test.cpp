// The schedule database with more than one writer, writers stopped
// part-way, full fields, and folders that hold no database or cannot be
// written.

#include "core/foundation/errors.h"
#include "storage/dbase/database_check.h"
#include "storage/dbase/database_lock.h"
#include "storage/dbase/dbf_date.h"
#include "storage/dbase/empty_database.h"
#include "storage/dm_amort.h"
#include "storage/schedule_file.h"
#include "support/child_process.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quorvant {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A schedule of `rowCount` rows, each row's comment carrying `tag`: rows of
// two saves that end up under one loan show as two tags.
TScheduleFile taggedSchedule(int rowCount, const std::string& tag, const std::string& last) {
    TScheduleFile f;
    f.account.LASTNAME = last;
    f.account.FIRSTNAME = "Pat";
    f.schedule.Amount = 10000;
    f.schedule.NumPayments = static_cast<std::uint16_t>(rowCount - 1);
    f.schedule.Rate = 6;
    f.schedule.PaymentCode = 6;
    f.schedule.CompoundingCode = 6;
    f.schedule.OrigDate = dbase::dayNumberOf(2020, 1, 15);
    f.schedule.FirstPmtDate = dbase::dayNumberOf(2020, 2, 15);
    f.schedule.NumberOfRows = rowCount;
    for (int i = 0; i < rowCount; ++i) {
        TschFlexRow r;
        r.Date = r.DueDate = r.PenaltyDate = f.schedule.OrigDate + 30 * i;
        r.RowNo = static_cast<std::int16_t>(i);
        r.Balance = 10000 - 100 * i;
        r.Comment = tag;
        f.rows.push_back(r);
    }
    return f;
}

// Saves the file as a new loan: of a new account made from its account
// record, or of `account`. Returns the loan's number.
std::string saveLoan(const fs::path& folder, TScheduleFile file, const std::string& account = "",
                     std::chrono::milliseconds wait = dbase::DatabaseLock::DefaultWait) {
    TdmAmort dm(folder);
    dm.SetLockWait(wait);
    dm.Attach(&file.account, &file.schedule, TdmAmort::ModeSave, &file.rows);
    if (account.empty())
        dm.NewAccount();
    else if (!dm.SelectAccount(account))
        throw EQuorvantError(316, "no account " + account);
    dm.SaveNewLoan();
    return dm.CurrentLoanNo();
}

// Everything the database shows: the rows of every loan linked to an account.
struct Stored {
    std::map<std::string, std::vector<TschFlexRow>> rows; // by loan number
    std::size_t loans = 0;                                // loan records
    std::size_t accounts = 0;
    std::size_t links = 0;
};

Stored readBack(const fs::path& folder) {
    Stored s;
    TScheduleFile got;
    TdmAmort dm(folder);
    dm.Attach(&got.account, &got.schedule, TdmAmort::ModeGet, &got.rows);
    s.loans = dm.Loans().recordCount();
    s.accounts = dm.Accounts().recordCount();
    for (const auto& loan : dm.AllLoans()) {
        s.links += dm.AccountsOfLoan(loan).size();
        got.rows.clear();
        EXPECT_TRUE(dm.SelectLoan(loan));
        dm.Finish();
        s.rows[loan] = got.rows;
    }
    return s;
}

// The tags of the stored schedules; fails the test for a loan without rows
// or with rows of two saves, and for a loan number or tag found twice.
std::multiset<std::string> storedTags(const Stored& s, const std::map<char, int>& rowsOfPrefix) {
    std::multiset<std::string> tags;
    for (const auto& [loan, rows] : s.rows) {
        if (rows.empty()) {
            ADD_FAILURE() << "loan " << loan << " has no rows";
            continue;
        }
        const std::string tag = rows.front().Comment;
        for (const auto& row : rows)
            EXPECT_EQ(row.Comment, tag) << "loan " << loan << " holds rows of two saves";
        EXPECT_EQ(static_cast<int>(rows.size()), rowsOfPrefix.at(tag.at(0))) << "loan " << loan;
        tags.insert(tag);
    }
    return tags;
}

void expectConsistent(const fs::path& folder) {
    const auto check = dbase::checkDatabase(folder);
    EXPECT_TRUE(check.ok());
    for (const auto& problem : check.problems)
        ADD_FAILURE() << problem;
}

class Writers : public testing::Test {
protected:
    void SetUp() override { dbase::createEmptyDatabase(folder_); }
    QTemporaryDir dir_;
    fs::path folder_{dir_.path().toStdString() + "/db"};
};

TEST_F(Writers, TwoProcessesSavingAtOnceLoseAndMergeNothing) {
    const std::string shared = [&] {
        TScheduleFile first = taggedSchedule(3, "s", "Shared");
        saveLoan(folder_, first);
        TdmAmort dm(folder_);
        dm.OpenAll();
        dm.Accounts().first();
        return dm.CurrentAccountNo();
    }();
    constexpr int saves = 25;
    // one process makes a new account with every loan, the other adds its
    // loans to one account; the two differ in their number of rows
    const pid_t a = test::startChild([&] {
        for (int i = 0; i < saves; ++i)
            saveLoan(folder_, taggedSchedule(5, "a" + std::to_string(i), "Able"));
        return 0;
    });
    const pid_t b = test::startChild([&] {
        for (int i = 0; i < saves; ++i)
            saveLoan(folder_, taggedSchedule(8, "b" + std::to_string(i), "Baker"), shared);
        return 0;
    });
    EXPECT_EQ(test::waitForChild(a), 0);
    EXPECT_EQ(test::waitForChild(b), 0);

    const Stored s = readBack(folder_);
    EXPECT_EQ(s.loans, 2u * saves + 1);
    EXPECT_EQ(s.links, 2u * saves + 1);
    EXPECT_EQ(s.accounts, saves + 1u);
    const auto tags = storedTags(s, {{'a', 5}, {'b', 8}, {'s', 3}});
    for (int i = 0; i < saves; ++i)
        for (const char* prefix : {"a", "b"})
            EXPECT_EQ(tags.count(prefix + std::to_string(i)), 1u) << prefix << i;
    expectConsistent(folder_);
}

TEST_F(Writers, ASecondWriterWaitsThenHearsTheDatabaseIsBusy) {
    saveLoan(folder_, taggedSchedule(3, "s", "Shared"));
    {
        // another program (another open of the lock file) saving meanwhile
        dbase::DatabaseLock other(folder_);
        int code = 0;
        const auto start = std::chrono::steady_clock::now();
        try {
            saveLoan(folder_, taggedSchedule(3, "t", "Second"), "", 100ms);
        } catch (const EQuorvantError& e) {
            code = e.code();
            EXPECT_NE(std::string(e.what()).find("busy"), std::string::npos) << e.what();
        }
        EXPECT_EQ(code, 314);
        EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
    }
    EXPECT_EQ(readBack(folder_).loans, 1u);
    saveLoan(folder_, taggedSchedule(3, "t", "Second"), "", 100ms); // free again
    EXPECT_EQ(readBack(folder_).loans, 2u);
}

// A window keeps its tables open while another program saves and deletes:
// its next save takes in the other's records and numbers.
TEST_F(Writers, AnOpenDatabaseSeesWhatAnotherProgramWroteMeanwhile) {
    TScheduleFile file = taggedSchedule(4, "w", "Window");
    TdmAmort window(folder_);
    window.Attach(&file.account, &file.schedule, TdmAmort::ModeSave, &file.rows);
    ASSERT_EQ(test::runInChild([&] {
                  for (int i = 0; i < 3; ++i)
                      saveLoan(folder_, taggedSchedule(6, "o" + std::to_string(i), "Other"));
                  TdmAmort dm(folder_);
                  dm.OpenAll();
                  dm.SelectLoan("2");
                  dm.DeleteLoan();
                  return 0;
              }),
              0);
    window.NewAccount();
    window.SaveNewLoan();
    EXPECT_EQ(window.CurrentLoanNo(), "4");
    const auto tags = storedTags(readBack(folder_), {{'o', 6}, {'w', 4}});
    EXPECT_EQ(tags, (std::multiset<std::string>{"o0", "o2", "w"}));
    expectConsistent(folder_);
}

// A value too large for its field, in the loan or in a row: refused before
// anything is written, so no loan without rows, no account, no link.
TEST_F(Writers, AValueTooLargeForItsFieldWritesNothing) {
    const auto before = readBack(folder_);
    TScheduleFile largeLoan = taggedSchedule(3, "x", "Large");
    largeLoan.schedule.Amount = 1e12; // PV is N 11.2
    TScheduleFile largeRow = taggedSchedule(3, "x", "Large");
    largeRow.rows[2].DaysLate = 1000000000; // DAYSLATE is N 8
    for (const auto* file : {&largeLoan, &largeRow}) {
        EXPECT_THROW(saveLoan(folder_, *file), EQuorvantError);
        const Stored s = readBack(folder_);
        EXPECT_EQ(s.loans, before.loans);
        EXPECT_EQ(s.accounts, before.accounts);
        EXPECT_EQ(s.links, before.links);
        TdmAmort dm(folder_);
        dm.OpenAll();
        dm.Loans().setOrder("");
        EXPECT_EQ(dm.Loans().physicalRecordCount(), 0u);
    }
    expectConsistent(folder_);
}

// Saves and packs killed at random points: every loan the database shows
// is whole, no number is given twice, no loan is left without its rows.
TEST_F(Writers, KilledSavesAndPacksLeaveNoGhostAndLoseNothingSaved) {
    // the pauses before each kill come from a seed that is printed, so a
    // failing run can be replayed (QUORVANT_TEST_SEED=N)
    const char* seedText = std::getenv("QUORVANT_TEST_SEED");
    const unsigned seed =
        seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 240;
    std::cout << "[ seed     ] QUORVANT_TEST_SEED=" << seed << std::endl;
    SCOPED_TRACE(testing::Message() << "QUORVANT_TEST_SEED=" << seed);
    std::mt19937 random(seed);
    std::set<std::string> finished; // tags of saves known to be complete
    for (int i = 0; i < 6; ++i) {
        const std::string tag = "f" + std::to_string(i);
        saveLoan(folder_, taggedSchedule(4, tag, "Kept"));
        finished.insert(tag);
    }
    {
        TdmAmort dm(folder_);
        dm.OpenAll();
        dm.SelectLoan("1");
        dm.DeleteLoan(); // work for the packs
        finished.erase("f0");
    }
    for (int round = 0; round < 16; ++round) {
        const bool packing = round % 2 == 1;
        const pid_t child = test::startChild([&] {
            for (int i = 0;; ++i) {
                if (packing) {
                    TdmAmort dm(folder_);
                    dm.Pack();
                    dm.RebuildIndexes();
                } else {
                    saveLoan(folder_, taggedSchedule(
                                          40, "k" + std::to_string(round) + "-" + std::to_string(i),
                                          "Killed"));
                }
            }
            return 0;
        });
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
        ::kill(child, SIGKILL);
        test::waitForChild(child);
        const Stored s = readBack(folder_);
        const auto tags = storedTags(s, {{'f', 4}, {'k', 40}});
        for (const auto& tag : finished)
            EXPECT_EQ(tags.count(tag), 1u) << tag << " lost after round " << round;
        for (const auto& tag : tags)
            EXPECT_EQ(tags.count(tag), 1u) << tag << " stored twice";
        const auto check = dbase::checkDatabase(folder_);
        for (const auto& table : check.tables)
            EXPECT_TRUE(table.ok()) << table.layout->fileName << " " << table.error;
        for (const auto& problem : check.problems) // rows of a save killed before its loan
            EXPECT_EQ(problem.rfind("schedule rows of loans that do not exist", 0), 0u) << problem;
    }
}

// No database in the folder: every operation says so and makes no file.
TEST(NoDatabase, NothingIsMadeInTheFolder) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    TScheduleFile file = taggedSchedule(3, "x", "Nobody");
    const std::function<void(TdmAmort&)> operations[] = {
        [](TdmAmort& dm) { dm.OpenAll(); },
        [](TdmAmort& dm) { dm.DatabaseVersion(); },
        [](TdmAmort& dm) { dm.Pack(); },
        [](TdmAmort& dm) { dm.RebuildIndexes(); },
        [&](TdmAmort& dm) {
            dm.Attach(&file.account, &file.schedule, TdmAmort::ModeSave, &file.rows);
        },
    };
    for (const auto& operation : operations) {
        TdmAmort dm(folder);
        int code = 0;
        try {
            operation(dm);
        } catch (const EQuorvantError& e) {
            code = e.code();
            EXPECT_NE(std::string(e.what()).find("no schedule database in " + folder.string()),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(code, 315);
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

// A database of another user, or on a disk that cannot be written, is read.
TEST_F(Writers, AReadOnlyDatabaseCanBeRead) {
    saveLoan(folder_, taggedSchedule(3, "r", "Reader"));
    const auto readOnly = [](const fs::path& path) {
        fs::permissions(path,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    };
    for (const auto& entry : fs::directory_iterator(folder_))
        readOnly(entry.path());
    readOnly(folder_);
    // the superuser may write anything: the reader runs as nobody then
    fs::permissions(dir_.path().toStdString(), fs::perms::others_exec, fs::perm_options::add);
    const int status = test::runInChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 3;
        const Stored s = readBack(folder_);
        if (s.rows.size() != 1 || s.rows.begin()->second.size() != 3)
            return 1;
        try {
            saveLoan(folder_, taggedSchedule(3, "w", "Writer"));
        } catch (const EQuorvantError&) {
            return 0; // refused, as it must be
        }
        return 2;
    });
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readBack(folder_).loans, 1u);
}

} // namespace
} // namespace quorvant
