#include "storage/recent_files.h"

#include "storage/registry_store.h"
#include "storage/settings_store.h"

#include <algorithm>

namespace quorvant {

namespace {
const std::string key = std::string(ProductKey) + "\\Recent Files";
std::string valueName(int i) {
    return "File" + std::to_string(i + 1);
}
} // namespace

std::vector<std::string> TRecentFiles::Files() const {
    store_.SetCurrentKey(key);
    std::vector<std::string> files;
    for (int i = 0; i < MaxCount; ++i) {
        const std::string file = store_.ReadString(valueName(i), "");
        if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    }
    return files;
}

void TRecentFiles::Add(const std::string& path) {
    std::vector<std::string> files = Files();
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    write(files);
}

void TRecentFiles::Remove(const std::string& path) {
    std::vector<std::string> files = Files();
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    write(files);
}

void TRecentFiles::write(const std::vector<std::string>& files) {
    store_.SetCurrentKey(key);
    for (int i = 0; i < MaxCount; ++i)
        store_.WriteString(valueName(i),
                           static_cast<std::size_t>(i) < files.size() ? files[i] : std::string());
}

} // namespace quorvant
