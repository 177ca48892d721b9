#include "FolderSync.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

bool FolderSync::sync(const QString &folder, int *errorNumber)
{
#ifdef Q_OS_UNIX
    const int descriptor =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = descriptor < 0 ? errno : 0;
    if (descriptor >= 0) {
        // Some file systems cannot sync a folder and say so with EINVAL; there is nothing to do.
        if (::fsync(descriptor) != 0 && errno != EINVAL)
            error = errno;
        ::close(descriptor);
    }
    if (errorNumber)
        *errorNumber = error;
    return error == 0;
#else
    Q_UNUSED(folder);
    if (errorNumber)
        *errorNumber = 0;
    return true;
#endif
}
