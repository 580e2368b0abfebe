// What the schedule database keeps when saves, deletions and packs fail or
// are killed part-way, meet each other or a reader, and what reaches the
// disk before a change is reported made.

#include "storage/schedule_store.h"

#include "core/foundation/errors.h"
#include "storage/dbase/database_check.h"
#include "storage/dbase/database_lock.h"
#include "storage/dbase/dbf_date.h"
#include "storage/dbase/dbf_table.h"
#include "storage/dbase/empty_database.h"
#include "storage/dbase/schedule_tables.h"
#include "support/child_process.h"
#include "support/file_faults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace quorvant;
namespace fs = std::filesystem;

namespace {

struct Folder {
    QTemporaryDir dir;
    fs::path path{dir.path().toStdString()};
    Folder() { dbase::createEmptyDatabase(path); }
};

StoredAccount person(const std::string& last) {
    StoredAccount a;
    a.LASTNAME = last;
    a.FIRSTNAME = "Ann";
    return a;
}

// Rows whose figures are whole cents, so that their sums are exact.
struct Schedule {
    TScheduleRecord record;
    std::vector<TschFlexRow> rows;
};

Schedule sample(int count) {
    Schedule s;
    s.record.Amount = 10000;
    s.record.NumPayments = static_cast<std::uint16_t>(count);
    s.record.Rate = 6.5f;
    s.record.OrigDate = dbase::dayNumberOf(2021, 1, 1);
    s.record.FirstPmtDate = dbase::dayNumberOf(2021, 2, 1);
    s.record.NumberOfRows = count;
    for (int i = 0; i < count; ++i) {
        TschFlexRow r;
        r.Date = r.DueDate = r.PenaltyDate = s.record.FirstPmtDate + 30 * i;
        r.RowNo = r.PmtNo = static_cast<std::int16_t>(i);
        r.Payment = 211.37;
        r.Interest = (5417 - 31 * i) / 100.0; // 54.17, 53.86, ...
        r.Principal = (21137 - (5417 - 31 * i)) / 100.0;
        r.ExtraPayment = i == 2 ? 25.5 : 0;
        r.Balance = 10000 - 157.2 * i;
        s.rows.push_back(r);
    }
    return s;
}

const std::string& fileOf(const dbase::TableLayout& layout) {
    return layout.fileName;
}

std::string problems(const fs::path& folder) {
    std::string text;
    for (const auto& problem : dbase::checkDatabase(folder).problems)
        text += problem + "\n";
    return text;
}

} // namespace

// The rows table holds no running totals: a loan read back carries the sums
// of its rows, row by row, as the schedule that was saved did. Checked
// against sums in whole cents.
TEST(ScheduleStoreSafety, ALoanReadBackCarriesTheRunningTotalsOfItsRows) {
    Folder folder;
    ScheduleStore store(folder.path);
    const Schedule s = sample(12);
    const std::string account = store.AddAccount(person("Totals"));
    const std::string loan = store.SaveSchedule(account, s.record, s.rows).loanNo;
    const StoredLoan read = ScheduleStore(folder.path).LoadLoan(loan);
    ASSERT_EQ(read.rows.size(), 12u);
    long long payments = 0, interest = 0, principal = 0, extra = 0;
    for (int i = 0; i < 12; ++i) {
        payments += 21137;
        interest += 5417 - 31 * i;
        principal += 21137 - (5417 - 31 * i);
        extra += i == 2 ? 2550 : 0;
        const TschFlexRow& row = read.rows[static_cast<std::size_t>(i)];
        EXPECT_DOUBLE_EQ(row.CumPayments, payments / 100.0) << "row " << i;
        EXPECT_DOUBLE_EQ(row.CumInterest, interest / 100.0) << "row " << i;
        EXPECT_DOUBLE_EQ(row.CumPrincipal, principal / 100.0) << "row " << i;
        EXPECT_DOUBLE_EQ(row.CumExtraPayments, extra / 100.0) << "row " << i;
    }
    EXPECT_EQ(interest, 62958); // 12 * 54.17 - 0.31 * (0 + 1 + ... + 11)
}

