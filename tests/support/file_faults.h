#pragma once

// Faults of the file layer, made real for the program under test: the test
// program defines the system's write, pwrite and fsync itself, so every
// call the program makes passes through here before it reaches the system.
// While a FailWrites is alive its rule decides how much of each write goes
// through (a full disk, an I/O error at a chosen point); while a SyncLog is
// alive the files synced are recorded, and while a ReadLog is the bytes read. Outside them the
// calls go straight through.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace file_faults {

// One write as the program asked for it: the file's path, where (-1 for a
// write at the file's position) and how many bytes.
struct Write {
    std::filesystem::path path;
    long long offset = -1;
    std::size_t size = 0;
};

// How much of a write goes through; when nothing does, it fails with `error`.
struct Verdict {
    std::size_t allowed = 0;
    int error = 0;
};

class FailWrites {
public:
    explicit FailWrites(std::function<Verdict(const Write&)> rule);
    ~FailWrites();
    FailWrites(const FailWrites&) = delete;
    FailWrites& operator=(const FailWrites&) = delete;
};

// A rule: the writes to files named `name` (compared as a whole file name)
// take `bytes` bytes in all, then fail with `error` (as a disk that fills up
// part-way); writes to other files go through.
std::function<Verdict(const Write&)> failAfterBytes(std::string name, std::size_t bytes, int error);
// A rule: the writes to files named `name` that `when` picks fail with
// `error`, nothing of them written; the rest go through.
std::function<Verdict(const Write&)>
failWritesTo(std::string name, std::function<bool(const Write&)> when, int error);

class SyncLog {
public:
    SyncLog();
    ~SyncLog();
    SyncLog(const SyncLog&) = delete;
    SyncLog& operator=(const SyncLog&) = delete;
    // The file names synced (fsync or fdatasync), in order, once or more.
    std::vector<std::string> names() const;
    bool synced(const std::string& name) const;
};

// While alive, counts the bytes read by position (pread, as the table
// engine reads) from each file, by file name.
class ReadLog {
public:
    ReadLog();
    ~ReadLog();
    ReadLog(const ReadLog&) = delete;
    ReadLog& operator=(const ReadLog&) = delete;
    std::size_t bytesRead(const std::string& name) const;
};

} // namespace file_faults
