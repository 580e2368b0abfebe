#include "core/foundation/atomic_file.h"

#include "core/foundation/errors.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvant {

namespace {

[[noreturn]] void failWith(int error) {
    throw EQuorvantError(0, std::strerror(error));
}

// A name beside the target that no other writer uses: the process and a
// count, tried again when it exists all the same.
std::filesystem::path temporaryName(const std::filesystem::path& target, int attempt) {
    static std::atomic<unsigned> counter{0};
    // appended piece by piece: a "literal" + string temporary trips a false
    // GCC 12 warning at -O3
    std::string name(1, '.');
    name += target.filename().string();
    for (const auto number : {static_cast<long long>(::getpid()), static_cast<long long>(counter++),
                              static_cast<long long>(attempt)}) {
        name += '.';
        name += std::to_string(number);
    }
    name += ".new";
    return target.parent_path() / name;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& target) : target_(target) {
    struct stat link {};
    if (::lstat(target_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::error_code error;
        const auto resolved = std::filesystem::canonical(target_, error);
        if (error) {
            const auto pointsTo = std::filesystem::read_symlink(target_, error);
            throw EQuorvantError(0, target_.string() + " is a link to " + pointsTo.string() +
                                        ", which does not exist");
        }
        target_ = resolved;
    }
    if (target_.filename().empty())
        failWith(EISDIR);
    struct stat old {};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        failWith(EISDIR);
    if (exists && !S_ISREG(old.st_mode)) {
        // a device, a pipe or a socket is written, never replaced
        handle_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (handle_ < 0)
            failWith(errno);
        return;
    }
    removeStaleTemporaries(target_);
    for (int attempt = 0; handle_ < 0; ++attempt) {
        temporary_ = temporaryName(target_, attempt);
        // 0666 less the umask, as a new file would be made
        handle_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle_ < 0 && (errno != EEXIST || attempt > 100))
            failWith(errno);
    }
    if (exists && ::fchmod(handle_, old.st_mode & 07777) != 0) {
        const int why = errno;
        discard();
        failWith(why);
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

void AtomicFileWriter::discard() noexcept {
    if (handle_ >= 0) {
        ::close(handle_);
        handle_ = -1;
        if (!temporary_.empty())
            ::unlink(temporary_.c_str());
    }
}

void AtomicFileWriter::write(std::string_view bytes) {
    if (handle_ < 0)
        failWith(EBADF);
    while (!bytes.empty()) {
        const ssize_t written = ::write(handle_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int why = written < 0 ? errno : ENOSPC;
            discard();
            failWith(why);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void AtomicFileWriter::commit() {
    if (handle_ < 0)
        failWith(EBADF);
    int why = 0;
    // a pipe or a device that cannot be synced has nothing to keep
    if (::fsync(handle_) != 0 && !(temporary_.empty() && (errno == EINVAL || errno == EROFS)))
        why = errno;
    if (::close(handle_) != 0 && why == 0)
        why = errno;
    handle_ = -1;
    if (temporary_.empty()) {
        if (why != 0)
            failWith(why);
        return;
    }
    if (why == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        why = errno;
    if (why != 0) {
        ::unlink(temporary_.c_str());
        failWith(why);
    }
    // the rename itself reaches the disk with the folder
    const std::filesystem::path folder =
        target_.parent_path().empty() ? std::filesystem::path(".") : target_.parent_path();
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

void removeStaleTemporaries(const std::filesystem::path& target) {
    // ".NAME." then the process, two counts and ".new"
    std::string prefix(1, '.'); // piece by piece, as temporaryName
    prefix += target.filename().string();
    prefix += '.';
    const std::filesystem::path folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    std::error_code error;
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".new"))
            continue;
        const std::string_view numbers =
            std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - 4);
        long long process = 0;
        const auto [end, problem] =
            std::from_chars(numbers.data(), numbers.data() + numbers.size(), process);
        if (problem != std::errc() || end == numbers.data() || *end != '.' || process <= 0)
            continue;
        if (::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH)
            stale.push_back(entry.path());
    }
    for (const auto& path : stale)
        std::filesystem::remove(path, error);
}

void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    AtomicFileWriter file(target);
    file.write(bytes);
    file.commit();
}

} // namespace quorvant