// The window asks whether an account has loans, then whether to delete it;
// meanwhile another program saves a loan to it. The deletion asks again
// under the database's lock and refuses: the loan stays listed.
TEST(ScheduleStoreSafety, AnAccountGainingALoanMeanwhileIsNotDeleted) {
    Folder folder;
    ScheduleStore window(folder.path);
    const std::string account = window.AddAccount(person("Race"));
    ASSERT_TRUE(window.LoansOfAccount(account).empty()); // the window's question
    const Schedule s = sample(5);
    const int saved = test::runInChild([&] {
        ScheduleStore other(folder.path);
        return other.SaveSchedule(account, s.record, s.rows).loanNo == "1" ? 0 : 1;
    });
    ASSERT_EQ(saved, 0);
    try {
        window.RemoveAccount(account); // "Yes"
        FAIL() << "an account with a loan was deleted";
    } catch (const EQuorvantError& e) {
        EXPECT_EQ(e.code(), 320);
    }
    ScheduleStore reader(folder.path);
    EXPECT_EQ(reader.LoansOfAccount(account), std::vector<std::string>{"1"});
    EXPECT_TRUE(dbase::checkDatabase(folder.path).ok()) << problems(folder.path);
}

// A loan whose only account is gone (as an older program's deletion left
// it) is hidden from every list: the check says so.
TEST(ScheduleStoreSafety, TheCheckReportsLoansWhoseAccountDoesNotExist) {
    Folder folder;
    ScheduleStore store(folder.path);
    const std::string kept = store.AddAccount(person("Kept"));
    const std::string gone = store.AddAccount(person("Gone"));
    const Schedule s = sample(3);
    store.SaveSchedule(kept, s.record, s.rows);
    const std::string hidden = store.SaveSchedule(gone, s.record, s.rows).loanNo;
    {
        dbase::DbfTable accounts;
        accounts.open(folder.path / fileOf(dbase::accountsTable()),
                      dbase::DbfTable::OpenMode::Shared, false);
        ASSERT_TRUE(accounts.locate("ACCOUNTNO", gone));
        accounts.deleteRecord();
    }
    const auto check = dbase::checkDatabase(folder.path);
    EXPECT_FALSE(check.ok());
    EXPECT_NE(problems(folder.path).find("loans whose account does not exist: " + hidden),
              std::string::npos)
        << problems(folder.path);
}

// Every table a change wrote is synced before the change returns: seen
// through the file layer's seam.
TEST(ScheduleStoreSafety, EveryTableAChangeWroteIsSyncedBeforeItReturns) {
    Folder folder;
    ScheduleStore store(folder.path);
    const Schedule s = sample(4);
    std::string loan;
    {
        const file_faults::SyncLog log;
        loan = store.SaveScheduleOfNewAccount(person("Durable"), s.record, s.rows).loanNo;
        for (const auto* layout : {&dbase::accountsTable(), &dbase::loansTable(),
                                   &dbase::linksTable(), &dbase::scheduleRowsTable()})
            EXPECT_TRUE(log.synced(layout->fileName)) << layout->fileName;
    }
    {
        const file_faults::SyncLog log;
        store.RemoveLoan(loan);
        for (const auto* layout :
             {&dbase::loansTable(), &dbase::linksTable(), &dbase::scheduleRowsTable()})
            EXPECT_TRUE(log.synced(layout->fileName)) << layout->fileName;
    }
}

