#include "InstallFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

bool InstallFolder::canReplaceFiles(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // Permission bits alone mislead on read-only mounts and for root: try what an update does.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-probe-XXXXXX")));
    return probe.open();
}
