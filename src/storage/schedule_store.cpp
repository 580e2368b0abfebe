#include "storage/schedule_store.h"

#include "core/foundation/errors.h"
#include "core/foundation/text_helpers.h"
#include "storage/dbase/amort_db_exception.h"
#include "storage/dbase/database_lock.h"
#include "storage/dbase/dbf_table.h"
#include "storage/dbase/schedule_tables.h"
#include "storage/dm_amort.h"

#include <cctype>
#include <system_error>
#include <utility>

namespace quorvant {

namespace {

const char* tagOf(AccountOrder order) {
    switch (order) {
    case AccountOrder::LastName:
        return "LASTNAME";
    case AccountOrder::FirstName:
        return "FIRSTNAME";
    case AccountOrder::Number:
        break;
    }
    return "ACCOUNTNO";
}

[[noreturn]] void noAccount(const std::string& accountNo) {
    throw EQuorvantError(316, "There is no account " + accountNo + ".");
}

[[noreturn]] void noLoan(const std::string& loanNo) {
    throw EQuorvantError(317, "There is no loan " + loanNo + ".");
}

} // namespace

// The records a get or a save of the database object exchanges, for one
// call. A save only reads them.
class ScheduleStoreRecords {
public:
    ScheduleStoreRecords(TdmAmort& db, const TAccountRecord& account,
                         const TScheduleRecord& schedule, const std::vector<TschFlexRow>& rows,
                         const TScheduleChanges* changes, TdmAmort::Mode mode)
        : db_(db) {
        db_.account_ = const_cast<TAccountRecord*>(&account);
        db_.schedule_ = const_cast<TScheduleRecord*>(&schedule);
        db_.rowList_ = const_cast<std::vector<TschFlexRow>*>(&rows);
        db_.changeList_ = const_cast<TScheduleChanges*>(changes);
        db_.mode_ = mode;
    }
    ~ScheduleStoreRecords() {
        db_.account_ = nullptr;
        db_.schedule_ = nullptr;
        db_.rowList_ = nullptr;
        db_.changeList_ = nullptr;
        db_.mode_ = TdmAmort::ModeGet;
    }
    ScheduleStoreRecords(const ScheduleStoreRecords&) = delete;
    ScheduleStoreRecords& operator=(const ScheduleStoreRecords&) = delete;

private:
    TdmAmort& db_;
};

ScheduleStore::ScheduleStore(std::filesystem::path folder)
    : folder_(std::move(folder)), db_(std::make_unique<TdmAmort>(folder_)) {}

ScheduleStore::~ScheduleStore() = default;

TdmAmort& ScheduleStore::open() {
    if (!db_->IsOpen())
        db_->OpenAll();
    return *db_;
}

void ScheduleStore::SetLockWait(std::chrono::milliseconds wait) {
    db_->SetLockWait(wait);
}

double ScheduleStore::DatabaseVersion() {
    return db_->DatabaseVersion();
}

bool ScheduleStore::IsCurrentVersion(double version) {
    return TdmAmort::IsCurrentVersion(version);
}

void ScheduleStore::RequireCurrentVersion() {
    if (!IsCurrentVersion(DatabaseVersion()))
        throw EAmortDBVer();
}

// ---- accounts

void ScheduleStore::Reload() {
    if (!db_->IsOpen())
        return;
    // read between two programs' changes, as an opening reads
    const dbase::DatabaseLock reading(folder_, db_->lockWait_, dbase::DatabaseLock::Mode::Shared);
    db_->refreshTables();
}

std::vector<StoredAccount> ScheduleStore::Accounts(AccountOrder order) {
    TdmAmort& db = open();
    dbase::DbfTable& t = db.accounts_;
    t.setOrder(tagOf(order));
    std::vector<StoredAccount> accounts;
    accounts.reserve(t.recordCount());
    const AccountPositions at = accountPositions(t);
    for (t.first(); !t.eof(); t.next())
        accounts.push_back(readAccount(t, at));
    return accounts;
}

std::vector<AccountListing> ScheduleStore::ListAccounts() {
    std::vector<AccountListing> accounts;
    VisitAccounts([&](const AccountListing& account) { accounts.push_back(account); });
    return accounts;
}

namespace {

void visitListing(dbase::DbfTable& t, const dbase::DbfTable& links,
                  const std::function<void(const AccountListing&)>& visit) {
    t.setOrder("ACCOUNTNO");
    const std::size_t number = t.fieldPosition("ACCOUNTNO"), last = t.fieldPosition("LASTNAME"),
                      first = t.fieldPosition("FIRSTNAME"), business = t.fieldPosition("BUSINESS");
    AccountListing a; // one value for all, its loans' room kept from account to account
    for (t.first(); !t.eof(); t.next()) {
        a.accountNo = t.textAt(number);
        a.lastName = t.textAt(last);
        a.firstName = t.textAt(first);
        a.business = t.textAt(business);
        a.loans.clear();
        const std::string key = TrimSpaces(a.accountNo);
        if (!key.empty())
            for (const dbase::RecNo r : links.recordsOfKey("ACCOUNTNO", key))
                a.loans.push_back(links.textOf(r, "LOANNO"));
        visit(a);
    }
}

} // namespace

void ScheduleStore::VisitAccounts(const std::function<void(const AccountListing&)>& visit) {
    if (db_->IsOpen()) {
        visitListing(db_->accounts_, db_->links_, visit);
        return;
    }
    // A listing needs the accounts and the links alone: the rows table, by
    // far the largest, is not read for it.
    db_->requireDatabase();
    dbase::DbfTable accounts, links;
    {
        const dbase::DatabaseLock reading(folder_, db_->lockWait_,
                                          dbase::DatabaseLock::Mode::Shared);
        accounts.open(db_->tablePath(dbase::accountsTable().fileName),
                      dbase::DbfTable::OpenMode::ReadOnly);
        links.open(db_->tablePath(dbase::linksTable().fileName),
                   dbase::DbfTable::OpenMode::ReadOnly);
    }
    visitListing(accounts, links, visit);
}

std::optional<StoredAccount> ScheduleStore::Account(const std::string& accountNo) {
    TdmAmort& db = open();
    if (!db.SelectAccount(accountNo))
        return std::nullopt;
    return readAccount(db.accounts_);
}

std::optional<StoredAccount> ScheduleStore::FindAccount(AccountOrder key, const std::string& text) {
    TdmAmort& db = open();
    const std::string wanted = UpperAscii(text);
    db.FindAccount(tagOf(key), wanted);
    const dbase::DbfTable& t = db.accounts_;
    // the seek stops at the first key not less than the text: a match only
    // when that key begins with it
    if (t.eof() || !UpperAscii(t.text(tagOf(key))).starts_with(wanted))
        return std::nullopt;
    return readAccount(t);
}

std::string ScheduleStore::AddAccount(const StoredAccount& account) {
    TdmAmort& db = open();
    TdmAmort::WriteScope lock(db);
    db.accounts_.append();
    try {
        writeAccount(db.accounts_, account, true);
        db.PostAccount();
    } catch (...) {
        db.accounts_.cancel();
        throw;
    }
    return db.CurrentAccountNo();
}

std::string ScheduleStore::UpdateAccount(const std::string& accountNo,
                                         const StoredAccount& account) {
    TdmAmort& db = open();
    TdmAmort::WriteScope lock(db);
    if (!db.SelectAccount(accountNo))
        noAccount(accountNo);
    db.accounts_.edit();
    try {
        // an account without a number in the values keeps its own
        writeAccount(db.accounts_, account, !account.ACCOUNTNO.empty());
        db.PostAccount();
    } catch (...) {
        db.accounts_.cancel();
        throw;
    }
    return db.CurrentAccountNo();
}

void ScheduleStore::RemoveAccount(const std::string& accountNo) {
    TdmAmort& db = open();
    TdmAmort::WriteScope lock(db);
    if (!db.SelectAccount(accountNo))
        noAccount(accountNo);
    db.DeleteAccount();
}

std::string ScheduleStore::NextAccountNumber(const std::string& lastName,
                                             const std::string& firstName) {
    return open().NextAccountNumber(lastName, firstName);
}

// ---- loans

SavedLoan ScheduleStore::SaveSchedule(const std::string& accountNo, const TScheduleRecord& schedule,
                                      const std::vector<TschFlexRow>& rows,
                                      const TScheduleChanges& changes) {
    TdmAmort& db = open();
    TdmAmort::WriteScope lock(db);
    if (!db.SelectAccount(accountNo))
        noAccount(accountNo);
    const TAccountRecord none;
    ScheduleStoreRecords records(db, none, schedule, rows, &changes, TdmAmort::ModeSave);
    db.SaveNewLoan();
    return {db.CurrentLoanNo(), db.CurrentAccountNo()};
}

SavedLoan ScheduleStore::SaveScheduleOfNewAccount(const StoredAccount& account,
                                                  const TScheduleRecord& schedule,
                                                  const std::vector<TschFlexRow>& rows,
                                                  const TScheduleChanges& changes) {
    TdmAmort& db = open();
    TdmAmort::WriteScope lock(db);
    ScheduleStoreRecords records(db, account, schedule, rows, &changes, TdmAmort::ModeSave);
    db.accounts_.append(); // posted with the loan
    try {
        writeAccount(db.accounts_, account, true);
    } catch (...) {
        db.accounts_.cancel();
        throw;
    }
    db.SaveNewLoan();
    return {db.CurrentLoanNo(), db.CurrentAccountNo()};
}

std::string ScheduleStore::AddLoan(const std::string& accountNo, const TScheduleRecord& schedule) {
    TdmAmort& db = open();
    TdmAmort::WriteScope lock(db);
    if (!db.SelectAccount(accountNo))
        throw EAmortDB(300);
    const TAccountRecord none;
    const std::vector<TschFlexRow> noRows;
    ScheduleStoreRecords records(db, none, schedule, noRows, nullptr, TdmAmort::ModeSave);
    db.NewLoan();
    return db.CurrentLoanNo();
}

void ScheduleStore::ReplaceSchedule(const std::string& accountNo, const std::string& loanNo,
                                    const TScheduleRecord& schedule,
                                    const std::vector<TschFlexRow>& rows,
                                    const TScheduleChanges& changes) {
    TdmAmort& db = open();
    TdmAmort::WriteScope lock(db);
    if (accountNo.empty())
        throw EAmortDB(300);
    if (loanNo.empty())
        throw EAmortDB(301);
    if (!db.SelectAccount(accountNo))
        noAccount(accountNo);
    if (!db.SelectLoan(loanNo))
        noLoan(loanNo);
    const TAccountRecord none;
    ScheduleStoreRecords records(db, none, schedule, rows, &changes, TdmAmort::ModeSave);
    db.Finish();
}

void ScheduleStore::UpdateLoanProperty(const std::string& loanNo, const TScheduleRecord& property) {
    TdmAmort& db = open();
    TdmAmort::WriteScope lock(db);
    if (!db.SelectLoan(loanNo))
        noLoan(loanNo);
    db.loans_.edit();
    try {
        db.writeLoanProperty(property);
        db.PostLoan();
    } catch (...) {
        db.loans_.cancel();
        throw;
    }
}

StoredLoan ScheduleStore::LoadLoan(const std::string& loanNo, const std::string& accountNo) {
    TdmAmort& db = open();
    if (!db.SelectLoan(loanNo))
        noLoan(loanNo);
    std::string account = accountNo;
    if (account.empty()) {
        const std::vector<std::string> linked = db.AccountsOfLoan(loanNo);
        if (!linked.empty())
            account = linked.front();
    }
    const bool found = !account.empty() && db.SelectAccount(account);
    StoredLoan loan;
    ScheduleStoreRecords records(db, loan.account, loan.schedule, loan.rows, &loan.changes,
                                 TdmAmort::ModeGet);
    db.SelectLoan(loanNo);
    db.load();
    if (!found)
        loan.account = {};
    if (!loan.changes.empty()) {
        try {
            CheckScheduleChanges(loan.changes, loan.rows.empty() ? -1 : loan.rows.front().Date);
        } catch (const EQuorvantError& e) {
            throw EQuorvantError(0, "The saved changes of loan " + TrimSpaces(loanNo) +
                                        " cannot be used: " + e.what());
        }
    }
    return loan;
}

std::optional<TScheduleRecord> ScheduleStore::Loan(const std::string& loanNo) {
    TdmAmort& db = open();
    if (!db.SelectLoan(loanNo))
        return std::nullopt;
    TScheduleRecord record;
    db.readLoanFields(record);
    return record;
}

std::vector<TScheduleRecord> ScheduleStore::Loans() {
    std::vector<TScheduleRecord> loans;
    for (const std::string& loanNo : AllLoans())
        if (auto loan = Loan(loanNo))
            loans.push_back(std::move(*loan));
    db_->currentLoan_.reset();
    return loans;
}

std::vector<std::string> ScheduleStore::AllLoans() {
    return open().AllLoans();
}

std::vector<std::string> ScheduleStore::LoansOfAccount(const std::string& accountNo) {
    return open().LoansOfAccount(accountNo);
}

std::vector<std::string> ScheduleStore::AccountsOfLoan(const std::string& loanNo) {
    return open().AccountsOfLoan(loanNo);
}

std::size_t ScheduleStore::RowCount(const std::string& loanNo) {
    return open().RowCount(loanNo);
}

TScheduleChanges ScheduleStore::Changes(const std::string& loanNo) {
    TdmAmort& db = open();
    if (!db.SelectLoan(loanNo))
        noLoan(loanNo);
    return db.readChanges(loanNo);
}

void ScheduleStore::RemoveLoan(const std::string& loanNo) {
    TdmAmort& db = open();
    TdmAmort::WriteScope lock(db);
    if (!db.SelectLoan(loanNo))
        noLoan(loanNo);
    db.DeleteLoan();
}

// ---- links

void ScheduleStore::Link(const std::string& accountNo, const std::string& loanNo) {
    open().Link(accountNo, loanNo);
}

void ScheduleStore::Unlink(const std::string& accountNo, const std::string& loanNo) {
    open().Unlink(accountNo, loanNo);
}

int ScheduleStore::OtherLinks(const std::string& accountNo, const std::string& loanNo) {
    return open().OtherLinks(accountNo, loanNo);
}

// ---- maintenance

PackedFragments ScheduleStore::Pack(const std::function<void(int)>& progress) {
    const TdmAmort::PackResult removed = db_->Pack(progress);
    return {removed.rows, removed.links, removed.changes};
}

void ScheduleStore::RebuildIndexes(const std::function<void(int)>& progress) {
    db_->RebuildIndexes(progress);
}

void ScheduleStore::Upgrade() {
    open();
    db_->Upgrade();
    db_->RebuildIndexes();
    db_->CloseAll();
}

void ScheduleStore::RefuseDatabaseFile(const std::filesystem::path& file) const {
    std::vector<std::string> names{dbase::DatabaseLock::FileName};
    for (const auto* layout : dbase::allScheduleTables())
        for (const std::string& name : {layout->fileName, layout->indexName})
            if (!name.empty())
                names.push_back(name);
    const auto refuse = [&](const std::string& name) {
        throw EQuorvantError(318, "Not written: " + file.string() + " is " + name +
                                      " of the schedule database in " + folder_.string() + ".");
    };
    std::error_code error;
    // the tables are found in any case of their names: a file of the
    // database's folder whose name differs in case alone would shadow one
    const std::filesystem::path written =
        std::filesystem::weakly_canonical(std::filesystem::absolute(file, error), error);
    const std::filesystem::path database =
        std::filesystem::weakly_canonical(std::filesystem::absolute(folder_, error), error);
    const std::string writtenName = UpperAscii(written.filename().string());
    if (!written.parent_path().empty() &&
        std::filesystem::equivalent(written.parent_path(), database, error))
        for (const auto& name : names)
            if (UpperAscii(name) == writtenName)
                refuse(name);
    if (!std::filesystem::exists(file, error))
        return;
    for (const auto& name : names)
        if (const auto found = dbase::findTableFile(folder_, name))
            if (std::filesystem::equivalent(*found, file, error))
                refuse(found->filename().string());
}

} // namespace quorvant