// A deletion that fails on an I/O error leaves the loan listed and whole,
// wherever the error strikes.
TEST(ScheduleStoreSafety, AFailedDeletionLeavesTheLoanListed) {
    for (const auto* failing :
         {&dbase::linksTable(), &dbase::loansTable(), &dbase::scheduleRowsTable()}) {
        SCOPED_TRACE(failing->fileName);
        Folder folder;
        ScheduleStore store(folder.path);
        const std::string account = store.AddAccount(person("Kept"));
        const Schedule s = sample(6);
        const std::string loan = store.SaveSchedule(account, s.record, s.rows).loanNo;
        {
            const file_faults::FailWrites broken(file_faults::failWritesTo(
                failing->fileName, [](const file_faults::Write&) { return true; }, EIO));
            EXPECT_THROW(store.RemoveLoan(loan), EQuorvantError);
        }
        ScheduleStore reader(folder.path);
        EXPECT_EQ(reader.LoansOfAccount(account), std::vector<std::string>{loan});
        EXPECT_EQ(reader.RowCount(loan), 6u);
        EXPECT_TRUE(dbase::checkDatabase(folder.path).ok()) << problems(folder.path);
    }
}

// Saves and deletions killed part-way (the child is killed as it first
// writes the table named) leave records of no loan: the check says a pack
// removes them, the pack does and says how many, and the check is clean.
TEST(ScheduleStoreSafety, APackRemovesWhatKilledSavesAndDeletionsLeft) {
    Folder folder;
    const Schedule s = sample(7);
    std::string account, deleted;
    {
        ScheduleStore store(folder.path);
        account = store.AddAccount(person("Frag"));
        store.SaveSchedule(account, s.record, s.rows);
        deleted = store.SaveSchedule(account, s.record, s.rows).loanNo;
    }
    const auto killedAt = [&](const std::string& table, const std::function<void()>& body) {
        return test::runInChild([&] {
            const file_faults::FailWrites kill([table](const file_faults::Write& w) {
                if (w.path.filename() == table)
                    ::raise(SIGKILL);
                return file_faults::Verdict{w.size, 0};
            });
            body();
            return 0;
        });
    };
    // the deletion is killed once the link and the loan are gone, at the rows
    EXPECT_EQ(killedAt(fileOf(dbase::scheduleRowsTable()),
                       [&] { ScheduleStore(folder.path).RemoveLoan(deleted); }),
              -1);
    // the save is killed once its rows are written, at the loan
    EXPECT_EQ(killedAt(fileOf(dbase::loansTable()),
                       [&] { ScheduleStore(folder.path).SaveSchedule(account, s.record, s.rows); }),
              -1);
    ScheduleStore store(folder.path);
    EXPECT_EQ(store.LoansOfAccount(account), std::vector<std::string>{"1"});
    const std::string before = problems(folder.path);
    EXPECT_NE(before.find("schedule rows of loans that do not exist: "), std::string::npos)
        << before;
    EXPECT_NE(before.find("a pack removes them"), std::string::npos) << before;

    const PackedFragments removed = store.Pack();
    EXPECT_EQ(removed.rows, 14u); // 7 of the deleted loan, 7 of the killed save
    EXPECT_EQ(removed.links, 0u);
    EXPECT_TRUE(dbase::checkDatabase(folder.path).ok()) << problems(folder.path);
    EXPECT_EQ(store.RowCount("1"), 7u);
}

// A pack waits for the one lock as every change does, not for the readers
// that keep the tables open (a window, another program's get): those read
// the packed tables at their next change.
TEST(ScheduleStoreSafety, APackWaitsForTheLockNotForReaders) {
    Folder folder;
    const Schedule s = sample(5);
    ScheduleStore reader(folder.path);
    const std::string account = reader.AddAccount(person("Reader"));
    reader.RemoveLoan(reader.SaveSchedule(account, s.record, s.rows).loanNo);
    const std::string kept = reader.SaveSchedule(account, s.record, s.rows).loanNo;
    ASSERT_EQ(reader.AllLoans(), std::vector<std::string>{kept}); // its tables stay open

    ScheduleStore packer(folder.path);
    EXPECT_NO_THROW(packer.Pack());
    EXPECT_NO_THROW(packer.RebuildIndexes());
    // the reader's next change reads the packed tables
    const std::string added = reader.SaveSchedule(account, s.record, s.rows).loanNo;
    EXPECT_EQ(ScheduleStore(folder.path).LoansOfAccount(account),
              (std::vector<std::string>{kept, added}));
    EXPECT_TRUE(dbase::checkDatabase(folder.path).ok()) << problems(folder.path);

    // while a writer holds the lock the pack waits, then hears 314
    const dbase::DatabaseLock writer(folder.path);
    packer.SetLockWait(std::chrono::milliseconds(50));
    try {
        packer.Pack();
        FAIL() << "packed beside a writer";
    } catch (const EQuorvantError& e) {
        EXPECT_EQ(e.code(), 314);
    }
}

