#pragma once

#include "storage/dbase/dbf_table.h"
#include "support/file_faults.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace dbase_test {

inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::string> folderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A table of each field type in a fresh folder.
struct SampleTable {
    QTemporaryDir dir;
    std::filesystem::path folder{dir.path().toStdString()};
    std::filesystem::path path{folder / "Sample.dbf"};

    static std::vector<quorvant::dbase::FieldDef> fields() {
        return {{"NAME", 'C', 10, 0},
                {"AMOUNT", 'N', 11, 2},
                {"RATE", 'N', 7, 5},
                {"WHEN", 'D', 8, 0},
                {"OK", 'L', 1, 0}};
    }
    SampleTable() { quorvant::dbase::DbfTable::create(path, fields()); }

    // Appends records named by `names`, with AMOUNT 1, 2, 3, ...
    void fill(const std::vector<std::string>& names) {
        quorvant::dbase::DbfTable t;
        t.open(path, quorvant::dbase::DbfTable::OpenMode::Exclusive);
        int n = 0;
        for (const auto& name : names) {
            t.append();
            t.setText("NAME", name);
            t.setInteger("AMOUNT", ++n);
            t.post();
        }
    }
};

// The NAME of every record the table shows, in its current order.
inline std::vector<std::string> names(quorvant::dbase::DbfTable& t) {
    std::vector<std::string> out;
    for (t.first(); !t.eof(); t.next())
        out.push_back(t.text("NAME"));
    return out;
}

// Starts a batch on `t` (open, with records) that appends a record named
// `added` and deletes the first one, and makes its commit fail before the
// record count is written (the header cannot be written while the returned
// rule lives): the commitBatch that follows throws.
[[nodiscard]] inline std::unique_ptr<file_faults::FailWrites>
batchWithFailingCommit(quorvant::dbase::DbfTable& t, const std::string& added) {
    t.beginBatch();
    t.append();
    t.setText("NAME", added);
    t.post();
    t.goTo(0);
    t.deleteRecord();
    return std::make_unique<file_faults::FailWrites>(file_faults::failWritesTo(
        t.path().filename().string(),
        [](const file_faults::Write& w) { return w.offset >= 0 && w.offset < 32; }, EIO));
}

} // namespace dbase_test
