#include "StagingFolder.h"

#include "FolderSync.h"
#include "PartialFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace {

const QString folderName = QStringLiteral(".renewel-staging");
const QString backupFolderName = QStringLiteral("installed");

// A second name for the installed file, so that it can come back whole; the installed name
// itself is never without a file.
bool keepCopy(const QString &installed, const QString &backup, QString *error)
{
#ifdef Q_OS_UNIX
    if (::link(QFile::encodeName(installed).constData(), QFile::encodeName(backup).constData()) ==
        0)
        return true;
    const int linkError = errno;
    // A file system without hard links still allows a copy.
    if (linkError != EPERM && linkError != EOPNOTSUPP && linkError != EXDEV &&
        linkError != EMLINK) {
        *error = QString::fromLocal8Bit(std::strerror(linkError));
        return false;
    }
#endif
    QFile file(installed);
    if (file.copy(backup))
        return true;
    *error = file.errorString();
    return false;
}

} // namespace

StagingFolder::StagingFolder(const QString &programFolder)
    : m_programFolder(programFolder)
    , m_path(QDir(programFolder).filePath(folderName))
{
}

StagingFolder::~StagingFolder()
{
    const QFileInfo info(m_path);
    if (info.isSymLink())
        QFile::remove(m_path);
    else if (info.isDir())
        QDir(m_path).removeRecursively();
}

bool StagingFolder::create(QString *error)
{
    const QFileInfo info(m_path);
    // A link is removed, never followed.
    if (info.isSymLink() || info.isFile())
        QFile::remove(m_path);
    else if (info.isDir())
        QDir(m_path).removeRecursively();
    QDir folder(m_programFolder);
    if (!folder.mkdir(folderName) || !QDir(m_path).mkdir(backupFolderName)) {
        *error = QCoreApplication::translate("StagingFolder", "The folder %1 could not be made.")
                     .arg(QDir::toNativeSeparators(m_path));
        return false;
    }
    return true;
}

QString StagingFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

QString StagingFolder::backupPath(const QString &name) const
{
    return QDir(m_path).filePath(backupFolderName + QLatin1Char('/') + name);
}

QString StagingFolder::installedPath(const QString &name) const
{
    return QDir(m_programFolder).filePath(name);
}

bool StagingFolder::install(const QStringList &names, QString *error)
{
    m_moved.clear();
    for (const QString &name : names) {
        const QString installed = installedPath(name);
        QString reason;
        if (QFileInfo::exists(installed) && !keepCopy(installed, backupPath(name), &reason)) {
            *error = QCoreApplication::translate("StagingFolder",
                                                 "%1 could not be kept for going back: %2")
                         .arg(name, reason);
            restore();
            return false;
        }
        int number = 0;
        if (!PartialFile::replace(filePath(name), installed, &number, &reason)) {
            *error =
                QCoreApplication::translate("StagingFolder", "%1 could not be put in place: %2")
                    .arg(name, reason);
            // A failed folder sync comes after the rename: the new file is in place.
            if (!QFileInfo::exists(filePath(name)))
                m_moved.append(name);
            restore();
            return false;
        }
        m_moved.append(name);
    }
    return true;
}

void StagingFolder::restore()
{
    for (auto name = m_moved.crbegin(); name != m_moved.crend(); ++name) {
        const QString installed = installedPath(*name);
        const QString backup = backupPath(*name);
        if (QFileInfo::exists(backup)) {
            // As it was, permissions and all.
            std::error_code ignored;
            std::filesystem::rename(QFile::encodeName(backup).toStdString(),
                                    QFile::encodeName(installed).toStdString(), ignored);
        } else {
            QFile::remove(installed);
        }
    }
    m_moved.clear();
    FolderSync::sync(m_programFolder);
}
