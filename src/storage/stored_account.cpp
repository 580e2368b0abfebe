#include "storage/stored_account.h"

#include "storage/dbase/dbf_table.h"
#include "storage/dbase/schedule_tables.h"

namespace quorvant {

namespace {

// The member of `row` that `column` of `columns` names, or null.
template <class Row, class Columns>
const std::string* columnValue(const Row& row, const Columns& columns, std::string_view column) {
    for (const auto& c : columns)
        if (c.name == column)
            return &(row.*c.member);
    return nullptr;
}

} // namespace

const std::string* accountValue(const StoredAccount& account, std::string_view column) {
    return columnValue(account, AccountColumns, column);
}

std::string* accountValue(StoredAccount& account, std::string_view column) {
    return const_cast<std::string*>(columnValue(account, AccountColumns, column));
}

std::size_t accountColumnWidth(std::string_view column) {
    return static_cast<std::size_t>(dbase::columnWidth(dbase::accountsTable(), column));
}

const std::string* loanPropertyValue(const TScheduleRecord& loan, std::string_view column) {
    return columnValue(loan, LoanPropertyColumns, column);
}

std::string* loanPropertyValue(TScheduleRecord& loan, std::string_view column) {
    return const_cast<std::string*>(columnValue(loan, LoanPropertyColumns, column));
}

std::size_t loanColumnWidth(std::string_view column) {
    return static_cast<std::size_t>(dbase::columnWidth(dbase::loansTable(), column));
}

StoredAccount fittedAccount(StoredAccount account) {
    for (const AccountColumn& c : AccountColumns) {
        std::string& value = account.*c.member;
        const std::size_t width = accountColumnWidth(c.name);
        if (value.size() > width)
            value.resize(width);
    }
    return account;
}

StoredAccount readAccount(const dbase::DbfTable& accounts) {
    return readAccount(accounts, accountPositions(accounts));
}

AccountPositions accountPositions(const dbase::DbfTable& accounts) {
    AccountPositions at{};
    for (std::size_t i = 0; i < at.size(); ++i)
        at[i] = accounts.fieldPosition(AccountColumns[i].name);
    return at;
}

StoredAccount readAccount(const dbase::DbfTable& accounts, const AccountPositions& at) {
    StoredAccount account;
    for (std::size_t i = 0; i < at.size(); ++i)
        account.*AccountColumns[i].member = accounts.textAt(at[i]);
    return account;
}

void writeAccount(dbase::DbfTable& accounts, const StoredAccount& account, bool withNumber) {
    for (const AccountColumn& c : AccountColumns)
        if (withNumber || c.name != "ACCOUNTNO")
            accounts.setText(c.name, account.*c.member);
}

} // namespace quorvant
