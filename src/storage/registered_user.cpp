#include "storage/registered_user.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QSettings>
#else
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

namespace quorvant {

#ifdef Q_OS_WIN

namespace {

std::string machineValue(const char* name) {
    for (const char* key :
         {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion",
          "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion"}) {
        const QSettings settings(QString::fromLatin1(key), QSettings::NativeFormat);
        const QString value = settings.value(QString::fromLatin1(name)).toString();
        if (!value.isEmpty())
            return value.toStdString();
    }
    return {};
}

} // namespace

RegisteredUser SystemRegisteredUser() {
    return {machineValue("RegisteredOwner"), machineValue("RegisteredOrganization")};
}

#else

RegisteredUser SystemRegisteredUser() {
    RegisteredUser user;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_gecos) {
        // The comment field: full name, then room, phones and other, by commas.
        std::string gecos = found->pw_gecos;
        user.owner = gecos.substr(0, gecos.find(','));
    }
    return user;
}

#endif

} // namespace quorvant
