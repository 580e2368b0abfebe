#include "storage/settings_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace quorvant {

namespace {

QString withSeparator(const QString& folder) {
    QString native = QDir::toNativeSeparators(folder);
    if (!native.endsWith(QDir::separator()))
        native += QDir::separator();
    return native;
}

} // namespace

SettingsLocation SettingsLocation::InFolder(const QString& folder) {
    SettingsLocation location;
    location.iniFile = QDir(folder).absoluteFilePath(QString::fromLatin1(SettingsFileName));
    location.dataFolder = withSeparator(QDir(folder).absolutePath());
    return location;
}

SettingsLocation SettingsLocation::FromSystem() {
    const QString overridden = qEnvironmentVariable(SettingsDirVariable);
    if (!overridden.isEmpty())
        return InFolder(overridden);
    SettingsLocation location;
#ifdef Q_OS_WIN
    // The registry; the data folders beside the program.
    const QString program =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    location.dataFolder = withSeparator(program);
#else
    // The program's folder is not writable here: per-user folders instead.
    location.iniFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/Tallowbrook Software/") +
                       QString::fromLatin1(SettingsFileName);
    location.dataFolder =
        withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                      QStringLiteral("/Quorvant"));
#endif
    return location;
}

} // namespace quorvant
