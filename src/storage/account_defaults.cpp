#include "storage/account_defaults.h"

#include <array>

namespace quorvant {

namespace {

struct Entry {
    std::string_view name;
    int copyLength;
};

constexpr std::array<Entry, AccountFieldCount> entries{{
    {"Account First Name", 25},
    {"Account Initial", 1},
    {"Account Last Name", 25},
    {"Account Business", 40},
    {"Account Address 1", 40},
    {"Account Address 2", 40},
    {"Account City", 40},
    {"Account State", 2},
    {"Account Zip", 10},
    {"Account Country", 40},
    {"Account Phone 1", 12},
    {"Account Phone 2", 12},
    {"Account Extn", 4},
    {"Loan Block No", 0},
    {"Loan City", 0},
    {"Loan Collateral", 0},
    {"Loan Country", 0},
    {"Loan Lot No", 0},
    {"Loan Other Collateral", 0},
    {"Loan Prop Address", 0},
    {"Loan State", 0},
    {"Loan ZIP", 0},
    {"Creditor", 0},
    {"Creditor Address 1", 0},
    {"Creditor Address 2", 0},
    {"Creditor City", 0},
    {"Creditor Country", 0},
    {"Creditor Ext", 0},
    {"Creditor Loan Officer", 0},
    {"Creditor Phone 1", 0},
    {"Creditor Phone 2", 0},
    {"Creditor State", 0},
    {"Creditor ZIP", 0},
}};

} // namespace

std::string_view AccountDefaultName(AccountField field) {
    return entries[static_cast<std::size_t>(field)].name;
}

int AccountCopyLength(AccountField field) {
    return entries[static_cast<std::size_t>(field)].copyLength;
}

} // namespace quorvant
