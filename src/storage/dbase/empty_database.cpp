#include "storage/dbase/empty_database.h"

#include "core/foundation/errors.h"
#include "storage/dbase/amort_db_exception.h"
#include "storage/dbase/dbf_table.h"
#include "storage/dbase/schedule_tables.h"

#include <system_error>
#include <vector>

namespace quorvant::dbase {

namespace {

// The files made so far, removed again unless the whole database is made.
class CreatedFiles {
public:
    ~CreatedFiles() {
        if (keep_)
            return;
        std::error_code error;
        for (const auto& path : paths_)
            std::filesystem::remove(path, error);
    }
    void add(std::filesystem::path path) { paths_.push_back(std::move(path)); }
    void keep() { keep_ = true; }

private:
    std::vector<std::filesystem::path> paths_;
    bool keep_ = false;
};

} // namespace

void createEmptyDatabase(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw EQuorvantError(0,
                             "Cannot make the folder " + folder.string() + ": " + error.message());
    std::string existing;
    for (const TableLayout* layout : allScheduleTables())
        if (const auto file = findTableFile(folder, layout->fileName))
            existing += (existing.empty() ? "" : ", ") + file->filename().string();
    if (!existing.empty())
        throw EQuorvantError(0, "The folder " + folder.string() + " already holds " + existing +
                                    "; no table was created.");

    CreatedFiles created;
    for (const TableLayout* layout : allScheduleTables()) {
        const std::filesystem::path path = folder / layout->fileName;
        try {
            DbfTable::create(path, layout->fields);
        } catch (const EQuorvantError&) {
            throw EAmortDB(layout->notCreatedError);
        }
        created.add(path);
        DbfTable table;
        table.open(path, DbfTable::OpenMode::Exclusive, false);
        if (!layout->tags.empty()) {
            created.add(table.indexPath());
            table.deleteIndexFile(); // one left from an earlier database
            for (const auto& tag : layout->tags)
                table.addTag(tag);
        }
        if (layout == &systemTable()) {
            table.append();
            table.setInteger("LASTLOANNO", 0);
            table.setNumber("DBVER", CurrentDatabaseVersion);
            table.post();
        }
    }
    created.keep();
}

} // namespace quorvant::dbase
