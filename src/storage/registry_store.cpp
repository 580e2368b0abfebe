#include "storage/registry_store.h"

#include <new>

#include "storage/settings_error.h"
#include "storage/settings_names.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <QVariant>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <unistd.h>

namespace quorvant {

namespace {

std::unique_ptr<QSettings> openSettings(const SettingsLocation& location) {
    if (location.iniFile.isEmpty())
        return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER"),
                                           QSettings::NativeFormat);
    return std::make_unique<QSettings>(location.iniFile, QSettings::IniFormat);
}

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A 32-bit integer from a stored number or its decimal text.
bool toInteger(const QVariant& v, int& result) {
    bool ok = false;
    qlonglong n = 0;
    if (isNumber(v))
        n = v.toLongLong(&ok);
    else if (isText(v))
        n = v.toString().trimmed().toLongLong(&ok, 10);
    if (!ok || n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max())
        return false;
    result = static_cast<int>(n);
    return true;
}

QByteArray floatBytes(double value) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    QByteArray bytes(8, '\0');
    for (int i = 0; i < 8; ++i, bits >>= 8)
        bytes[i] = static_cast<char>(bits & 0xFF);
    return bytes;
}

double bytesFloat(const QByteArray& bytes) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[i]);
    return std::bit_cast<double>(bits);
}

} // namespace

RegistryStore::RegistryStore(const SettingsLocation& location)
    : location_(location), settings_(openSettings(location)) {}

RegistryStore::~RegistryStore() {
    sync();
}

void RegistryStore::sync() {
    lastSyncFailed_ = false;
    if (location_.iniFile.isEmpty()) {
        settings_->sync();
        return;
    }
    QDir().mkpath(QFileInfo(location_.iniFile).absolutePath());
    // The settings library writes the file through a buffered save file
    // whose last write goes unchecked: on a full disk it would rename a file
    // cut short over the old one. The old file is kept under a second name
    // (a link: it takes no room) until the new one reads back whole.
    const QByteArray file = QFile::encodeName(location_.iniFile);
    const QByteArray kept = file + ".old";
    ::unlink(kept.constData());
    const bool keeping = ::link(file.constData(), kept.constData()) == 0;
    settings_->sync();
    bool whole = false;
    try {
        whole = settings_->status() == QSettings::NoError && writtenWhole();
    } catch (const std::bad_alloc&) {
        whole = false; // a value too large to read back: the old file stays
    }
    if (whole) {
        if (keeping)
            ::unlink(kept.constData());
        return;
    }
    lastSyncFailed_ = true;
    if (keeping)
        ::rename(kept.constData(), file.constData());
}

bool RegistryStore::writtenWhole() const {
    // read from a copy under a name of its own: the settings library would
    // answer for the file itself from what it holds in memory
    QFile file(location_.iniFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile copy;
    if (!copy.open() || copy.write(file.readAll()) != file.size() || !copy.flush())
        return false;
    copy.close();
    const QSettings written(copy.fileName(), QSettings::IniFormat);
    if (written.status() != QSettings::NoError)
        return false;
    QStringList keys = settings_->allKeys();
    QStringList found = written.allKeys();
    keys.sort();
    found.sort();
    if (keys != found)
        return false;
    for (const QString& key : keys)
        if (written.value(key).toString() != settings_->value(key).toString())
            return false;
    return true;
}

void RegistryStore::SetCurrentKey(std::string_view keyPath) {
    currentKey_ = std::string(keyPath);
    currentGroup_ = SettingsGroupPath(keyPath);
}

QString RegistryStore::qualified(std::string_view name) const {
    const QString encoded = EncodeSettingsName(name);
    return currentGroup_.isEmpty() ? encoded : currentGroup_ + u'/' + encoded;
}

QVariant RegistryStore::value(std::string_view name) const {
    // A damaged or hostile file can hold a stored value whose length claims
    // more memory than there is: that value reads as absent, as any value
    // that cannot be read does.
    try {
        return settings_->value(qualified(name));
    } catch (const std::bad_alloc&) {
        return {};
    }
}

void RegistryStore::write(std::string_view name, const QVariant& value) {
    settings_->setValue(qualified(name), value);
    ++writes_;
}

bool RegistryStore::ReadBoolean(std::string_view name, bool defaultValue) const {
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    int n = 0;
    return toInteger(v, n) ? n != 0 : defaultValue;
}

int RegistryStore::ReadInteger(std::string_view name, int defaultValue) const {
    int n = 0;
    return toInteger(value(name), n) ? n : defaultValue;
}

std::string RegistryStore::ReadString(std::string_view name, std::string_view defaultValue) const {
    const QVariant v = value(name);
    // Text with commas edited into an INI file by hand, unquoted, reads as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", ")).toStdString();
    if (!isText(v))
        return std::string(defaultValue);
    return v.toString().toStdString();
}

double RegistryStore::ReadFloat(std::string_view name, double defaultValue) const {
    const QVariant v = value(name);
    double result = defaultValue;
    bool ok = false;
    if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = v.toByteArray();
        ok = bytes.size() == 8;
        if (ok)
            result = bytesFloat(bytes);
    } else if (v.typeId() == QMetaType::Double) {
        result = v.toDouble(&ok);
    } else if (isText(v)) {
        // decimal text, always with "." whatever the locale
        result = v.toString().trimmed().toDouble(&ok);
    }
    return ok && std::isfinite(result) ? result : defaultValue;
}

void RegistryStore::WriteBoolean(std::string_view name, bool value) {
    write(name, QVariant(value ? 1 : 0));
}

void RegistryStore::WriteInteger(std::string_view name, int value) {
    write(name, QVariant(value));
}

void RegistryStore::WriteString(std::string_view name, std::string_view value) {
    write(name, QVariant(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()))));
}

void RegistryStore::WriteFloat(std::string_view name, double value) {
    write(name, QVariant(floatBytes(value)));
}

bool RegistryStore::ValueExists(std::string_view name) const {
    return settings_->contains(qualified(name));
}

void RegistryStore::CreateKey(std::string_view) {
    // Keys come into being with their first value; nothing to prepare.
}

bool RegistryStore::KeyExists(std::string_view subKey) const {
    settings_->beginGroup(qualified(subKey));
    const bool exists = !settings_->allKeys().isEmpty();
    settings_->endGroup();
    return exists;
}

void RegistryStore::DeleteKey(std::string_view subKey) {
    settings_->remove(qualified(subKey));
    ++writes_;
}

void RegistryStore::Flush() {
    sync();
    if (settings_->status() == QSettings::AccessError || lastSyncFailed_) {
        const QString where =
            location_.iniFile.isEmpty() ? QStringLiteral("the registry") : location_.iniFile;
        throw ESettingsError("The settings could not be written to " + where.toStdString() + ".");
    }
}

} // namespace quorvant
