#pragma once

#include <QString>

namespace quorvant {

// Where the settings live and where the data folders default to.
//
// Normally: on Windows the current user's registry (product key
// "Software\Tallowbrook Software\Quorvant v2.5"), with the data folders
// beside the program; elsewhere one INI file in the user's configuration
// folder holding the same key paths, with the data folders under the user's
// data folder. When the environment variable QUORVANT_SETTINGS_DIR names a
// folder, the INI file and the data folders are all inside it instead (tests
// and portable use).
struct SettingsLocation {
    // The INI file; empty for the native store (the Windows registry).
    QString iniFile;
    // The folder "Data" and "Database" default to, with a trailing separator.
    QString dataFolder;

    static SettingsLocation FromSystem();
    // Everything in one folder: "quorvant.ini" and the data folders.
    static SettingsLocation InFolder(const QString& folder);
};

inline constexpr const char* SettingsDirVariable = "QUORVANT_SETTINGS_DIR";
inline constexpr const char* SettingsFileName = "quorvant.ini";

} // namespace quorvant
