#pragma once

#include <QWebEngineUrlRequestInterceptor>

class QWebEnginePage;

// Keeps a page opened from a local file, such as the welcome page beside the program, to its
// own pictures, styles and scripts from its own folder: it reads no other local file and
// reaches no remote address. Such a page may have arrived with an update or a download, so it
// is not trusted further. Requests that name no page of the web as their first party (workers
// and frames of a data: address, say) go out only while a page of the web is on screen. Links
// the user follows still open; pages from the web are left alone.
class LocalPageGuard final : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    explicit LocalPageGuard(QWebEnginePage *page);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // Whether a request may go on while the page shows pageUrl; the rule above as data.
    static bool allows(const QUrl &pageUrl, const QUrl &firstParty, const QUrl &request,
                       QWebEngineUrlRequestInfo::ResourceType type);

private:
    QWebEnginePage *m_page;
};
