#pragma once

#include <string>
#include <vector>

namespace quorvant {

class RegistryStore;

// The files the user opened or saved last, newest first, at most MaxCount:
// values "File1" to "File8" of the key "Recent Files" under the product key.
class TRecentFiles {
public:
    static constexpr int MaxCount = 8;

    explicit TRecentFiles(RegistryStore& store) : store_(store) {}

    std::vector<std::string> Files() const;
    // Puts `path` first (once), keeping at most MaxCount.
    void Add(const std::string& path);
    void Remove(const std::string& path);

private:
    void write(const std::vector<std::string>& files);
    RegistryStore& store_;
};

} // namespace quorvant
