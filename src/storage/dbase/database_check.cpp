#include "storage/dbase/database_check.h"

#include "core/foundation/text_helpers.h"
#include "storage/dbase/database_lock.h"

#include "core/foundation/errors.h"
#include "storage/dbase/dbf_table.h"
#include "storage/dbase/index_file.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace quorvant::dbase {

namespace {

// "UPPER(ACCOUNTNO)" and "upper( accountno )" are the same key.
std::string normalTag(const TagDef& tag) {
    const auto key = parseKeyExpression(tag.expression);
    std::string name = tag.name;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (!key)
        return name + " " + tag.expression;
    return name + " " + (key->upper ? "UPPER(" + key->field + ")" : key->field);
}

std::vector<std::string> tagDifferences(const TableLayout& layout, DbfTable& table) {
    if (layout.tags.empty())
        return {};
    const std::filesystem::path index = table.indexPath();
    std::error_code error;
    if (!std::filesystem::exists(index, error))
        return {"index file " + layout.indexName + " is missing"};
    std::vector<std::string> expected;
    std::vector<std::string> found;
    for (const auto& tag : layout.tags)
        expected.push_back(normalTag(tag));
    for (const auto& tag : readIndexFile(index))
        found.push_back(normalTag(tag));
    std::vector<std::string> differences;
    for (const auto& tag : expected)
        if (std::find(found.begin(), found.end(), tag) == found.end())
            differences.push_back("index tag " + tag + " is missing");
    for (const auto& tag : found)
        if (std::find(expected.begin(), expected.end(), tag) == expected.end())
            differences.push_back("index tag " + tag + " is not expected");
    return differences;
}

} // namespace

namespace {

// The values of one field of every record not deleted, in natural order.
std::vector<std::string> columnOf(const std::filesystem::path& file, const std::string& field) {
    DbfTable table;
    table.open(file, DbfTable::OpenMode::ReadOnly, false);
    const std::size_t at = table.fieldPosition(field);
    std::vector<std::string> values;
    for (table.first(); !table.eof(); table.next()) {
        std::string value = table.textAt(at);
        const auto begin = value.find_first_not_of(' ');
        values.push_back(begin == std::string::npos ? std::string() : value.substr(begin));
    }
    return values;
}

// Values found more than once, each named once.
std::vector<std::string> duplicates(std::vector<std::string> values) {
    std::sort(values.begin(), values.end());
    std::vector<std::string> twice;
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] == values[i - 1] && (twice.empty() || twice.back() != values[i]))
            twice.push_back(values[i]);
    return twice;
}

std::string listed(const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size() && i < 10; ++i)
        text += (i ? ", " : "") + values[i];
    if (values.size() > 10)
        text += " and " + std::to_string(values.size() - 10) + " more";
    return text;
}

void checkRecords(const DatabaseCheck& check, std::vector<std::string>& problems) {
    const auto& t = check.tables; // accounts, loans, links, rows, system, changes
    for (std::size_t i = 0; i < 4; ++i)
        if (!t[i].ok())
            return;
    std::vector<std::string> accounts = columnOf(*t[0].file, "ACCOUNTNO");
    for (auto& account : accounts)
        account = UpperAscii(account);
    const std::vector<std::string> loans = columnOf(*t[1].file, "LOANNO");
    if (const auto twice = duplicates(accounts); !twice.empty())
        problems.push_back("account numbers used more than once: " + listed(twice));
    if (const auto twice = duplicates(loans); !twice.empty())
        problems.push_back("loan numbers used more than once: " + listed(twice));
    std::vector<std::string> known = loans;
    std::sort(known.begin(), known.end());
    const auto missing = [&](const std::vector<std::string>& used) {
        std::vector<std::string> gone;
        for (const auto& loan : used)
            if (!std::binary_search(known.begin(), known.end(), loan))
                gone.push_back(loan);
        std::sort(gone.begin(), gone.end());
        gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
        return gone;
    };
    // what saves and deletions cut short leave, which a pack removes
    constexpr const char* packs = " (a pack removes them)";
    if (const auto gone = missing(columnOf(*t[3].file, "LOANNO")); !gone.empty())
        problems.push_back("schedule rows of loans that do not exist: " + listed(gone) + packs);
    const std::vector<std::string> linkedLoans = columnOf(*t[2].file, "LOANNO");
    if (const auto gone = missing(linkedLoans); !gone.empty())
        problems.push_back("links to loans that do not exist: " + listed(gone) + packs);
    if (t[5].file && t[5].ok())
        if (const auto gone = missing(columnOf(*t[5].file, "LOANNO")); !gone.empty())
            problems.push_back("schedule changes of loans that do not exist: " + listed(gone) +
                               packs);
    // a loan is listed under the accounts it is linked to: one whose
    // accounts are all gone is hidden
    std::sort(accounts.begin(), accounts.end());
    const std::vector<std::string> linkedAccounts = columnOf(*t[2].file, "ACCOUNTNO");
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < linkedLoans.size() && i < linkedAccounts.size(); ++i)
        if (std::binary_search(accounts.begin(), accounts.end(), UpperAscii(linkedAccounts[i])))
            shown.push_back(linkedLoans[i]);
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> linked = linkedLoans;
    std::sort(linked.begin(), linked.end());
    std::vector<std::string> hidden;
    for (const auto& loan : loans)
        if (std::binary_search(linked.begin(), linked.end(), loan) &&
            !std::binary_search(shown.begin(), shown.end(), loan))
            hidden.push_back(loan);
    if (!hidden.empty())
        problems.push_back("loans whose account does not exist: " + listed(hidden) +
                           " (link them to an account, or delete them)");
}

} // namespace

