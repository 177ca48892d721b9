#include "CompleteUrl.h"

#include <QStringList>

QString completeUrl(const QString &url)
{
    // An address that names a scheme the engine opens itself is complete as it stands (the
    // Home tab's own address may be a file: or about: address).
    static const QStringList knownSchemes = {QStringLiteral("http"),       QStringLiteral("https"),
                                             QStringLiteral("ftp"),        QStringLiteral("file"),
                                             QStringLiteral("about"),      QStringLiteral("data"),
                                             QStringLiteral("view-source")};
    const qsizetype colon = url.indexOf(QLatin1Char(':'));
    if (colon > 0 && knownSchemes.contains(url.left(colon), Qt::CaseInsensitive))
        return url;
    const QString head = url.left(8);
    for (const char *scheme : {"http://", "https://", "ftp://"}) {
        if (head.contains(QLatin1String(scheme)))
            return url;
    }
    return QLatin1String("http://") + url;
}
