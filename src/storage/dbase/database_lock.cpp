#include "storage/dbase/database_lock.h"

#include "foundation/errors.h"
#include "storage/dbase/amort_db_exception.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quorvant::dbase {

DatabaseLock::DatabaseLock(const std::filesystem::path& folder, std::chrono::milliseconds wait) {
    const std::filesystem::path path = folder / FileName;
    handle_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (handle_ < 0 && (errno == EACCES || errno == EROFS))
        handle_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); // a lock needs no writing
    if (handle_ < 0)
        throw EQuorvantError(0, "Cannot lock the schedule database in " + folder.string() + ": " +
                                    std::strerror(errno));
    const auto until = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(2);
    while (::flock(handle_, LOCK_EX | LOCK_NB) != 0) {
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
