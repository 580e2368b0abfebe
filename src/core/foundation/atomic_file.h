#pragma once

#include <filesystem>
#include <string_view>

namespace quorvant {

// Writes a file whole or not at all. The bytes go to a new file beside the
// target; every write is checked, the new file is synced and closed, and only
// then renamed over the target. Any failure (a full disk, a size limit, a
// folder that cannot be written) removes the new file, leaves the target as
// it was and raises EQuorvantError with the system's reason. A target that is
// a symbolic link is replaced where the link points (a link to nothing is
// refused); the new file takes the old one's permissions.
//
// A target that exists and is no regular file (a device, a pipe, a socket)
// is never replaced: it is opened and written in place, every write checked
// (a full device fails), and synced where it can be. A folder is refused.
//
// The new files of writers killed part-way (".NAME.PID.N.M.new" beside the
// target, of a process that no longer runs) are removed when the target is
// written next.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::filesystem::path& target);
    // Drops the new file unless it was committed.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(std::string_view bytes);
    // Syncs the new file and renames it over the target.
    void commit();

private:
    void discard() noexcept;

    std::filesystem::path target_;
    std::filesystem::path temporary_; // empty when the target is written in place
    int handle_ = -1;
};

// Removes the new files that writers of `target` left when they were killed
// (see above); the new files of running processes stay.
void removeStaleTemporaries(const std::filesystem::path& target);

// The bytes as the whole new content of `target`, as above.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace quorvant
