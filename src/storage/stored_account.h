#pragma once

#include "storage/account_record.h"
#include "storage/schedule_record.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvant {

namespace dbase {
class DbfTable;
}

// One account of the schedule database as a value: the account record that
// schedules carry, and the columns only the database keeps.
struct StoredAccount : TAccountRecord {
    std::string SSNUMBER; // 11
    std::string COMMENT;  // 254

    friend bool operator==(const StoredAccount&, const StoredAccount&) = default;
};

// The text columns of the accounts table and the values they hold, in the
// order of the table. `inRecord` marks the columns the account record has.
struct AccountColumn {
    std::string_view name;
    std::string StoredAccount::*member;
    bool inRecord;
};
inline constexpr AccountColumn AccountColumns[] = {
    {"ACCOUNTNO", &StoredAccount::ACCOUNTNO, true},
    {"LASTNAME", &StoredAccount::LASTNAME, true},
    {"FIRSTNAME", &StoredAccount::FIRSTNAME, true},
    {"MI", &StoredAccount::MI, true},
    {"ADDRESS1", &StoredAccount::ADDRESS1, true},
    {"ADDRESS2", &StoredAccount::ADDRESS2, true},
    {"CITY", &StoredAccount::CITY, true},
    {"STATE", &StoredAccount::STATE, true},
    {"ZIP", &StoredAccount::ZIP, true},
    {"COUNTRY", &StoredAccount::COUNTRY, true},
    {"PHONE1", &StoredAccount::PHONE1, true},
    {"PHONE2", &StoredAccount::PHONE2, true},
    {"PHONE2EXT", &StoredAccount::PHONE2EXT, true},
    {"COMMENT", &StoredAccount::COMMENT, false},
    {"BUSINESS", &StoredAccount::BUSINESS, true},
    {"SSNUMBER", &StoredAccount::SSNUMBER, false},
};

// The value of a column by its name; nullptr for a name that is none.
const std::string* accountValue(const StoredAccount& account, std::string_view column);
std::string* accountValue(StoredAccount& account, std::string_view column);

// The width of an account column in the table (PHONE2EXT holds 4).
std::size_t accountColumnWidth(std::string_view column);

// The columns of the loans table that hold a loan's property details (its
// collateral and where it is), with the schedule record's values.
struct LoanPropertyColumn {
    std::string_view name;
    std::string TScheduleRecord::*member;
};
inline constexpr LoanPropertyColumn LoanPropertyColumns[] = {
    {"COLLATERIA", &TScheduleRecord::Collateral}, {"PROPADDRES", &TScheduleRecord::PropAddress},
    {"BLOCKNO", &TScheduleRecord::BlockNo},       {"LOTNO", &TScheduleRecord::LotNo},
    {"PROPCITY", &TScheduleRecord::PropCity},     {"PROPSTATE", &TScheduleRecord::PropState},
    {"PROPZIP", &TScheduleRecord::PropZIP},       {"PROPCNTRY", &TScheduleRecord::PropCountry},
    {"OTHERCOLLA", &TScheduleRecord::Comment},
};

// The value of a property column by its name; nullptr for a name that is none.
const std::string* loanPropertyValue(const TScheduleRecord& loan, std::string_view column);
std::string* loanPropertyValue(TScheduleRecord& loan, std::string_view column);

// The width of a column of the loans table.
std::size_t loanColumnWidth(std::string_view column);

// The account with every text cut to its column.
StoredAccount fittedAccount(StoredAccount account);

// The current record of an accounts table as a value, and a value written
// into the record being edited (every column but ACCOUNTNO when
// `withNumber` is false).
StoredAccount readAccount(const dbase::DbfTable& accounts);
// The same for a loop over many records: the columns' positions are looked
// up once, before the loop.
using AccountPositions = std::array<std::size_t, std::size(AccountColumns)>;
AccountPositions accountPositions(const dbase::DbfTable& accounts);
StoredAccount readAccount(const dbase::DbfTable& accounts, const AccountPositions& at);
void writeAccount(dbase::DbfTable& accounts, const StoredAccount& account, bool withNumber);

} // namespace quorvant
