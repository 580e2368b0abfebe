// The changes a schedule was made with (extra payments, lump sums, new
// rates and payments), kept in the schedule database beside its rows: saved,
// read back, replaced and removed with the loan; a database of an earlier
// release, which has no table for them, gains it with the first saved change.

#include "storage/schedule_store.h"

#include "core/foundation/errors.h"
#include "storage/dbase/database_check.h"
#include "storage/dbase/dbf_date.h"
#include "storage/dbase/dbf_table.h"
#include "storage/dbase/empty_database.h"
#include "storage/dbase/schedule_tables.h"
#include "storage/dm_amort.h"

#include "support/file_faults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

using namespace quorvant;

namespace {

Date day(int y, int m, int d) {
    return dbase::dayNumberOf(y, m, d);
}

struct Folder {
    QTemporaryDir dir;
    std::filesystem::path path{dir.path().toStdString()};
    Folder() { dbase::createEmptyDatabase(path); }

    // The folder as a database of an earlier release leaves it: no
    // changes table.
    void dropChangesTable() {
        for (const char* name : {"Changes.dbf", "changes.nsx"})
            std::filesystem::remove(path / name);
    }
    bool hasChangesTable() const { return std::filesystem::exists(path / "Changes.dbf"); }
};

TScheduleRecord record() {
    TScheduleRecord r;
    r.Amount = 100000;
    r.NumPayments = 3;
    r.Rate = 6;
    r.SolvedPayment = 33667.79;
    r.OrigDate = day(2026, 1, 1);
    r.FirstPmtDate = day(2026, 2, 1);
    r.NumberOfRows = 3;
    return r;
}

std::vector<TschFlexRow> rows() {
    std::vector<TschFlexRow> list;
    for (int i = 0; i < 3; ++i) {
        TschFlexRow r;
        r.LoanYear = 1;
        r.Date = r.DueDate = r.PenaltyDate = day(2026, 2 + i, 1);
        r.RowNo = r.PmtNo = static_cast<std::int16_t>(i + 1);
        r.Label = std::to_string(i + 1);
        r.Payment = 33667.79;
        r.CumPayments = 3366779.0 * (i + 1) / 100; // the running total a schedule carries
        list.push_back(r);
    }
    return list;
}

// One change of every kind, with every value a change can carry; amounts
// in whole cents, as the program takes them.
TScheduleChanges everyKind() {
    TScheduleChanges c;
    c.ExtraLowersPayment = true;
    TScheduleChange extra;
    extra.Kind = ChangeKind::Extra;
    extra.Amount = MoneyFromFloat(200.07L);
    extra.StartPayment = 13;
    extra.Every = 3;
    extra.Until = day(2031, 12, 1);
    TScheduleChange lump;
    lump.Kind = ChangeKind::LumpSum;
    lump.Amount = MoneyFromFloat(10000);
    lump.StartDate = day(2030, 6, 1);
    TScheduleChange rate;
    rate.Kind = ChangeKind::RateChange;
    rate.RatePct = 7.125;
    rate.StartDate = day(2031, 1, 1);
    rate.Reamortize = true;
    TScheduleChange payment;
    payment.Kind = ChangeKind::PaymentChange;
    payment.Amount = MoneyFromFloat(1500.5L);
    payment.StartDate = day(2029, 1, 15);
    c.List = {lump, extra, rate, payment}; // kept in this order, not sorted
    return c;
}

TScheduleChanges oneLump(double amount) {
    TScheduleChanges c;
    TScheduleChange lump;
    lump.Kind = ChangeKind::LumpSum;
    lump.Amount = MoneyFromFloat(amount);
    lump.StartDate = day(2026, 3, 1);
    c.List = {lump};
    return c;
}

// An account for the loans of a test.
std::string addSmith(ScheduleStore& store) {
    StoredAccount smith;
    smith.LASTNAME = "Smith";
    return store.AddAccount(smith);
}

std::size_t physicalChangeRecords(const Folder& folder) {
    dbase::DbfTable t;
    t.open(folder.path / "Changes.dbf", dbase::DbfTable::OpenMode::ReadOnly, false);
    return t.physicalRecordCount();
}

} // namespace

TEST(ScheduleStoreChanges, TheChangesGoInAndComeBackInTheirOrder) {
    Folder folder;
    ScheduleStore store(folder.path);
    const std::string account = addSmith(store);
    const TScheduleChanges changes = everyKind();
    const std::string loan = store.SaveSchedule(account, record(), rows(), changes).loanNo;

    // read by a fresh store, from the files
    ScheduleStore again(folder.path);
    const StoredLoan got = again.LoadLoan(loan);
    EXPECT_EQ(got.changes, changes);
    EXPECT_EQ(got.rows, rows());
    EXPECT_EQ(again.Changes(loan), changes);

    // a second loan of the same account has its own (none)
    const std::string plain = store.SaveSchedule(account, record(), rows()).loanNo;
    EXPECT_TRUE(store.LoadLoan(plain).changes.empty());
    EXPECT_EQ(store.LoadLoan(loan).changes, changes);
    EXPECT_TRUE(dbase::checkDatabase(folder.path).ok());
}

