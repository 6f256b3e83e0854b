// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/runtimefolder.h"

#include "platform/notice.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString userName() {
    const passwd* entry = ::getpwuid(::geteuid());
    return entry != nullptr ? QFile::decodeName(entry->pw_name) : QString::number(::geteuid());
}

// Best first. The temporary folder is the one Qt would use, and is local to this machine where
// the home folder may be shared with others.
QStringList candidates() {
    QStringList folders;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        folders << runtime;
    folders << QDir::tempPath() + QStringLiteral("/runtime-") + userName();
    folders << QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                   QStringLiteral("/tolvane");
    return folders;
}

// Why folder is not private, after making it (mode 0700) when it does not exist; an empty text
// when it is. Another user who could enter it could take the lock or answer for the program.
QString whyNotPrivate(const QString& folder) {
    if (!QDir::isAbsolutePath(folder))
        return QStringLiteral("it is not an absolute path");
    QDir().mkpath(QFileInfo(folder).path());
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString::fromLocal8Bit(std::strerror(errno));
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("it is not a folder");
    if (status.st_uid != ::geteuid())
        return QStringLiteral("it belongs to user %1").arg(status.st_uid);
    if ((status.st_mode & 077) != 0)
        return QStringLiteral("others may use it (mode %1)")
            .arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

} // namespace

QString privateRuntimeFolder() {
    for (const QString& candidate : candidates()) {
        // Without a trailing slash, which would make lstat() follow a symbolic link.
        QString folder = QDir::cleanPath(candidate);
        const QString reason = whyNotPrivate(folder);
        if (reason.isEmpty())
            return folder;
        printNotice(QStringLiteral("not using %1 for the instance lock: %2").arg(folder, reason));
    }
    printNotice(QStringLiteral("no private folder for the instance lock; starting without looking "
                               "for another instance"));
    return {};
}