bool DatabaseCheck::ok() const {
    return std::all_of(tables.begin(), tables.end(), [](const TableCheck& t) { return t.ok(); }) &&
           isCurrentVersion(version) && problems.empty();
}

std::vector<std::string> fieldDifferences(const std::vector<FieldDef>& expected,
                                          const std::vector<FieldDef>& found) {
    std::vector<std::string> differences;
    const std::size_t common = std::min(expected.size(), found.size());
    for (std::size_t i = 0; i < common; ++i)
        if (!(expected[i] == found[i]))
            differences.push_back("field " + std::to_string(i + 1) + ": expected " +
                                  describeField(expected[i]) + ", found " +
                                  describeField(found[i]));
    for (std::size_t i = common; i < expected.size(); ++i)
        differences.push_back("field " + std::to_string(i + 1) + ": expected " +
                              describeField(expected[i]) + ", missing");
    for (std::size_t i = common; i < found.size(); ++i)
        differences.push_back("field " + std::to_string(i + 1) + ": " + describeField(found[i]) +
                              " is not expected");
    return differences;
}

double databaseVersion(DbfTable& sysinfo) {
    if (sysinfo.fieldCount() < 19 || sysinfo.fieldName(18) != "DBVER")
        return -1;
    sysinfo.setOrder("");
    sysinfo.first();
    if (sysinfo.eof() || sysinfo.isEmpty("DBVER"))
        return -2;
    return sysinfo.number("DBVER");
}

bool isCurrentVersion(double version) {
    return std::fabs(version - CurrentDatabaseVersion) <= 0.01 + 1e-9;
}

DatabaseCheck checkDatabase(const std::filesystem::path& folder) {
    DatabaseCheck check;
    // the tables as a whole, between two programs' changes
    const DatabaseLock reading(folder, DatabaseLock::DefaultWait, DatabaseLock::Mode::Shared);
    for (const TableLayout* layout : allScheduleTables()) {
        TableCheck table;
        table.layout = layout;
        table.file = findTableFile(folder, layout->fileName);
        if (table.file) {
            try {
                DbfTable dbf;
                dbf.open(*table.file, DbfTable::OpenMode::ReadOnly, false);
                table.differences = fieldDifferences(layout->fields, dbf.fields());
                const auto tags = tagDifferences(*layout, dbf);
                table.differences.insert(table.differences.end(), tags.begin(), tags.end());
                table.records = dbf.recordCount();
                if (layout == &systemTable())
                    check.version = databaseVersion(dbf);
            } catch (const EQuorvantError& e) {
                table.error = e.what();
            }
        }
        check.tables.push_back(std::move(table));
    }
    try {
        checkRecords(check, check.problems);
    } catch (const EQuorvantError& e) {
        check.problems.push_back(e.what());
    }
    return check;
}

} // namespace quorvant::dbase
