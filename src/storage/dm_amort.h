#pragma once

#include "core/engines/flex_row.h"
#include "core/engines/schedule_changes.h"
#include "storage/account_record.h"
#include "storage/dbase/database_lock.h"
#include "storage/dbase/dbf_table.h"
#include "storage/dbase/schedule_tables.h"
#include "storage/schedule_record.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvant {

// The schedule database: accounts (borrowers), loans, the links between
// them, the saved schedule rows of each loan and the changes (extra
// payments, new rates, ...) the schedule was made with, in the dBASE tables
// of one folder (see storage/dbase/schedule_tables.h). The changes table is
// made with the first saved change: a database of an earlier release has
// none, and it is whole without it.
//
// This is the storage layer's own object over the tables, with their
// cursors; the rest of the program speaks to the database in values
// through ScheduleStore (storage/schedule_store.h), which works through it.
// The tables open when it attaches (or on OpenAll) and close when it is
// freed. The current account is the current record of `Accounts()`; the
// current loan is the one chosen with `SelectLoan` or made by `NewLoan`.
//
// Searches compare values through the index orders; no text a user typed
// ever becomes part of an expression. Numbered errors are EAmortDB (300 to
// 320) and EAmortDBVer (313); errors of the table engine pass unchanged.
//
// Every change (an account posted, a loan made, saved, linked or deleted, a
// pack) is made under the database's lock (dbase::DatabaseLock), after the
// tables were read again, so that two windows or programs saving to one
// database never hand out a number twice nor write over each other's
// records. Opening reads only: a folder without the five tables raises 315
// and nothing is made in it; tables that cannot be written open read-only.
class TdmAmort {
public:
    enum Mode { ModeGet = 0, ModeSave = 1 };

