#include "DetachedRequestGuard.h"

namespace {
bool namesAPage(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isLocalFile() ||
           ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
            !url.host().isEmpty());
}
} // namespace

void DetachedRequestGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!allows(info.firstPartyUrl(), info.initiator(), info.resourceType()))
        info.block(true);
}

bool DetachedRequestGuard::allows(const QUrl &firstParty, const QUrl &initiator,
                                  QWebEngineUrlRequestInfo::ResourceType type)
{
    // A page the user opens is the user's own step; what a local page may read is the page
    // guard's to decide.
    return type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame || namesAPage(firstParty) ||
           namesAPage(initiator);
}
