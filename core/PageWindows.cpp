#include "PageWindows.h"

#include <QUrl>

bool PageWindows::mayOpen(const QString &address)
{
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme != QLatin1String("data") && scheme != QLatin1String("view-source") &&
           scheme != QLatin1String("javascript");
}