TEST(ScheduleStoreChanges, ReplacingOrRemovingTheLoanReplacesOrRemovesItsChanges) {
    Folder folder;
    ScheduleStore store(folder.path);
    const std::string account = addSmith(store);
    const std::string loan = store.SaveSchedule(account, record(), rows(), everyKind()).loanNo;
    const std::string other = store.SaveSchedule(account, record(), rows(), oneLump(50)).loanNo;

    store.ReplaceSchedule(account, loan, record(), rows(), oneLump(99.99));
    EXPECT_EQ(store.Changes(loan), oneLump(99.99));
    store.ReplaceSchedule(account, loan, record(), rows()); // saved now without changes
    EXPECT_TRUE(store.Changes(loan).empty());
    EXPECT_EQ(store.Changes(other), oneLump(50)); // the other loan's stay

    store.RemoveLoan(other);
    EXPECT_EQ(physicalChangeRecords(folder), 6u); // marked deleted, not yet packed
    store.Pack();
    EXPECT_EQ(physicalChangeRecords(folder), 0u);
    EXPECT_TRUE(dbase::checkDatabase(folder.path).ok());
}

TEST(ScheduleStoreChanges, ADatabaseOfAnEarlierReleaseGainsTheTableWithItsFirstChange) {
    Folder folder;
    folder.dropChangesTable();
    ScheduleStore store(folder.path);
    const std::string account = addSmith(store);
    EXPECT_TRUE(dbase::checkDatabase(folder.path).ok()); // whole without it

    // loans without changes leave the folder as it was
    const std::string plain = store.SaveSchedule(account, record(), rows()).loanNo;
    store.ReplaceSchedule(account, plain, record(), rows());
    EXPECT_TRUE(store.LoadLoan(plain).changes.empty());
    store.Pack();
    store.RebuildIndexes();
    EXPECT_FALSE(folder.hasChangesTable());

    const std::string loan = store.SaveSchedule(account, record(), rows(), everyKind()).loanNo;
    EXPECT_TRUE(folder.hasChangesTable());
    EXPECT_TRUE(std::filesystem::exists(folder.path / "changes.nsx"));
    EXPECT_EQ(ScheduleStore(folder.path).LoadLoan(loan).changes, everyKind());
    // nothing of the making is left behind
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".changes")) << entry.path();
    const dbase::DatabaseCheck check = dbase::checkDatabase(folder.path);
    EXPECT_TRUE(check.ok());
    ASSERT_EQ(check.tables.size(), 6u);
    EXPECT_EQ(check.tables[5].records, 4u);

    // a program that opened the folder before the table was made takes it
    // up with its next change
    Folder other;
    other.dropChangesTable();
    ScheduleStore early(other.path);
    const std::string a = addSmith(early);
    ScheduleStore(other.path).SaveSchedule(a, record(), rows(), oneLump(7));
    const std::string mine = early.SaveSchedule(a, record(), rows(), oneLump(8)).loanNo;
    EXPECT_EQ(ScheduleStore(other.path).Changes(mine), oneLump(8));
    EXPECT_EQ(ScheduleStore(other.path).Changes("1"), oneLump(7));
}

// The rows of a replacing save fail after its changes were written: the
// changes saved before are put back with the rows.
TEST(ScheduleStoreChanges, AFailedSaveLeavesTheSavedChangesAsTheyWere) {
    Folder folder;
    TAccountRecord account;
    TScheduleRecord schedule = record();
    std::vector<TschFlexRow> list = rows();
    TScheduleChanges changes = everyKind();
    TdmAmort dm(folder.path);
    dm.Attach(&account, &schedule, TdmAmort::ModeSave, &list, &changes);
    dm.NewAccount();
    dm.Accounts().setText("LASTNAME", "Smith");
    dm.PostAccount();
    dm.SaveNewLoan();
    const std::string loan = dm.CurrentLoanNo();

    changes = oneLump(1);
    {
        // the rows are written but not the count that makes them part of the table
        const file_faults::FailWrites failing(file_faults::failWritesTo(
            "Trans.dbf", [](const file_faults::Write& w) { return w.offset >= 0 && w.offset < 32; },
            EIO));
        EXPECT_THROW(dm.Finish(), EQuorvantError);
    }
    EXPECT_EQ(ScheduleStore(folder.path).Changes(loan), everyKind());

    list.push_back(list.back());
    list.back().DaysLate = 1000000000; // DAYSLATE is N 8: refused before anything is written
    EXPECT_THROW(dm.Finish(), EQuorvantError);
    EXPECT_EQ(ScheduleStore(folder.path).Changes(loan), everyKind());

    list.pop_back();
    dm.Finish(); // goes through
    EXPECT_EQ(ScheduleStore(folder.path).Changes(loan), oneLump(1));
    EXPECT_TRUE(dbase::checkDatabase(folder.path).ok());
}

// A change record the program cannot use is reported with its loan, never
// dropped: the schedule would otherwise come back without it.
TEST(ScheduleStoreChanges, AChangeThatCannotBeUsedIsReportedNotDropped) {
    const struct {
        const char* field;
        double value;
        const char* says;
    } cases[] = {
        {"KIND", 9, "kind 9"},
        {"AMOUNT", 0, "cannot be used"},
        {"EVERY", 0, "cannot be used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Folder folder;
        std::string loan;
        {
            ScheduleStore store(folder.path);
            const std::string account = addSmith(store);
            TScheduleChanges changes = everyKind();
            changes.List.resize(2); // the lump sum and the extra
            loan = store.SaveSchedule(account, record(), rows(), changes).loanNo;
        }
        {
            dbase::DbfTable t;
            t.open(folder.path / "Changes.dbf", dbase::DbfTable::OpenMode::Exclusive, false);
            t.goTo(1); // the extra (records count from 0)
            t.edit();
            t.setNumber(c.field, c.value);
            t.post();
        }
        try {
            ScheduleStore(folder.path).LoadLoan(loan);
            ADD_FAILURE() << "loaded";
        } catch (const EQuorvantError& e) {
            EXPECT_NE(std::string(e.what()).find("oan " + loan), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}
