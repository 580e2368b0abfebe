#pragma once

#include <chrono>
#include <filesystem>

namespace quorvant::dbase {

// The one lock of a schedule database for writing: a lock file in the
// database's folder, held exclusively (by open file, so that another
// instance of the program, or another object of this one, waits for it)
// for the whole of a save, a deletion or a pack. Whoever holds it re-reads
// the tables' counts and last numbers before changing anything.
//
// Waits up to `wait` for another writer to finish, then raises EAmortDB 314
// ("the database is busy").
class DatabaseLock {
public:
    static constexpr const char* FileName = "quorvant.lck";
    static constexpr std::chrono::milliseconds DefaultWait{15000};

    explicit DatabaseLock(const std::filesystem::path& folder,
                          std::chrono::milliseconds wait = DefaultWait);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

private:
    int handle_ = -1;
};

} // namespace quorvant::dbase
