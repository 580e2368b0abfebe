#include "storage/dbase/database_check.h"

#include "foundation/errors.h"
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

bool DatabaseCheck::ok() const {
    return std::all_of(tables.begin(), tables.end(), [](const TableCheck& t) { return t.ok(); }) &&
           isCurrentVersion(version);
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
    for (const TableLayout* layout : scheduleTables()) {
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
    return check;
}

} // namespace quorvant::dbase