// A file of the database is found in any case of its name: writing one
// under another case is refused, and two files whose names differ in case
// alone are reported rather than one of them taken for the table.
TEST(ScheduleStoreSafety, TheDatabasesFilesAreRecognisedInAnyCase) {
    Folder folder;
    ScheduleStore store(folder.path);
    for (const std::string name :
         {"trans.dbf", "TRANS.DBF", "accnts.DBF", "Loans.NSX", "Trans.dbf", "QUORVANT.LCK"}) {
        SCOPED_TRACE(name);
        try {
            store.RefuseDatabaseFile(folder.path / name);
            FAIL() << "not refused";
        } catch (const EQuorvantError& e) {
            EXPECT_EQ(e.code(), 318);
        }
    }
    EXPECT_NO_THROW(store.RefuseDatabaseFile(folder.path / "trans.amo"));

    fs::copy_file(folder.path / "Trans.dbf", folder.path / "trans.dbf");
    try {
        ScheduleStore(folder.path).AllLoans();
        FAIL() << "a table shadowed by another case was opened";
    } catch (const EQuorvantError& e) {
        EXPECT_NE(std::string(e.what()).find("trans.dbf"), std::string::npos) << e.what();
    }
}

// New files of killed packs pile up beside the tables no more: the next
// change removes them under the lock.
TEST(ScheduleStoreSafety, TheNextChangeRemovesTheNewFilesOfKilledPacks) {
    Folder folder;
    const Schedule s = sample(5);
    {
        ScheduleStore store(folder.path);
        const std::string account = store.AddAccount(person("Pack"));
        store.RemoveLoan(store.SaveSchedule(account, s.record, s.rows).loanNo);
    }
    const int killed = test::runInChild([&] {
        const file_faults::FailWrites kill([](const file_faults::Write& w) {
            if (w.path.filename().string().starts_with(".Trans.dbf."))
                ::raise(SIGKILL);
            return file_faults::Verdict{w.size, 0};
        });
        ScheduleStore(folder.path).Pack();
        return 0;
    });
    EXPECT_EQ(killed, -1);
    const auto leftovers = [&] {
        std::size_t n = 0;
        for (const auto& entry : fs::directory_iterator(folder.path))
            n += entry.path().filename().string().ends_with(".new") ? 1 : 0;
        return n;
    };
    ASSERT_EQ(leftovers(), 1u);
    ScheduleStore store(folder.path);
    store.AddAccount(person("Next"));
    EXPECT_EQ(leftovers(), 0u);
    EXPECT_TRUE(dbase::checkDatabase(folder.path).ok()) << problems(folder.path);
}

// A listing of the accounts with their loans reads the accounts and the
// links, never the rows table (by far the largest).
TEST(ScheduleStoreSafety, AListingDoesNotReadTheRowsTable) {
    Folder folder;
    const Schedule s = sample(40);
    {
        ScheduleStore store(folder.path);
        const std::string account = store.AddAccount(person("List"));
        for (int i = 0; i < 3; ++i)
            store.SaveSchedule(account, s.record, s.rows);
    }
    const file_faults::ReadLog log;
    const auto listing = ScheduleStore(folder.path).ListAccounts();
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(listing[0].loans, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_GT(log.bytesRead(fileOf(dbase::accountsTable())), 0u);
    EXPECT_EQ(log.bytesRead(fileOf(dbase::scheduleRowsTable())), 0u);
}
