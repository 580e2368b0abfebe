#pragma once

#include <string_view>

namespace quorvant {

// The account defaults that pre-fill new accounts of the schedule database,
// stored as strings under the product key.
enum class AccountField {
    FirstName,
    Initial,
    LastName,
    Business,
    Address1,
    Address2,
    City,
    State,
    Zip,
    Country,
    Phone1,
    Phone2,
    Extn,
    LoanBlockNo,
    LoanCity,
    LoanCollateral,
    LoanCountry,
    LoanLotNo,
    LoanOtherCollateral,
    LoanPropAddress,
    LoanState,
    LoanZIP,
    Creditor,
    CreditorAddress1,
    CreditorAddress2,
    CreditorCity,
    CreditorCountry,
    CreditorExt,
    CreditorLoanOfficer,
    CreditorPhone1,
    CreditorPhone2,
    CreditorState,
    CreditorZIP,
};

inline constexpr int AccountFieldCount = static_cast<int>(AccountField::CreditorZIP) + 1;
// FirstName to Extn also have a fixed-length copy made at start-up.
inline constexpr int AccountCopyCount = static_cast<int>(AccountField::Extn) + 1;

// The stored value name ("Account First Name", "Loan ZIP", "Creditor", ...).
std::string_view AccountDefaultName(AccountField field);
// The length of the fixed-length copy; 0 for the fields without one.
int AccountCopyLength(AccountField field);

} // namespace quorvant
