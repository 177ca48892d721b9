#include "PathParts.h"

#include <QDir>
#include <QStorageInfo>

namespace {

QChar pathSeparator(bool isUrl)
{
    return isUrl ? QLatin1Char('/') : QDir::separator();
}

} // namespace

QString withTrailingSeparator(const QString &path)
{
    const QChar separator = pathSeparator(false);
    return path.endsWith(separator) ? path : path + separator;
}

QString pathPart(const QString &path, bool wantName, bool isUrl)
{
    const qsizetype last = path.lastIndexOf(pathSeparator(isUrl));
    if (last < 0)
        return path;
    return wantName ? path.mid(last + 1) : path.left(last + 1);
}

double diskFreeBytes(const QString &root)
{
    const QStorageInfo volume(withTrailingSeparator(root));
    if (!volume.isValid() || !volume.isReady())
        return 0;
    const qint64 free = volume.bytesAvailable();
    return free > 0 ? double(free) : 0.0;
}
