#include "CompleteUrl.h"

QString CompleteURL(const QString &sURL)
{
    const QString head = sURL.left(8);
    for (const char *scheme : {"http://", "https://", "ftp://"}) {
        if (head.contains(QLatin1String(scheme)))
            return sURL;
    }
    return QLatin1String("http://") + sURL;
}
