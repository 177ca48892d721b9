#include "InstanceFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

bool InstanceFolder::isPrivate(const QString &path, uint uid)
{
#ifdef Q_OS_UNIX
    struct stat info = {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == uid && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
#else
    Q_UNUSED(uid);
    return QFileInfo(path).isDir();
#endif
}

QString InstanceFolder::find()
{
#ifdef Q_OS_UNIX
    const uint uid = ::getuid();
    // Qt makes its own fallback in the temporary folder, or none when another user took that.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (isPrivate(runtime, uid))
        return runtime;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QString parent = QDir(cache).filePath(QStringLiteral("LookwellPro"));
    const QString folder = QDir(parent).filePath(QStringLiteral("instance"));
    if (!QFileInfo::exists(folder) && QDir().mkpath(parent))
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // One that someone opened up or handed to another user is not made private again: who
    // did that may already have a socket inside.
    return isPrivate(folder, uid) ? folder : QString();
#else
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
#endif
}
