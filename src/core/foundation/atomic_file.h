#pragma once

#include <filesystem>
#include <string_view>

namespace quorvant {

// Writes a file whole or not at all. The bytes go to a new file beside the
// target; every write is checked, the new file is synced and closed, and only
// then renamed over the target. Any failure (a full disk, a size limit, a
// folder that cannot be written) removes the new file, leaves the target as
// it was and raises EQuorvantError with the system's reason. A target that is
// a symbolic link is replaced where the link points; the new file takes the
// old one's permissions.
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
    std::filesystem::path temporary_;
    int handle_ = -1;
};

// The bytes as the whole new content of `target`, as above.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace quorvant
