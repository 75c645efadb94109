/*
 * Reads the host name through Qt and the login name from the effective user's password entry.
 */
#include "platform/SysInfo.h"

#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

QString MachineName() {
    return QSysInfo::machineHostName();
}

QString LoginName() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString();
}