    explicit TdmAmort(std::filesystem::path folder);
    ~TdmAmort();
    TdmAmort(const TdmAmort&) = delete;
    TdmAmort& operator=(const TdmAmort&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    void SetFolder(std::filesystem::path folder);

    void OpenAll();
    void CloseAll();
    bool IsOpen() const;

    // Opens the tables and remembers the records the database exchanges with
    // the schedule buffer; error 305 when any of them is missing. Without
    // `changes` a get reads no changes and a save keeps none.
    void Attach(TAccountRecord* account, TScheduleRecord* schedule, Mode mode,
                std::vector<TschFlexRow>* rows, TScheduleChanges* changes = nullptr);
    Mode AttachedMode() const { return mode_; }

    // The layout version: -1 when the system table has no DBVER field, -2
    // when DBVER is empty, otherwise its value.
    double DatabaseVersion();
    static bool IsCurrentVersion(double version);

    // Accounts. `Accounts()` is the accounts table, edited in place; its
    // current record is the current account.
    dbase::DbfTable& Accounts() { return accounts_; }
    // Appends an account, prefilled from the attached account record when it
    // names someone. The insert stays pending until PostAccount.
    void NewAccount();
    // Posts a pending edit or insert of the current account. A new account
    // without an account number is numbered from its names (error 300 when
    // both are empty) with the highest number of its prefix plus one.
    void PostAccount();
    // Deletes the current account; 320 when a loan is linked to it (checked
    // under the lock: a loan another program saved meanwhile counts).
    void DeleteAccount();
    // Moves to the account with this number (any case); false when none.
    bool SelectAccount(const std::string& accountNo);
    // Moves to the first account whose key in the tag's order is not less
    // than `value` (soft seek); returns whether the key equals it.
    bool FindAccount(const std::string& tag, const std::string& value);
    bool HasCurrentAccount() const;
    std::string CurrentAccountNo() const;
    // The number the next new account of these names would get.
    std::string NextAccountNumber(const std::string& lastName, const std::string& firstName);

    // Loans.
    dbase::DbfTable& Loans() { return loans_; }
    // The loan numbers linked to the current account, in link order.
    std::vector<std::string> LoansOfCurrentAccount();
    // The loan numbers linked to an account.
    std::vector<std::string> LoansOfAccount(const std::string& accountNo);
    // Every loan number in loan-number order.
    std::vector<std::string> AllLoans();
    // Makes a loan the current one; false (and none current) when it does not exist.
    bool SelectLoan(const std::string& loanNo);
    bool HasCurrentLoan() const { return currentLoan_.has_value(); }
    std::string CurrentLoanNo() const { return currentLoan_.value_or(""); }
    // The accounts linked to a loan.
    std::vector<std::string> AccountsOfLoan(const std::string& loanNo);
    // The number of schedule rows stored for a loan.
    std::size_t RowCount(const std::string& loanNo);

    // Appends a loan made from the attached schedule record, numbered with
    // NextLoanNumber, links it to the current account and makes it current.
    void NewLoan();
    // Stores the attached schedule as a new loan of the current account (or
    // of the account being inserted, which is posted with it): every value
    // is checked against its field first, then the rows, the loan, the
    // account and last the link that makes the loan visible are written.
    // A failure part-way removes what was written: no loan without its rows.
    void SaveNewLoan();
    // Posts a pending edit of the current loan's record (its property details).
    void PostLoan();
    // Adds one to the last loan number given out and returns it as text.
    std::string NextLoanNumber();
    // Adds the link unless it exists.
    void Link(const std::string& accountNo, const std::string& loanNo);
    // Removes one link (the loan itself stays).
    void Unlink(const std::string& accountNo, const std::string& loanNo);
    // The number of links of the loan to accounts other than `accountNo`.
    int OtherLinks(const std::string& accountNo, const std::string& loanNo);
    // Deletes the current loan with all its links, schedule rows and changes,
    // the links first. When a deletion fails, what was marked is taken back
    // and the loan stays listed; what a deletion killed part-way leaves
    // belongs to no loan, and a pack removes it.
    void DeleteLoan();

    // Posts pending edits, then loads the current loan into the attached
    // records (get) or stores them as the current loan (save). A save writes
    // the new rows before it removes the old ones: a failure part-way leaves
    // the loan's saved rows as they were; a loan that had no rows yet is
    // removed with its links.
    void Finish();

    // What a pack found of saves and deletions cut short: the records of
    // loans that do not exist, which it removed.
    struct PackResult {
        std::size_t rows = 0;
        std::size_t links = 0;
        std::size_t changes = 0;
    };
    // Maintenance; both wait for the database's lock as every change does
    // (readers that keep the tables open read them anew at their next
    // change) and reopen the tables after when they were open. `progress`
    // receives whole percentages 0 to 100. A pack removes the rows, links and
    // changes of loans that do not exist, then the deleted records.
    PackResult Pack(const std::function<void(int)>& progress = {});
    void RebuildIndexes(const std::function<void(int)>& progress = {});

    // Whether the folder has the changes table (made with the first saved
    // change).
    bool HasChangesTable() const;

    // Converts a database of the earlier layout. Reads the layout first:
    // a current database is left untouched, and anything that is neither
    // raises 312. The new tables are built in a folder beside the old ones
    // and moved in only when every copy succeeded; the old files stay as
    // numbered backups ("Accnts1.dbf", ...).
    void Upgrade();

    // How long a change waits for another program's change to end before
    // raising 314 ("the database is busy").
    void SetLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

private:
    // The store of values works through this object's tables.
    friend class ScheduleStore;
    friend class ScheduleStoreRecords;

    // The values of `valueField` in the links whose `keyTag` is `key`.
    std::vector<std::string> linked(const char* keyTag, const std::string& key,
                                    const char* valueField);

    // Holds the database's lock from its construction on; the outermost one
    // takes the lock, removes the new files killed packs left beside the
    // tables and reads the tables again, and when it ends without an error
    // syncs every table written (a failing sync is raised from it).
    class WriteScope {
    public:
        explicit WriteScope(TdmAmort& dm, bool refresh = true);
        ~WriteScope() noexcept(false);
        WriteScope(const WriteScope&) = delete;
        WriteScope& operator=(const WriteScope&) = delete;

    private:
        TdmAmort& dm_;
        int exceptions_ = 0; // in flight when it began
    };

    void requireDatabase() const;
    void syncTables();
    void removeStaleTemporaries() const;
    PackResult removeFragments();
    void refreshTables();
    void stageRows(const std::string& loanNo);
    // The changes table: opened when it is there, made (under the lock) when
    // a save needs it; the records of a loan's changes; the attached changes
    // staged as a loan's (its old ones marked deleted) in a batch; a loan's
    // changes as values.
    void openChangesTable();
    void makeChangesTable();
    std::vector<dbase::RecNo> changeRecords(const std::string& loanNo);
    bool stageChanges(const std::string& loanNo, const TScheduleChanges& changes);
    TScheduleChanges readChanges(const std::string& loanNo);
    // Puts a loan's changes back as they were after a save that failed
    // once its changes were written (as far as it can: the save's failure
    // is the one reported).
    void restoreChanges(const std::string& loanNo, const TScheduleChanges& changes);
    // The tables a pack or an index rebuild goes through: the five and the
    // changes table when the folder has it.
    std::vector<const dbase::TableLayout*> maintainedTables() const;
    void requireOpen() const;
    void requireAttached() const;
    void prefillAccount();
    void writeLoanFields(const TScheduleRecord& record, bool withProperty);
    void writeLoanProperty(const TScheduleRecord& record);
    void readLoanFields(TScheduleRecord& record);
    void load();
    void save();
    std::vector<dbase::RecNo> rowRecords(const std::string& loanNo);
    void deleteRecords(dbase::DbfTable& table, const std::vector<dbase::RecNo>& records);
    void recallRecords(dbase::DbfTable& table, const std::vector<dbase::RecNo>& records);
    std::filesystem::path tablePath(const std::string& fileName) const;

    std::filesystem::path folder_;
    dbase::DbfTable accounts_;
    dbase::DbfTable loans_;
    dbase::DbfTable links_;
    dbase::DbfTable rows_;
    dbase::DbfTable system_;
    dbase::DbfTable changes_; // open only when the folder has it

    TAccountRecord* account_ = nullptr;
    TScheduleRecord* schedule_ = nullptr;
    std::vector<TschFlexRow>* rowList_ = nullptr;
    TScheduleChanges* changeList_ = nullptr; // none: a get reads none, a save writes none
    Mode mode_ = ModeGet;
    std::optional<std::string> currentLoan_;

    std::chrono::milliseconds lockWait_ = dbase::DatabaseLock::DefaultWait;
    std::optional<dbase::DatabaseLock> lock_;
    int writeDepth_ = 0;
};

// The social security number as shown outside its own edit field: every
// digit but the last four hidden ("***-**-6789").
std::string MaskedSSNumber(const std::string& ssn);

} // namespace quorvant
