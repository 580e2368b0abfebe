/*
 * Stands in for the C library's write, pwrite, pread, fsync and fdatasync inside the test binary
 * and forwards each call to the definition that dlsym(RTLD_NEXT) finds after this one. FailWrites,
 * SyncLog and ReadLog each create a heap object when constructed and delete it when destroyed,
 * publishing it through a file-scope pointer guarded by one mutex. The hooks read those pointers
 * under the same mutex. A write goes through judge, which turns the descriptor into a path and
 * asks the rule how many bytes may pass. Syncs and positioned reads are recorded under the file's
 * name.
 */
#include "support/file_faults.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace file_faults {

namespace {

// Guards the three pointers and everything they point to; hooks and the RAII objects on any thread
// take it before touching them.
std::mutex guard;
std::function<Verdict(const Write&)>* activeRule = nullptr;
std::vector<std::string>* activeLog = nullptr;
std::map<std::string, std::size_t>* activeReads = nullptr;

// readlink does not NUL-terminate, so the string is built from the returned length; on failure the
// path is empty and its filename() matches no rule name.
std::filesystem::path pathOf(int handle) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", handle);
    char target[4096];
    const ssize_t size = ::readlink(link, target, sizeof target - 1);
    return size > 0 ? std::filesystem::path(std::string(target, static_cast<std::size_t>(size)))
                    : std::filesystem::path();
}

// RTLD_NEXT skips this object and finds the next definition of the symbol, normally the system's,
// so a hook can call through without calling itself.
template <class F> F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// How much of a write may go through: all of it when no rule is alive.
Verdict judge(int handle, long long offset, std::size_t size) {
    std::lock_guard lock(guard);
    // A zero-byte write never reaches the rule, so a byte-counting rule is not charged for it.
    if (!activeRule || size == 0)
        return {size, 0};
    Verdict verdict = (*activeRule)(Write{pathOf(handle), offset, size});
    // Clamped so a rule can never make the hook pass on more bytes than the caller's buffer holds.
    verdict.allowed = std::min(verdict.allowed, size);
    return verdict;
}

void logSync(int handle) {
    std::lock_guard lock(guard);
    if (activeLog)
        activeLog->push_back(pathOf(handle).filename().string());
}

void logRead(int handle, ssize_t bytes) {
    std::lock_guard lock(guard);
    if (activeReads && bytes > 0)
        (*activeReads)[pathOf(handle).filename().string()] += static_cast<std::size_t>(bytes);
}

} // namespace

FailWrites::FailWrites(std::function<Verdict(const Write&)> rule) {
    std::lock_guard lock(guard);
    activeRule = new std::function<Verdict(const Write&)>(std::move(rule));
}

FailWrites::~FailWrites() {
    std::lock_guard lock(guard);
    delete activeRule;
    activeRule = nullptr;
}

std::function<Verdict(const Write&)> failAfterBytes(std::string name, std::size_t bytes,
                                                    int error) {
    // `left` is captured mutable and counts down across calls. With bytes 10 and two writes of 6,
    // the first passes 6 (left 4), the second passes 4 as a short write (left 0), and a third gets
    // 0 and fails. The error rides along even on partial verdicts, but the hooks only use it when
    // nothing passes.
    return [name = std::move(name), left = bytes, error](const Write& w) mutable {
        if (w.path.filename() != name)
            return Verdict{w.size, 0};
        const std::size_t allowed = std::min(left, w.size);
        left -= allowed;
        return Verdict{allowed, error};
    };
}

std::function<Verdict(const Write&)>
failWritesTo(std::string name, std::function<bool(const Write&)> when, int error) {
    return [name = std::move(name), when = std::move(when), error](const Write& w) {
        // `when` is asked only about writes to the named file.
        if (w.path.filename() == name && when(w))
            return Verdict{0, error};
        return Verdict{w.size, 0};
    };
}

SyncLog::SyncLog() {
    std::lock_guard lock(guard);
    activeLog = new std::vector<std::string>;
}

SyncLog::~SyncLog() {
    std::lock_guard lock(guard);
    delete activeLog;
    activeLog = nullptr;
}

// Returns a copy, so callers iterate without holding the lock; empty when no SyncLog is alive.
std::vector<std::string> SyncLog::names() const {
    std::lock_guard lock(guard);
    return activeLog ? *activeLog : std::vector<std::string>{};
}

bool SyncLog::synced(const std::string& name) const {
    // Works on the copy from names(), so the search runs unlocked.
    const auto all = names();
    return std::find(all.begin(), all.end(), name) != all.end();
}

ReadLog::ReadLog() {
    std::lock_guard lock(guard);
    activeReads = new std::map<std::string, std::size_t>;
}

ReadLog::~ReadLog() {
    std::lock_guard lock(guard);
    delete activeReads;
    activeReads = nullptr;
}

// Zero both when no ReadLog is alive and when the file was never read.
std::size_t ReadLog::bytesRead(const std::string& name) const {
    std::lock_guard lock(guard);
    if (!activeReads)
        return 0;
    const auto found = activeReads->find(name);
    return found == activeReads->end() ? 0 : found->second;
}

} // namespace file_faults

// The system's calls, as the program under test sees them.
extern "C" {

ssize_t write(int handle, const void* bytes, size_t size) {
    // The static local resolves the symbol on first use only; its initialisation is thread-safe.
    static const auto next = file_faults::real<ssize_t (*)(int, const void*, size_t)>("write");
    // Offset -1 tells the rule this write goes to the descriptor's current position.
    const auto verdict = file_faults::judge(handle, -1, size);
    // A rule that allows nothing turns into a failed call with its errno. A partial allowance
    // becomes a real short write, which the system reports with its own count.
    if (verdict.allowed == 0 && size > 0) {
        errno = verdict.error;
        return -1;
    }
    return next(handle, bytes, verdict.allowed);
}

ssize_t pwrite(int handle, const void* bytes, size_t size, off_t offset) {
    static const auto next =
        file_faults::real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const auto verdict = file_faults::judge(handle, offset, size);
    if (verdict.allowed == 0 && size > 0) {
        errno = verdict.error;
        return -1;
    }
    return next(handle, bytes, verdict.allowed, offset);
}

ssize_t pread(int handle, void* into, size_t size, off_t offset) {
    static const auto next = file_faults::real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    // Logged after the real read: failures and end-of-file (results of zero or below) add nothing.
    const ssize_t got = next(handle, into, size, offset);
    file_faults::logRead(handle, got);
    return got;
}

int fsync(int handle) {
    static const auto next = file_faults::real<int (*)(int)>("fsync");
    // Recorded before the real call, so a sync that then fails still appears in the log.
    file_faults::logSync(handle);
    return next(handle);
}

int fdatasync(int handle) {
    static const auto next = file_faults::real<int (*)(int)>("fdatasync");
    file_faults::logSync(handle);
    return next(handle);
}

} // extern "C"
