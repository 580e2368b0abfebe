#pragma once

#include <chrono>
#include <filesystem>

namespace quorvant::dbase {

// The one lock of a schedule database: a lock file in the database's
// folder. A writer holds it exclusively (by open file, so that another
// instance of the program, or another object of this one, waits for it)
// for the whole of a save, a deletion or a pack, and re-reads the tables'
// counts and last numbers before changing anything. A reader holds it
// shared while it reads the tables, so that it never sees a table half
// way through another program's change (a header counting records that
// are not written yet).
//
// Waits up to `wait` for another writer to finish, then raises EAmortDB 314
// ("the database is busy"). A reader makes no file: where no writer has
// made the lock file yet (or it cannot be read), it reads without the lock.
class DatabaseLock {
public:
    static constexpr const char* FileName = "quorvant.lck";
    static constexpr std::chrono::milliseconds DefaultWait{15000};
    enum class Mode { Exclusive, Shared };

    explicit DatabaseLock(const std::filesystem::path& folder,
                          std::chrono::milliseconds wait = DefaultWait,
                          Mode mode = Mode::Exclusive);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

private:
    int handle_ = -1;
};

} // namespace quorvant::dbase
