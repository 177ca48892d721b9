#include "BrowserPage.h"

#include <QFileInfo>
#include <QWebEngineSettings>

namespace {
// The same file however it is written: links and ".." lead to one name.
QString fileKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
} // namespace

BrowserPage::BrowserPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    // A navigation that never commits (a download, a refused address) leaves the page it left
    // on screen: its scripts go on as before.
    connect(this, &QWebEnginePage::urlChanged, this, &BrowserPage::applyScriptPolicy);
    connect(this, &QWebEnginePage::loadFinished, this, [this] { applyScriptPolicy(url()); });
}

void BrowserPage::trustLocalPage(const QString &path)
{
    m_trustedLocalPages.insert(fileKey(path));
    applyScriptPolicy(url());
}

bool BrowserPage::mayRunScripts(const QUrl &url) const
{
    if (!url.isLocalFile())
        return true;
    return m_trustedLocalPages.contains(fileKey(url.toLocalFile()));
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Set before the new document is made, so that not one of its scripts runs.
    if (isMainFrame)
        applyScriptPolicy(url);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

void BrowserPage::applyScriptPolicy(const QUrl &url)
{
    const bool scripts = mayRunScripts(url);
    if (settings()->testAttribute(QWebEngineSettings::JavascriptEnabled) != scripts)
        settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, scripts);
}
