// Settings value decoding: an INI file of any bytes gives every read its
// value or the caller's default, never a failure.
#include "storage/font_ex.h"
#include "storage/registry_store.h"
#include "storage/settings_location.h"
#include "storage/settings_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <string>

#include <unistd.h>

using namespace quorvant;

// The program reads its settings with its GUI running, so that values of GUI
// types (a cursor, a pixmap) load as they do there; without it Qt stops the
// process on the first such value.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString base = [] {
        const QString dir =
            QDir::tempPath() + "/quorvant-fuzz-settings-" + QString::number(getpid());
        QDir().mkpath(dir);
        return dir;
    }();
    // Qt keeps a parsed settings file and reads it again only when its size
    // or time changes: each input gets a modification time of its own, so
    // that no input is judged by the bytes of the one before. (A new file
    // name for each input would grow Qt's table of settings files instead.)
    static qint64 inputs = 0;
    const SettingsLocation location = SettingsLocation::InFolder(base);
    {
        QFile file(location.iniFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
        file.flush();
        file.setFileTime(QDateTime::fromSecsSinceEpoch(1'000'000'000 + ++inputs),
                         QFileDevice::FileModificationTime);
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
