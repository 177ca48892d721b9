#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Keeps a page opened from a local file, such as the welcome page beside the program, to its
// own pictures, styles and scripts: its scripts read no other local file and reach no remote
// address. Such a page may have arrived with an update, so it is not trusted further. Links
// the user follows still open; pages from the web are left alone.
class LocalPageGuard final : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    explicit LocalPageGuard(QObject *parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // Whether a request of a page at firstParty may go on; the rule above as data.
    static bool allows(const QUrl &firstParty, const QUrl &request,
                       QWebEngineUrlRequestInfo::ResourceType type);
};
