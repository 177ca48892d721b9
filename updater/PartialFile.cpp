#include "PartialFile.h"

#include "FolderSync.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

QString PartialFile::pathFor(const QString &destination)
{
    return destination + QLatin1String(".part");
}

bool PartialFile::replace(const QString &partial, const QString &destination, int *errorNumber,
                          QString *errorText)
{
    const QFileInfo existing(destination);
    if (existing.exists() && existing.isFile()) {
        // execute rights that the new file was given stay; the rest is as it was installed.
        const QFileDevice::Permissions executable =
            QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
        QFile::setPermissions(partial,
                              existing.permissions() | (QFile::permissions(partial) & executable));
    }

    std::error_code error;
    std::filesystem::rename(nativePath(partial), nativePath(destination), error);
    if (!error) {
        // Until the folder is synced, a crash may bring the old file back.
        int syncError = 0;
        if (FolderSync::sync(existing.absolutePath(), &syncError))
            return true;
        error.assign(syncError, std::generic_category());
    }
    *errorNumber = error.value();
    *errorText = QString::fromLocal8Bit(error.message().c_str());
    return false;
}
