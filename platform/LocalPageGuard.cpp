#include "LocalPageGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEnginePage>

namespace {
bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QString cleanFilePath(const QUrl &url)
{
    const QFileInfo info(url.toLocalFile());
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// A file of the page's own folder or one below it: "../" and links lead nowhere else.
bool isBesidePage(const QUrl &page, const QUrl &file)
{
    const QString folder = QFileInfo(cleanFilePath(page)).absolutePath();
    return cleanFilePath(file).startsWith(folder + QLatin1Char('/'));
}
} // namespace

LocalPageGuard::LocalPageGuard(QWebEnginePage *page)
    : QWebEngineUrlRequestInterceptor(page)
    , m_page(page)
{
}

void LocalPageGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!allows(m_page->url(), info.firstPartyUrl(), info.requestUrl(), info.resourceType()))
        info.block(true);
}

bool LocalPageGuard::allows(const QUrl &pageUrl, const QUrl &firstParty, const QUrl &request,
                            QWebEngineUrlRequestInfo::ResourceType type)
{
    using Info = QWebEngineUrlRequestInfo;
    // Opening another page in the view is the user's own step (or one the page could take by
    // a link anyway); what the page reads for itself is what must stay in.
    if (type == Info::ResourceTypeMainFrame)
        return true;
    if (isWebAddress(firstParty))
        return true;
    if (!firstParty.isLocalFile())
        return isWebAddress(pageUrl);
    const QString scheme = request.scheme();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob"))
        return true;
    if (!request.isLocalFile() || !isBesidePage(firstParty, request))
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
