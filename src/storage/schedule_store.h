#pragma once

#include "core/engines/flex_row.h"
#include "core/engines/schedule_changes.h"
#include "storage/schedule_record.h"
#include "storage/stored_account.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvant {

class TdmAmort;

// A loan of the schedule database with its saved schedule: the schedule
// record (with the loan number and the property details), its rows, the
// changes it was made with and the account it was read for.
struct StoredLoan {
    TAccountRecord account;
    TScheduleRecord schedule;
    std::vector<TschFlexRow> rows;
    TScheduleChanges changes;
};

// The loan a save made and the account it belongs to.
struct SavedLoan {
    std::string loanNo;
    std::string accountNo;
};

// What a pack removed besides the deleted records: the rows, links and
// changes of loans that do not exist (left by saves and deletions cut short).
struct PackedFragments {
    std::size_t rows = 0;
    std::size_t links = 0;
    std::size_t changes = 0;
};

// An account as a list of accounts shows it: its number, names and loans.
struct AccountListing {
    std::string accountNo;
    std::string lastName;
    std::string firstName;
    std::string business;
    std::vector<std::string> loans; // in link order

    friend bool operator==(const AccountListing&, const AccountListing&) = default;
};

// The orders accounts are listed and found in.
enum class AccountOrder { Number, LastName, FirstName };

// The schedule database of one folder, spoken to in values: accounts,
// loans with their schedules, and the links between them. Nothing of the
// tables underneath (records, cursors, orders) is seen from outside.
//
// Each call stands alone: it opens the tables when they are not open yet,
// and every change is made under the database's exclusive lock with the
// tables read again first, so that two windows or programs saving to one
// database never hand out a number twice nor write over each other's
// records. Files are written so that a change cut short leaves them
// readable, and a save that fails part-way removes what it wrote.
//
// Numbered errors: 300 no account number or names, 301 no loan, 302/303 a
// row's date that cannot be stored, 313 a layout of another version, 314
// busy, 315 no database in the folder, 316 no such account, 317 no such
// loan, 318 a file of the database given as a file to write, 319 the
// changes table cannot be made, 320 an account to remove has loans.
class ScheduleStore {
public:
    explicit ScheduleStore(std::filesystem::path folder);
    ~ScheduleStore();
    ScheduleStore(const ScheduleStore&) = delete;
    ScheduleStore& operator=(const ScheduleStore&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }

    // The layout version of the system table (see TdmAmort::DatabaseVersion),
    // and whether it is the one this program writes.
    double DatabaseVersion();
    static bool IsCurrentVersion(double version);
    // Raises 313 unless the database has the current layout.
    void RequireCurrentVersion();

    // ---- accounts

    // Reads the tables again (when they are open), as other programs may
    // have changed them since.
    void Reload();

    // Every account, in the order asked for.
    std::vector<StoredAccount> Accounts(AccountOrder order = AccountOrder::Number);
    // Every account in account-number order with the numbers of its loans:
    // what a list of accounts shows, read without the rest of each account.
    std::vector<AccountListing> ListAccounts();
    // The same, handed to `visit` one account at a time as it is read, for a
    // list that is shown as it is read (the value lives for the call only).
    void VisitAccounts(const std::function<void(const AccountListing&)>& visit);
    // The account with this number (any case).
    std::optional<StoredAccount> Account(const std::string& accountNo);
    // The first account, in the order of `key`, whose key begins with `text`
    // (any case); nothing when none does.
    std::optional<StoredAccount> FindAccount(AccountOrder key, const std::string& text);
    // Adds an account and returns its number. An account without a number
    // is numbered from its names (from the business when it has none; 300
    // when it has neither) with the highest number of its prefix plus one.
    std::string AddAccount(const StoredAccount& account);
    // Writes the values over the account `accountNo` (316 when there is
    // none) and returns its number, which is the new one when the values
    // carry another.
    std::string UpdateAccount(const std::string& accountNo, const StoredAccount& account);
    // Removes an account (316 when there is none; 320 when a loan is linked
    // to it, as found under the lock).
    void RemoveAccount(const std::string& accountNo);
    // The number the next new account of these names would get.
    std::string NextAccountNumber(const std::string& lastName, const std::string& firstName);

    // ---- loans

