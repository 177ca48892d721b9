#include "LocalPageGuard.h"

LocalPageGuard::LocalPageGuard(QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
{
}

void LocalPageGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!allows(info.firstPartyUrl(), info.requestUrl(), info.resourceType()))
        info.block(true);
}

bool LocalPageGuard::allows(const QUrl &firstParty, const QUrl &request,
                            QWebEngineUrlRequestInfo::ResourceType type)
{
    using Info = QWebEngineUrlRequestInfo;
    if (!firstParty.isLocalFile())
        return true;
    // Opening another page in the view is the user's own step (or one the page could take by
    // a link anyway); what the page reads for itself is what must stay in.
    if (type == Info::ResourceTypeMainFrame)
        return true;
    const QString scheme = request.scheme();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob"))
        return true;
    if (!request.isLocalFile())
        return false;
    switch (type) {
    case Info::ResourceTypeImage:
    case Info::ResourceTypeStylesheet:
    case Info::ResourceTypeScript:
    case Info::ResourceTypeFontResource:
    case Info::ResourceTypeFavicon:
    case Info::ResourceTypeMedia:
        return true;
    default:
        // fetch, XMLHttpRequest, frames, objects and workers would hand a file to the script.
        return false;
    }
}
