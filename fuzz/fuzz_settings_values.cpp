// Settings value decoding: an INI file of any bytes gives every read its
// value or the caller's default, never a failure.
#include "storage/font_ex.h"
#include "storage/registry_store.h"
#include "storage/settings_location.h"
#include "storage/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <string>

#include <unistd.h>

using namespace quorvant;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString folder = [] {
        const QString dir =
            QDir::tempPath() + "/quorvant-fuzz-settings-" + QString::number(getpid());
        QDir().mkpath(dir);
        return dir;
    }();
    const SettingsLocation location = SettingsLocation::InFolder(folder);
    {
        QFile file(location.iniFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    {
        RegistryStore store(location);
        for (const char* key : {"", "Software\\Tallowbrook Software\\Quorvant v2.5",
                                "Software\\Tallowbrook Software\\Quorvant v2.5\\Printer",
                                "Software\\Tallowbrook Software\\Quorvant v2.5\\Loan Calculator"}) {
            store.SetCurrentKey(key);
            for (const char* name : {"a", "b", "Version", "FontName", "FontSize", "Left", "Top"}) {
                (void)store.ReadBoolean(name, false);
                (void)store.ReadInteger(name, 7);
                (void)store.ReadString(name, "x");
                (void)store.ReadFloat(name, 1.5);
                (void)store.ValueExists(name);
            }
        }
    }
    // the printer font, read as the program does at start
    (void)TFontEx(location).Font();
    return 0;
}