    // Saves a schedule as a new loan of the account `accountNo` (316 when
    // there is none), rows, changes, loan and link written in that order,
    // and returns the loan's number.
    SavedLoan SaveSchedule(const std::string& accountNo, const TScheduleRecord& schedule,
                           const std::vector<TschFlexRow>& rows,
                           const TScheduleChanges& changes = {});
    // Saves a schedule as the first loan of a new account made from
    // `account` (numbered as AddAccount does): the account is written with
    // the loan, or not at all.
    SavedLoan SaveScheduleOfNewAccount(const StoredAccount& account,
                                       const TScheduleRecord& schedule,
                                       const std::vector<TschFlexRow>& rows,
                                       const TScheduleChanges& changes = {});
    // Adds a loan made from the schedule record without rows, linked to the
    // account, and returns its number (300 without an account).
    std::string AddLoan(const std::string& accountNo, const TScheduleRecord& schedule);
    // Stores the schedule as the saved schedule of an existing loan (317
    // when there is none) of the account: its figures and rows, not its
    // property details, and its changes in place of those saved before. The
    // new rows are written before the old ones go: a failure part-way leaves
    // the loan as it was, and a loan that had no rows yet is removed with
    // its links.
    void ReplaceSchedule(const std::string& accountNo, const std::string& loanNo,
                         const TScheduleRecord& schedule, const std::vector<TschFlexRow>& rows,
                         const TScheduleChanges& changes = {});
    // Writes the property details of the schedule record (collateral,
    // address, ...) to a loan (317 when there is none).
    void UpdateLoanProperty(const std::string& loanNo, const TScheduleRecord& property);
    // A loan with its rows and changes (317 when there is none). The account
    // record is that of `accountNo` or, when it is empty, of the first
    // account linked to the loan. Changes that cannot be used (a damaged
    // table) raise an error naming the loan rather than be left out.
    StoredLoan LoadLoan(const std::string& loanNo, const std::string& accountNo = {});
    // A loan's schedule record without its rows; nothing when there is none.
    std::optional<TScheduleRecord> Loan(const std::string& loanNo);
    // Every loan's schedule record (without rows), in loan-number order.
    std::vector<TScheduleRecord> Loans();
    // Every loan number, in loan-number order ("10" after "9").
    std::vector<std::string> AllLoans();
    // The loan numbers linked to an account, in link order.
    std::vector<std::string> LoansOfAccount(const std::string& accountNo);
    // The accounts linked to a loan.
    std::vector<std::string> AccountsOfLoan(const std::string& loanNo);
    // The number of schedule rows stored for a loan.
    std::size_t RowCount(const std::string& loanNo);
    // The changes saved with a loan's schedule, in their order (317 when
    // there is no such loan).
    TScheduleChanges Changes(const std::string& loanNo);
    // Removes a loan with its links, rows and changes (317 when there is none).
    void RemoveLoan(const std::string& loanNo);

    // ---- links

    // Links a loan to one more account, unless it is linked already.
    void Link(const std::string& accountNo, const std::string& loanNo);
    // Removes one link (the loan stays).
    void Unlink(const std::string& accountNo, const std::string& loanNo);
    // The number of links of the loan to accounts other than `accountNo`.
    int OtherLinks(const std::string& accountNo, const std::string& loanNo);

    // ---- maintenance

    // Remove the records of loans that do not exist and the deleted
    // records, rebuild the index files; both wait for the database's lock as
    // every change does. `progress` receives whole percentages 0 to 100.
    PackedFragments Pack(const std::function<void(int)>& progress = {});
    void RebuildIndexes(const std::function<void(int)>& progress = {});
    // Converts a database of the earlier layout and rebuilds its indexes
    // (see TdmAmort::Upgrade).
    void Upgrade();

    // Raises 318 when `file` is a table, an index file or the lock file of
    // the database, under whatever name or link the path reaches it.
    void RefuseDatabaseFile(const std::filesystem::path& file) const;

    // How long a change waits for another program's change to end before
    // raising 314.
    void SetLockWait(std::chrono::milliseconds wait);

private:
    TdmAmort& open();

    std::filesystem::path folder_;
    std::unique_ptr<TdmAmort> db_;
};

} // namespace quorvant
