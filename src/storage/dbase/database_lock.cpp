#include "storage/dbase/database_lock.h"

#include "core/foundation/errors.h"
#include "storage/dbase/amort_db_exception.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quorvant::dbase {

DatabaseLock::DatabaseLock(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                           Mode mode) {
    const std::filesystem::path path = folder / FileName;
    // a reader makes no file: the first writer makes the lock file
    const int create = mode == Mode::Exclusive ? O_CREAT : 0;
    handle_ = ::open(path.c_str(), O_RDWR | create | O_CLOEXEC, 0666);
    if (handle_ < 0 && (errno == EACCES || errno == EROFS))
        handle_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); // a lock needs no writing
    if (handle_ < 0 && mode == Mode::Shared && (errno == ENOENT || errno == EACCES))
        return; // no writer has locked this folder yet, or none can
    if (handle_ < 0)
        throw EQuorvantError(0, "Cannot lock the schedule database in " + folder.string() + ": " +
                                    std::strerror(errno));
    const int operation = mode == Mode::Shared ? LOCK_SH : LOCK_EX;
    const auto until = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(2);
    while (::flock(handle_, operation | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until) {
            ::close(handle_);
            handle_ = -1;
            throw EAmortDB(314);
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

DatabaseLock::~DatabaseLock() {
    if (handle_ >= 0)
        ::close(handle_); // closing releases the lock
}

} // namespace quorvant::dbase
