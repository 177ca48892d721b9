#include "DownloadFileName.h"

#include <QRegularExpression>
#include <QStringList>

QString safeDownloadFileName(const QString &suggested)
{
    // Both separators count: a name from a server may be meant for any system.
    QString name = suggested.split(QRegularExpression(QStringLiteral("[/\\\\]"))).last();
    // A leading dot would hide the file; dots alone name folders.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        return QStringLiteral("download");
    return name;
}
