#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace quorvant {

// Key and value names as the settings file holds them. Names carry "&", "?",
// blanks, apostrophes and, in "Compound/Simple Interest Calculator", a "/",
// which the settings layer would take for a key separator. Each name is
// written with "_" as escape: "_" becomes "__", "/" "_s" and "\" "_b"; every
// other character stays (the file format escapes the rest reversibly itself).
QString EncodeSettingsName(std::string_view name);
// The inverse; an "_" not followed by "_", "s" or "b" is kept as it is.
std::string DecodeSettingsName(const QString& encoded);

// A key path with "\" between its parts ("Software\Tallowbrook Software\...")
// as the settings layer's group path: each part encoded, joined by "/".
// Empty parts (doubled or outer backslashes) are dropped.
QString SettingsGroupPath(std::string_view keyPath);

} // namespace quorvant
