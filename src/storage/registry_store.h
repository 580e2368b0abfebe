#pragma once

#include "storage/settings_location.h"

#include <memory>
#include <string>
#include <string_view>

class QSettings;
class QVariant;

namespace quorvant {

// A store of keys and typed values, addressed like the registry: keys by full
// path with "\" between the parts, values by name within the current key.
//
// Types as stored: booleans and integers as 32-bit numbers (a boolean is 0 or
// 1), strings as strings, floating values as the 8 bytes of a little-endian
// 64-bit float. Reads never fail: a value that is missing, of another type or
// unreadable gives the caller's default. A floating value found stored as a
// string is read as decimal text; in an INI file, where every value is text,
// integers and booleans are read from decimal text too. Non-finite floats read
// as the default.
//
// Writes are kept until Flush (or the store is destroyed); Flush raises
// ESettingsError when the settings cannot be written.
class RegistryStore {
public:
    explicit RegistryStore(const SettingsLocation& location);
    virtual ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    const SettingsLocation& Location() const { return location_; }

    // Selects the key every later read and write uses, by its full path.
    void SetCurrentKey(std::string_view keyPath);
    const std::string& CurrentKey() const { return currentKey_; }

    bool ReadBoolean(std::string_view name, bool defaultValue) const;
    int ReadInteger(std::string_view name, int defaultValue) const;
    std::string ReadString(std::string_view name, std::string_view defaultValue) const;
    double ReadFloat(std::string_view name, double defaultValue) const;

    void WriteBoolean(std::string_view name, bool value);
    void WriteInteger(std::string_view name, int value);
    void WriteString(std::string_view name, std::string_view value);
    void WriteFloat(std::string_view name, double value);

    bool ValueExists(std::string_view name) const;

    // Subkeys of the current key. A key holds at least one value or subkey to
    // exist in the store; CreateKey makes sure the path is usable.
    void CreateKey(std::string_view subKey);
    bool KeyExists(std::string_view subKey) const;
    // Deletes the subkey with all its values and subkeys.
    void DeleteKey(std::string_view subKey);

    // Writes what is pending to disk (or the registry).
    void Flush();

    // Values written and keys deleted through this object so far.
    int WriteCount() const { return writes_; }

private:
    QVariant value(std::string_view name) const;
    void write(std::string_view name, const QVariant& value);
    QString qualified(std::string_view name) const;
    void sync();
    bool writtenWhole() const;

    SettingsLocation location_;
    std::unique_ptr<QSettings> settings_;
    std::string currentKey_;
    QString currentGroup_;
    int writes_ = 0;
    bool lastSyncFailed_ = false;
};

} // namespace quorvant
