#include "CompleteUrl.h"

QString completeUrl(const QString &url)
{
    const QString head = url.left(8);
    for (const char *scheme : {"http://", "https://", "ftp://"}) {
        if (head.contains(QLatin1String(scheme)))
            return url;
    }
    return QLatin1String("http://") + url;
}
